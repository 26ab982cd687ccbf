// What presenting the PC screen costs on the wire and in time: bytes written and time per
// present for opening and closing a 10 x 40 window, moving a bar over a menu, and a full
// repaint of 80 x 25, each on a terminal of 80 x 25, on one of 80 x 24 (the screen folded, its
// row to leave out chosen again at every present) and on one of 132 x 43 (the screen framed).
// Drawn through the window layer on the headless console, rendered by the renderer exactly as
// the terminal console would before each wait.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless_console.h"
#include "platform/renderer.h"
#include "screen/frame_styles.h"
#include "screen/video.h"
#include "screen/window_record.h"
#include "screen/windows.h"

namespace thb {
namespace {

constexpr uint16_t kDesktopAttr = 0x17;
constexpr uint8_t kDesktopChar = 0xB1;
constexpr uint16_t kWindowAttr = 0x1F;
constexpr uint16_t kBorderAttr = 0x1E;
constexpr uint16_t kBarAttr = 0x70;

struct Desk {
  HeadlessConsole console;
  Video video{console};
  Windows windows{video, WindowConfig::Thb()};
  Renderer renderer;
  std::string out;

  explicit Desk(const benchmark::State& state) {
    renderer.SetTerminalSize(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    video.InitVideo();
    windows.InitWindows(kDesktopAttr, true);
    video.FillRect(1, 1, 25, 80, kDesktopAttr, kDesktopChar);
    windows.SetShadow(0x08, ' ');
    Present();
  }
  size_t Present() {
    out.clear();
    renderer.Render(console.Screen(), out);
    return out.size();
  }
};

void BM_OpenAndCloseWindow(benchmark::State& state) {
  Desk desk(state);
  size_t bytes = 0;
  for (auto _ : state) {
    desk.windows.SetWindowOptions(kWindowShadowRight);
    desk.windows.OpenWindow(8, 20, 10, 40, kWindowAttr, kBorderAttr, kDoubleFrameStyle, 1);
    desk.windows.WriteInWindow(2, 2, "Household Inventory");
    bytes += desk.Present();
    desk.windows.CloseWindow();
    bytes += desk.Present();
  }
  state.counters["bytes_per_open_close"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_OpenAndCloseWindow)
    ->ArgNames({"rows", "columns"})
    ->Args({25, 80})
    ->Args({24, 80})
    ->Args({43, 132});

void BM_MoveMenuBar(benchmark::State& state) {
  Desk desk(state);
  constexpr int kItems = 11, kTop = 6, kLeft = 28, kWidth = 24;
  desk.windows.OpenWindow(kTop - 1, kLeft - 1, kItems + 2, kWidth + 2, kWindowAttr, kBorderAttr,
                          kDoubleFrameStyle, 1);
  for (int i = 1; i <= kItems; ++i)
    desk.windows.WriteInWindow(i, 2, "Subject " + std::to_string(i));
  desk.Present();
  int selection = 1;
  size_t bytes = 0;
  for (auto _ : state) {
    desk.video.AttrRect(kTop + selection - 1, kLeft, 1, kWidth, kWindowAttr);
    selection = selection % kItems + 1;
    desk.video.AttrRect(kTop + selection - 1, kLeft, 1, kWidth, kBarAttr);
    bytes += desk.Present();
  }
  state.counters["bytes_per_move"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MoveMenuBar)
    ->ArgNames({"rows", "columns"})
    ->Args({25, 80})
    ->Args({24, 80})
    ->Args({43, 132});

void BM_FullRepaint(benchmark::State& state) {
  Desk desk(state);
  desk.windows.OpenWindow(3, 5, 18, 70, kWindowAttr, kBorderAttr, kDoubleFrameStyle, 1);
  for (int i = 1; i <= 16; ++i) {
    desk.windows.WriteInWindow(
        i, 2, "Policy number  12345-" + std::to_string(i) + "   Acme Insurance   $1,250.00");
  }
  size_t bytes = 0;
  for (auto _ : state) {
    desk.renderer.Invalidate();
    bytes += desk.Present();
  }
  state.counters["bytes_per_repaint"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FullRepaint)
    ->ArgNames({"rows", "columns"})
    ->Args({25, 80})
    ->Args({24, 80})
    ->Args({43, 132});

void BM_UnchangedPresent(benchmark::State& state) {
  Desk desk(state);
  size_t bytes = 0;
  for (auto _ : state) bytes += desk.Present();
  state.counters["bytes"] =
      benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UnchangedPresent)
    ->ArgNames({"rows", "columns"})
    ->Args({25, 80})
    ->Args({24, 80})
    ->Args({43, 132});

}  // namespace
}  // namespace thb

BENCHMARK_MAIN();
