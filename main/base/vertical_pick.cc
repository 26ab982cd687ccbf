#include "main/base/vertical_pick.h"

#include <algorithm>
#include <vector>

#include "main/base/thb_state.h"

namespace thb {
namespace {

// The item count of a list window: the System Defaults menu and the subject pick list hold their
// count in the height byte, the main menu its subject count (two lines more), any other window
// its full height (four less).
int ItemCount(int descriptor, const WindowDescriptor& d) {
  if (descriptor == kSubjectPickWindow || descriptor == kSystemDefaultsWindow) return d.height;
  if (descriptor == kMainMenuWindow) return d.height + 2;
  return d.height - 4;
}

}  // namespace

void VerticalPick(Thb& thb, const BarPickArea& area, std::initializer_list<uint8_t> end_keys,
                  int& selection) {
  // Enter, Esc and F1 end every vertical pick, and so do the caller's keys, before any move.
  std::vector<BarKey> ends;
  for (uint8_t code : {editor_key::kEnter, editor_key::kEsc, editor_key::kF1}) {
    ends.push_back({.code = code, .ends = true});
  }
  for (uint8_t code : end_keys) ends.push_back({.code = code, .ends = true});
  auto read = [&thb] {
    const BarKeyPress press = ReadEditorBarKey(thb.console);
    // An editor-form code carries no extended flag of its own.
    thb.keys.last_key = press.code;
    thb.keys.extended = false;
    return press;
  };
  AreaPickView view(thb.video, area, read);
  RunBarPick(view, {.keys = ends, .moves = kEditorBarMoves}, selection);
}

std::optional<int> WindowPick(Thb& thb, int descriptor, int& selection) {
  const WindowDescriptor& d = thb.descriptor(descriptor);
  selection = std::clamp(selection, 1, std::max<int>(d.height, 1));
  const int count = std::max(ItemCount(descriptor, d), 0);
  Video& video = thb.video;
  video.AttrRect(d.top, d.left + 1, count + 2, d.width - 2, d.attr);
  if (d.extra1 != 0) video.AttrRect(d.top, d.left + 2, count, 1, d.extra1);
  video.AttrRect(d.top + selection, d.left + 1, 1, d.width - 2, d.highlight);

  const BarPickArea area{d.top, count, d.left + 1, d.width - 2, d.attr, d.highlight};
  VerticalPick(thb, area, {}, selection);
  if (thb.keys.last_key == editor_key::kEsc) {
    thb.keys.last_key = 0;
    return std::nullopt;
  }
  return selection;
}

}  // namespace thb
