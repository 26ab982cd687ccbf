// Test fixture of the menu system: a headless PC, its video and the installer's window layer,
// a program whose procedures are the test's lambdas (recording the keys the menus leave to it),
// and a key script run until it is used up or the program quits.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless_console.h"
#include "screen/menu_system.h"

namespace thb::testing {

class ScriptedProgram : public MenuProgram {
 public:
  std::function<void(MenuSystem&)> declare, start, idle, work;
  std::function<void(MenuSystem&)> key;  // besides recording
  std::vector<std::pair<uint8_t, bool>> handled_keys;

  void DeclareMenus(MenuSystem& m) override {
    if (declare) declare(m);
  }
  void StartProgram(MenuSystem& m) override {
    if (start) start(m);
  }
  void Idle(MenuSystem& m) override {
    if (idle) idle(m);
  }
  void HandleKey(MenuSystem& m) override {
    handled_keys.emplace_back(m.last_key(), m.extended());
    if (key) key(m);
  }
  void RunWorkWindow(MenuSystem& m) override {
    if (work) {
      work(m);
    } else {
      MenuProgram::RunWorkWindow(m);
    }
  }
};

inline MenuItem Command(std::string text, MenuProcedure procedure = {}) {
  return {std::move(text), ItemType::kCommand, false, 0, std::move(procedure)};
}
inline MenuItem Option(std::string text, bool checked, MenuProcedure procedure = {}) {
  return {std::move(text), ItemType::kOption, checked, 0, std::move(procedure)};
}
inline MenuItem Disabled(std::string text) {
  return {std::move(text), ItemType::kDisabled, false, 0, {}};
}

class MenuFixture {
 public:
  explicit MenuFixture(int rows = 25)
      : console(rows),
        video(console),
        windows(video, WindowConfig::Installer()),
        menus(windows, program) {
    video.InitVideo();
  }

  void Start() { menus.StartMenus(0x07, true); }
  // Runs the menus over the keys until they run out (or the program quits). Once per test: the
  // menus stop wherever the keys ran out.
  void Press(std::initializer_list<ScriptEntry> keys) {
    console.Keys(keys);
    try {
      menus.RunMenus();
    } catch (const KeyScriptExhausted&) {
    }
  }
  // Runs any operation of the menu system over the keys until they run out.
  template <typename Operation>
  void Drive(std::initializer_list<ScriptEntry> keys, Operation operation) {
    console.Keys(keys);
    try {
      operation();
    } catch (const KeyScriptExhausted&) {
    }
  }

  std::string Row(int row) const { return console.Row(row); }
  std::string Text(int row, int col, int length) const {
    return console.RowBytes(row).substr(static_cast<size_t>(col - 1), static_cast<size_t>(length));
  }
  uint8_t Attr(int row, int col) const { return console.Attr(row, col); }

  HeadlessConsole console;
  Video video;
  Windows windows;
  ScriptedProgram program;
  MenuSystem menus;
};

}  // namespace thb::testing
