// menu_demo: the menu demonstration in a real terminal (built for the tests only). No arguments.
#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "platform/program_end.h"
#include "platform/terminal_console.h"
#include "screen/menu_system.h"
#include "tests/demo/menu_demo.h"

int main() {
  std::string error;
  std::unique_ptr<thb::TerminalConsole> console = thb::TerminalConsole::Open(error);
  if (!console) {
    std::cerr << "menu_demo: " << error << "\n";
    return 1;
  }
  int exit_code = 0;
  try {
    // Each object is built on the one before it. All of them are destroyed on leaving the try
    // block, before the console is closed below.
    thb::Video video(*console);
    video.InitVideo();
    thb::Windows windows(video, thb::WindowConfig::Installer());
    thb::demo::DemoState state;
    thb::demo::MenuDemo demo(state);
    thb::MenuSystem menus(windows, demo);
    menus.StartMenus(0x07, true);
    menus.RunMenus();
  } catch (const thb::ProgramEnd& end) {
    // A ProgramEnd is a normal way out: its code is returned once the console is closed.
    exit_code = end.exit_code;
  } catch (const std::exception& e) {
    // Closed first, so that the message is written to the ordinary terminal.
    console->Close();
    std::cerr << "menu_demo: " << e.what() << "\n";
    return 70;
  }
  console->Close();
  return exit_code;
}
