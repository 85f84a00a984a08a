// preview_timer ITEMS generate|preview
// The two sides of the preview benchmark (scripts/bench_preview.sh), one per process, on
// the benchmarks' project of ITEMS items of every class, made in memory before the clock
// starts, with a stand-in for the program's main window up and focused:
//   generate: the batch text made in memory, the preview's first step;
//   preview:  what the user waits for after choosing Preview Batch File: the batch text
//             made, the preview filled and shown, and its window painted (its first
//             screen coloured), ready for input.
// Prints "ms=...".

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string_view>

#include "app/win/batch_preview.h"
#include "bench_project.h"
#include "gui/win/theme_painter.h"
#include "model/batch_generator.h"

namespace {

using TClock = std::chrono::steady_clock;

double MsSince(TClock::time_point start) {
  return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

// The program previews from its main window: by then the process has shown a window and
// given it the focus, which under Wine also set up COM on the thread (its input method
// does that on a first focus). A stand-in owner, up before the clock starts, keeps those
// once-per-process costs out of the preview's time, as in the program.
HWND ShowMainWindowStandIn() {
  const HWND window = CreateWindowExW(0, L"STATIC", L"Palvetta", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                      300, nullptr, nullptr, nullptr, nullptr);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  UpdateWindow(window);
  MSG message = {};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  return window;
}

int Run(int items, std::string_view side) {
  using namespace palvetta;
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  const auto project = testing::MakeEveryKindProject(items);
  TThemePainter painter;
  const HWND owner = ShowMainWindowStandIn();
  TBatchGenerator maker;
  maker.Project = project.get();
  double ms = 0;
  if (side == "generate") {
    const TClock::time_point start = TClock::now();
    maker.MakeBatchFile();
    ms = MsSince(start);
  } else {
    const TClock::time_point start = TClock::now();
    maker.MakeBatchFile();
    // The program makes its preview on first use.
    TfrmBatchPreview preview({"", &painter, nullptr});
    preview.Init(maker.CreatedFiles());
    preview.OnShown = [&](TfrmBatchPreview& shown) {
      shown.Post([&] {
        RedrawWindow(shown.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ms = MsSince(start);
        shown.Close();
      });
    };
    preview.ShowModal(owner);
  }
  std::printf("ms=%.1f\n", ms);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const int items = argc == 3 ? _wtoi(argv[1]) : 0;
  const std::wstring_view side = argc == 3 ? argv[2] : L"";
  if (items < 1 || (side != L"generate" && side != L"preview")) {
    std::fputs("usage: preview_timer ITEMS generate|preview\n", stderr);
    return 1;
  }
  try {
    return Run(items, side == L"generate" ? "generate" : "preview");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
