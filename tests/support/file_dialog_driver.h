#pragma once
// Answers the system's file dialog that this process opens as a user would: through the
// dialog's own file-name box and its Save, Open or Cancel button.

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace palvetta {

class TFileDialogDriver {
 public:
  // Waits (up to ten seconds) on a thread of its own for a dialog of this title; then
  // types fileName into its file-name box and presses the default button, or presses
  // Cancel when fileName is empty.
  TFileDialogDriver(std::wstring title, std::wstring fileName);
  ~TFileDialogDriver();
  TFileDialogDriver(const TFileDialogDriver&) = delete;
  TFileDialogDriver& operator=(const TFileDialogDriver&) = delete;

  // After the dialog was answered: whether it showed, and the name it offered.
  bool Seen() const { return FSeen; }
  std::wstring OfferedName() const { return FOffered; }
  HWND Owner() const { return FOwner; }

 private:
  void Run();

  std::wstring FTitle;
  std::wstring FFileName;
  std::atomic<bool> FSeen{false};
  std::wstring FOffered;
  HWND FOwner = nullptr;
  std::thread FThread;
};

}  // namespace palvetta
