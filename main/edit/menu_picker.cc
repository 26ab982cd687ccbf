#include "main/edit/menu_picker.h"

#include <algorithm>

#include "fields/choice_list.h"
#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "main/edit/pick_list.h"

namespace thb {

int MenuPicker(Thb& thb) {
  const ChoiceTable& choices = thb.table.definitions.choice_table;
  int count = 0;
  size_t longest = 0;
  while (count < kChoiceMenuCount && !choices.name(count + 1).empty()) {
    longest = std::max(longest, choices.name(count + 1).length());
    ++count;
  }
  WritePopupGeometry(thb.descriptor(kChoiceWindow), longest, count, thb.video.target().columns);
  DrawChoiceNames(thb);
  int chosen = PickList(thb, count, 0);
  thb.windows.CloseWindow();
  return chosen + 1;
}

}  // namespace thb
