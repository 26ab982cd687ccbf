#include "main/core/vertical_pick.h"

#include <algorithm>

#include "main/core/thb_state.h"

namespace thb {
namespace {

bool EndsThePick(uint8_t key, std::initializer_list<uint8_t> end_keys) {
  if (key == editor_key::kEnter || key == editor_key::kEsc || key == editor_key::kF1) return true;
  return std::find(end_keys.begin(), end_keys.end(), key) != end_keys.end();
}

int MovedSelection(uint8_t key, int selection, int count) {
  switch (key) {
    case editor_key::kUp:
      return selection <= 1 ? count : selection - 1;
    case editor_key::kDown:
      return selection >= count ? 1 : selection + 1;
    case editor_key::kHome:
    case editor_key::kPgUp:
      return 1;
    case editor_key::kEnd:
    case editor_key::kPgDn:
      return count;
    default:
      return selection;
  }
}

// The item count of a list window: the System Defaults menu and the subject pick list hold their
// count in the height byte, the main menu its subject count (two lines more), any other window
// its full height (four less).
int ItemCount(int descriptor, const WindowDescriptor& d) {
  if (descriptor == kSubjectPickWindow || descriptor == kSystemDefaultsWindow) return d.height;
  if (descriptor == kMainMenuWindow) return d.height + 2;
  return d.height - 4;
}

}  // namespace

void VerticalPick(Thb& thb, const VerticalPickArea& area, std::initializer_list<uint8_t> end_keys,
                  int& selection) {
  Video& video = thb.video;
  // A list without items still waits for an end key, with nothing to move.
  const int count = std::max(area.item_count, 0);
  for (;;) {
    video.AttrRect(area.top_row + 1, area.column, count, area.width, area.normal_attr);
    if (count > 0) {
      video.AttrRect(area.top_row + selection, area.column, 1, area.width, area.highlight_attr);
    }
    const uint8_t key = ReadEditorKey(thb.console);
    // An editor-form code carries no extended flag of its own.
    thb.keys.last_key = key;
    thb.keys.extended = false;
    if (EndsThePick(key, end_keys)) return;
    if (count > 0) selection = MovedSelection(key, selection, count);
  }
}

std::optional<int> WindowPick(Thb& thb, int descriptor, int& selection) {
  const WindowDescriptor& d = thb.descriptor(descriptor);
  selection = std::clamp(selection, 1, std::max<int>(d.height, 1));
  const int count = std::max(ItemCount(descriptor, d), 0);
  Video& video = thb.video;
  video.AttrRect(d.top, d.left + 1, count + 2, d.width - 2, d.attr);
  if (d.extra1 != 0) video.AttrRect(d.top, d.left + 2, count, 1, d.extra1);
  video.AttrRect(d.top + selection, d.left + 1, 1, d.width - 2, d.highlight);

  const VerticalPickArea area{d.top, count, d.left + 1, d.width - 2, d.attr, d.highlight};
  VerticalPick(thb, area, {}, selection);
  if (thb.keys.last_key == editor_key::kEsc) {
    thb.keys.last_key = 0;
    return std::nullopt;
  }
  return selection;
}

}  // namespace thb
