// The screenshot page's handler. A click on the picture saves the screenshot as a BMP
// file in the report's temporary folder and opens it with the system's "edit" verb; the
// page's timer loads the file again whenever its stamp changes, so the page shows what
// the user saved in the editor.
#include <windows.h>
#include <shellapi.h>

#include "crash/assistant/win/page_handlers.h"
#include "crash/process/win/folders.h"
#include "crash/report/win/sw_exception.h"
#include "crash/screenshot/win/screen_capture.h"
#include "crash/screenshot/win/wz_bitmap.h"

namespace palvetta {
namespace {

// The file's last write in 100-nanosecond steps and its size. A DOS date and time would
// be two seconds coarse: an editor that saves at once would leave the stamp unchanged,
// and its edit would never reach the page or the report.
struct TFileStamp {
  ULONGLONG Written = 0;
  ULONGLONG Size = 0;
  bool operator==(const TFileStamp&) const = default;
};

// Kept in the page's data while the page is shown.
struct TScreenshotWork {
  TFileStamp Stamp;
  HANDLE Editor = nullptr;
};

std::u16string ScreenshotFile() {
  const std::u16string folder = GetReportTempFolder();
  return folder.empty() ? std::u16string() : folder + u"screenShot.bmp";
}

TFileStamp FileStamp(const std::u16string& file) {
  WIN32_FILE_ATTRIBUTE_DATA facts{};
  if (!GetFileAttributesExW(reinterpret_cast<const wchar_t*>(file.c_str()), GetFileExInfoStandard, &facts)) return {};
  const auto wide = [](DWORD high, DWORD low) { return (static_cast<ULONGLONG>(high) << 32) | low; };
  return {wide(facts.ftLastWriteTime.dwHighDateTime, facts.ftLastWriteTime.dwLowDateTime),
          wide(facts.nFileSizeHigh, facts.nFileSizeLow)};
}

void ShowScreenshot(TWzForm& form, TISWException& exception) {
  if (TWzImage* image = form.FindImage(u"ScrShotImg")) form.WriteBitmap(*image, exception.GetScreenShot());
}

void OpenInEditor(TWzForm& form, TISWException& exception) {
  TWzImage* image = form.FindImage(u"ScrShotImg");
  const std::u16string file = ScreenshotFile();
  if (!image || !image->FBitmap || file.empty()) return;
  auto* work = static_cast<TScreenshotWork*>(form.ReadData());
  if (!work) {
    const auto shot = exception.GetScreenShot();
    if (!shot || !shot->SaveBmp(file)) return;
    work = new TScreenshotWork;
    work->Stamp = FileStamp(file);
    form.WriteData(work);
    // the first click saves the file and opens it at once
  }
  if (work->Editor && WaitForSingleObject(work->Editor, 0) == WAIT_OBJECT_0) {
    CloseHandle(work->Editor);
    work->Editor = nullptr;
  }
  if (work->Editor) return;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = form.ReadWindow();
  info.lpVerb = L"edit";
  info.lpFile = reinterpret_cast<const wchar_t*>(file.c_str());
  info.nShow = SW_SHOWMAXIMIZED;
  if (ShellExecuteExW(&info) && info.hProcess) {
    work->Editor = info.hProcess;
  } else {
    Beep(60, 60);
  }
}

void ReloadWhenChanged(TWzForm& form, TISWException& exception) {
  auto* work = static_cast<TScreenshotWork*>(form.ReadData());
  const std::u16string file = ScreenshotFile();
  if (!work || file.empty()) return;
  const TFileStamp stamp = FileStamp(file);
  if (stamp == work->Stamp) return;
  if (auto bitmap = LoadBitmapFile(file)) {
    work->Stamp = stamp;
    exception.SetScreenShot(bitmap);
    ShowScreenshot(form, exception);
  }
}

void DropWork(TWzForm& form) {
  auto* work = static_cast<TScreenshotWork*>(form.ReadData());
  if (work) {
    if (work->Editor) CloseHandle(work->Editor);  // the editor itself stays open
    delete work;
    form.WriteData(nullptr);
  }
  const std::u16string file = ScreenshotFile();
  if (!file.empty()) DeleteFileW(reinterpret_cast<const wchar_t*>(file.c_str()));
}

}  // namespace

void HandleScreenshotForm(TWzForm& form, TWzAction action, TWzItem* item,
                          const std::shared_ptr<TISWException>& exception) {
  if (!exception) return;
  TWzCheckBox* attach = form.FindCheckBox(u"AttachCheck");
  switch (action) {
    case nvaFormCreate:
      ShowScreenshot(form, *exception);
      if (attach) form.WriteChecked(*attach, exception->GetAppendScreenShot());
      break;
    case nvaItemEvent:
      if (item && item->Kind() == ikImage) {
        OpenInEditor(form, *exception);
      } else if (!item) {
        ReloadWhenChanged(form, *exception);
      }
      break;
    case nvaFormClose:
      DropWork(form);
      if (attach) exception->SetAppendScreenShot(attach->FChecked);
      break;
    case nvaFormShow:
      break;
  }
}

}  // namespace palvetta
