// The printer-control editor: "Epson Default" puts the built-in codes back, and the
// " Set Printer Controls " form in the form window shows every code in the printable notation
// and stores what was typed back into the printer codes, whatever key ended it.
#pragma once

#include "installer/thbinst_state.h"

namespace thb {

void UseEpsonDefaults(Thbinst& thbinst);

// The form; on Esc it closes and the form window goes behind the others, otherwise it runs
// again when the work-window handler is next called.
void RunPrinterForm(Thbinst& thbinst);

// The editing copies from the printer codes, and back.
PrinterCopies PrinterCopiesOf(const PrinterCodes& codes);
void StorePrinterCopies(const PrinterCopies& copies, PrinterCodes& codes);

}  // namespace thb
