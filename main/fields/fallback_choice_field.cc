// Stands in for ChoiceField until that routine is built: the field shows the blanks of an entry
// not chosen, in the data window's colour, edits nothing and gives back the value passed in, so
// the record keeps its byte. Whoever adds ChoiceField removes this file.
#include <string>

#include "main/core/thb_state.h"
#include "main/fields/field_routine.h"

namespace thb {

std::string ChoiceField(Thb& thb, const FieldArgs& args) {
  constexpr size_t kEntryWidth = 21;  // an entry text is drawn padded to this width
  thb.windows.SetWritePosInWindow(args.row + 1, args.column);
  thb.video.WriteHere(thb.descriptor(kDataWindowColours).attr, std::string(kEntryWidth, ' '));
  return args.value;
}

}  // namespace thb
