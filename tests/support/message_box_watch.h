#pragma once
// Presses OK in a message box of this process that shows a text, for tests whose code
// under test asks the user something.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace palvetta {

// Watches for a visible window of this process with a child whose text is the given one
// (or, with wholeText false, contains it), presses its OK, and stops; gives up after the
// time.
class TMessageBoxWatch {
 public:
  TMessageBoxWatch(std::wstring text, DWORD waitMs, bool wholeText = true);
  ~TMessageBoxWatch();
  TMessageBoxWatch(const TMessageBoxWatch&) = delete;
  TMessageBoxWatch& operator=(const TMessageBoxWatch&) = delete;

  // Waits for the watch to end: whether such a box came.
  bool Seen();
  // The whole text of the child that matched.
  const std::wstring& SeenText();
  // Whether that child, as it showed, gave each line of its text the width the line
  // takes in its font: a narrower control breaks the line in two (or cuts it).
  bool SeenLinesWhole();

 private:
  static BOOL CALLBACK HasText(HWND child, LPARAM param);
  static BOOL CALLBACK Match(HWND window, LPARAM param);
  void Run();

  std::wstring FText;
  DWORD FWaitMs;
  bool FWholeText;
  std::wstring FSeenText;
  bool FSeenLinesWhole = false;
  std::atomic<bool> FSeen{false};
  std::thread FThread;
};

}  // namespace palvetta
