#pragma once
// A small topmost window with a text line and a progress bar that the crash reporter
// shows while it works: the please-wait box while a report is completed, the window of a
// report being sent. The work is divided into weighted areas (progress_areas.h); the
// caller tells how far the current area has come, and the bar shows the whole work.
//
// Any thread may call any operation. The window belongs to the thread that showed it:
// another thread's updates are posted to it, and its closing goes there as the system's
// Close command. A window that allows a cancel takes the user's closing (its close box,
// Alt+F4, Esc, WM_CLOSE) as the cancel and stays until its owner closes it; any other
// cannot be closed by the user. Windows shown without the focus stack up in the screen's bottom right
// corner, each in a slot of its own that the session's processes share through named
// events ("swProgressAlertPos" and the slot's digit), so that none covers another.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "crash/progress/progress_areas.h"
#include "crash/progress/progress_layout.h"

namespace palvetta {

class TIProgressAlert {
 public:
  // Not shown yet. The picture is the bitmap resource of that name in the module, when
  // there is one (an empty name: none).
  TIProgressAlert(std::u16string_view title, HMODULE bitmapModule, std::u16string_view bitmapName);
  ~TIProgressAlert();
  TIProgressAlert(const TIProgressAlert&) = delete;
  TIProgressAlert& operator=(const TIProgressAlert&) = delete;

  std::u16string GetTitle();
  void SetTitle(std::u16string_view title);
  // Within the current area, 0..1000. On the window's own thread the bar moves at once
  // and pending messages are processed.
  int GetPosition();
  void SetPosition(int position);
  // An empty text repeats the previous area's.
  void AddArea(int64_t weight, std::u16string_view text);
  void ClearAreas();
  void AreaDone();
  int GetCurrentArea();
  void SetCurrentArea(int index);
  // On the window's thread: dispatches the messages waiting for that thread (a quit
  // stays queued for the thread's own loop).
  void ProcessMessages();
  // Disables the parent (it may be null) and shows the window: centred and in front with
  // activate, else in the bottom right corner without taking the focus. False when the
  // window was shown already or cannot be made.
  bool Show(HWND parent, bool activate);
  // Removes the window, from any thread, and enables and activates the parent again.
  void Close();
  // Before Show: the user may cancel the work the window follows.
  void AllowCancel();
  // Set (manual reset) once the user cancelled; null when no cancel is allowed. Valid
  // while the object lives.
  HANDLE CancelEvent() const { return FCancel; }
  bool Cancelled() const;

  // The window while it is shown, else null; the corner slot it took (-1: none yet).
  HWND Window();
  int ScreenSlot();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Brings caption, text line and bar up to date; on the window's thread only.
  void Refresh();
  // After a change: refreshed at once on the window's thread, else asked for.
  void Changed(bool processMessages);
  TProgressMeasures Measure(const std::vector<std::u16string>& texts);
  void CreateControls(HWND window, HINSTANCE instance, const TProgressLayout& layout);
  void Place(HWND window, const TProgressLayout& layout, bool activate);
  void CloseOnOwnThread(HWND window);
  // The user's closing: the cancel when allowed, else nothing.
  void UserCancel();
  void GiveParentBack();
  int TakeScreenSlot();
  void DrawBitmap(const DRAWITEMSTRUCT& item);

  std::mutex FLock;
  std::u16string FTitle;
  TProgressAreas FAreas;
  HWND FParentWindow = nullptr;
  HWND FMainWnd = nullptr;
  HWND FBmpWnd = nullptr;
  HWND FLabel = nullptr;
  HWND FBar = nullptr;
  DWORD FWindowThread = 0;
  std::u16string FShownText;
  std::u16string FShownTitle;
  // The window may only go when its owner asked for it.
  std::atomic<bool> FClosing{false};
  std::atomic<bool> FDrawBitmap{false};
  HDC FTmpDC = nullptr;
  HFONT FFont = nullptr;
  HGDIOBJ FOldFont = nullptr;
  HMODULE FBmpModule = nullptr;
  std::u16string FBmpName;
  std::vector<uint8_t> FBitmapPixels;
  HANDLE FPosEvent = nullptr;
  HANDLE FCancel = nullptr;
  int FSlot = -1;
};

using IProgressAlert = TIProgressAlert;

std::shared_ptr<IProgressAlert> CreateProgressAlert(std::u16string_view title, HMODULE bitmapModule,
                                                    std::u16string_view bitmapName);

}  // namespace palvetta
