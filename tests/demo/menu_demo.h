// The menu demonstration: a small program on the menu system with everything it offers — a bar
// of two pull-downs ("File", "Edit"), a radio submenu, a dialog for a name and one for a count,
// and a form of five typed fields in a work window. The headless tests drive it with key
// scripts; menu_demo_main.cc runs it in a real terminal. It declares everything as data and binds
// its procedures through MenuProgram and the items' callbacks, as a program would.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screen/menu_program.h"

namespace thb::demo {

// The work window and the window the form is drawn in.
inline constexpr int kWorkWindow = 14;
// Dialogs and the form's fields.
inline constexpr int kNameDialog = 1;
inline constexpr int kCountDialog = 2;
inline constexpr int kFirstFormField = 1;
inline constexpr int kLastFormField = 5;
// A count the demo's own check refuses, and its message.
inline constexpr int kUnluckyCount = 13;
inline constexpr int kUnluckyMessage = 3;

struct DemoState {
  std::string name = "Tallyvane";
  uint8_t count = 7;
  std::string note = "a note";
  int8_t level = -5;
  double amount = 1250.5;
  uint8_t code = 'A';
  bool form_wanted = false;
  int form_field = kFirstFormField;
  // What the procedures did, in order.
  std::vector<std::string> log;
};

class MenuDemo : public MenuProgram {
 public:
  explicit MenuDemo(DemoState& state) : state_(state) {}

  void DeclareMenus(MenuSystem& menus) override;
  void StartProgram(MenuSystem& menus) override;
  void RunWorkWindow(MenuSystem& menus) override;
  void HandleKey(MenuSystem& menus) override;

 private:
  void DeclareForm(MenuSystem& menus);
  void DrawWorkWindow(MenuSystem& menus);
  DemoState& state_;
};

}  // namespace thb::demo
