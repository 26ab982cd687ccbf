#include "main/edit/type_picker.h"

#include "fields/type_name.h"
#include "main/base/editor_state.h"
#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "main/base/thb_windows.h"
#include "main/edit/field_routines.h"
#include "main/edit/pick_list.h"
#include "screen/keys.h"
#include "table/field_type.h"

namespace thb {
namespace {

// The names stand from column 2 of rows 1..11.
constexpr int kTypeNameColumn = 2;

}  // namespace

std::string_view TypePicker(Thb& thb, uint8_t mode, uint8_t& type) {
  thb.editor.help_number = kDataTypesHelp;
  WindowDescriptor& list = thb.descriptor(kChoiceWindow);
  list.height = kTypeListHeight;
  list.width = kTypeListWidth;
  thb.editor.colour_window = kChoiceWindow;

  const uint8_t start = type <= kLastFieldTypeCode ? type : 0;
  if (mode == kEnterMode) {
    OpenWindowFrom(thb, kChoiceWindow, kChoiceWindow);
    for (int code = 0; code < kFieldTypeCount; ++code) {
      thb.windows.WriteInWindow(code + 1, kTypeNameColumn, TypeName(static_cast<uint8_t>(code)));
    }
    int chosen = PickList(thb, kFieldTypeCount, start);
    thb.windows.CloseWindow();
    if (chosen < 0) {
      thb.editor.last_entry_key = editor_key::kCtrlHome;
    } else {
      type = static_cast<uint8_t>(chosen);
    }
  } else {
    type = start;
  }
  thb.editor.colour_window = kDataDefaultsWindow;
  return TypeName(type);
}

}  // namespace thb
