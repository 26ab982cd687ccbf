// The floppy-drive and hard-drive work windows: their forms (field 1, and fields 1 to 4), and
// after the hard-drive form the copy of the programs into the directory, with its messages on
// the status row and the current directory moved there.
#pragma once

#include "installer/thbinst_state.h"

namespace thb {

void RunFloppyWindow(Thbinst& thbinst);
void RunHardDriveWindow(Thbinst& thbinst);

// The copy with the answers as they stand (the hard-drive form has ended with "Y" or "y").
void RunHardDiskCopy(Thbinst& thbinst);

}  // namespace thb
