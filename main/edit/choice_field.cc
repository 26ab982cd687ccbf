#include "main/edit/choice_field.h"

#include <string_view>

#include "fields/choice_list.h"
#include "main/base/menus.h"
#include "main/base/thb_state.h"
#include "main/edit/pick_list.h"

namespace thb {
namespace {

// The entry's text at the field, padded to the field's width, in one attribute. Entry 0 draws
// nothing; an entry past the list (a menu shortened after the record was stored) draws blanks.
void DrawEntry(Thb& thb, const ChoiceList& list, int entry, const FieldArgs& args, uint8_t attr) {
  if (entry == 0) return;
  std::string text;
  if (entry <= list.count()) text = list.entry(entry).text.str();
  text.resize(kChoiceFieldWidth, ' ');
  const WindowRecord& w = thb.windows.current();
  thb.video.WriteAt(w.inner_top + args.row, w.inner_left + args.column - 1, attr, text);
}

uint8_t ValueByte(const std::string& value, size_t i) {
  return i < value.size() ? static_cast<uint8_t>(value[i]) : 0;
}

}  // namespace

std::string ChoiceValue(uint8_t menu, uint8_t position) {
  std::string value(2, '\0');
  value[kChoiceMenuByte] = static_cast<char>(menu);
  value[kChoicePositionByte] = static_cast<char>(position);
  return value;
}

std::string ChoiceField(Thb& thb, const FieldArgs& args) {
  thb.editor.help_number = kChoiceHelp;
  const uint8_t menu = ValueByte(args.value, kChoiceMenuByte);
  const uint8_t stored = ValueByte(args.value, kChoicePositionByte);

  ChoiceList list = BuildChoiceList(thb.table.definitions.choice_table, menu);
  WritePopupGeometry(thb.descriptor(kChoiceWindow), list.longest_text(), list.count(),
                     thb.video.target().columns);
  if (list.empty()) return ChoiceValue(menu, stored);

  int current = stored == 0 ? 1 : stored;
  const WindowDescriptor& data_window = thb.descriptor(kDataWindow);
  if (args.mode == kEnterMode) {
    DrawEntry(thb, list, current, args, data_window.highlight);
    DrawChoiceEntries(thb, list.name, list.entries);
    current = PickList(thb, list.count(), current - 1) + 1;
    thb.windows.CloseWindow();
  }
  DrawEntry(thb, list, current, args, data_window.attr);
  return ChoiceValue(menu, static_cast<uint8_t>(current));
}

}  // namespace thb
