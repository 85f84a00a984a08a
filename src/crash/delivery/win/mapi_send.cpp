/*
 * Sends a mail through Simple MAPI. The recipients, subject, body and file paths become 8-bit
 * texts in the system code page, and the MAPI recipient and file records point into those texts.
 * MAPISendMail is then called under a TTopmostPause on the parent window, with any held main
 * thread let go. The texts must outlive the call, so they all sit in one TMapiTexts that is filled
 * before any record takes pointers into it. The call runs under RunGuarded, and a run it does not
 * complete counts as NotSent.
 */
#include <windows.h>

#include <mapi.h>

#include <string>
#include <vector>

#include "crash/delivery/mail_recipients.h"
#include "crash/delivery/win/mapi_mail.h"
#include "crash/delivery/win/topmost_pause.h"
#include "crash/process/win/loader_lock.h"
#include "crash/report/win/step_guard.h"
#include "system/win/system_info.h"

namespace palvetta {
namespace {

// How long to wait for the loader lock before giving up on the send.
constexpr DWORD kLoaderWaitMs = 250;

// Set by SetMailMainThreadHold. Both functions stay null until then, and while they are null a
// send releases nothing.
TMainThreadHold& MainThreadHold() {
  static TMainThreadHold hold;
  return hold;
}

// Only the system folder's library: one planted beside the program would get the mail,
// its attachments and the parent window.
LPMAPISENDMAIL MapiSendMail() {
  // Loaded once at the first send and never freed. A failed load is remembered too, so later sends
  // fail at once.
  static const HMODULE library = LoadLibraryExW(L"mapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) return nullptr;
  return reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void*>(GetProcAddress(library, "MAPISendMail")));
}

std::wstring AsWide(std::u16string_view text) { return {text.begin(), text.end()}; }

// The text in the system code page; ok is false when characters were lost.
std::string ToAnsi(std::u16string_view text, bool* ok = nullptr) {
  const std::wstring wide = AsWide(text);
  const int length = static_cast<int>(wide.size());
  // The first call measures and the second converts. Characters with no equivalent in the code
  // page are replaced by the default character, which the round trip below detects.
  std::string ansi(WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), length, ansi.data(), static_cast<int>(ansi.size()), nullptr, nullptr);
  if (ok != nullptr) {
    std::wstring back(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), back.data(), static_cast<int>(back.size()));
    *ok = back == wide;
  }
  return ansi;
}

// A path the mail program can open although the system code page cannot spell it.
std::string AnsiPath(const std::u16string& path) {
  bool ok = false;
  std::string ansi = ToAnsi(path, &ok);
  // When the name cannot be spelled, this falls back to the short form of the path from
  // ToShortPathW.
  return ok ? ansi : ToAnsi(ToShortPathW(path));
}

// The 8-bit texts that the MAPI records point into.
struct TMapiTexts {
  std::vector<std::string> Names, Addresses, Paths, FileNames;
  std::string Subject, Body;
};

std::vector<std::u16string> SplitItems(std::u16string list) {
  std::vector<std::u16string> items;
  // A list without addresses yields no items, so an empty string makes no empty recipient.
  if (CountMailAddrs(list) == 0) return items;
  for (size_t start = 0;;) {
    const size_t end = list.find(u',', start);
    // Items are split at every comma with no trimming: "a@x, b@y" gives "a@x" and " b@y".
    items.push_back(list.substr(start, end - start));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return items;
}

// Lets a held main thread go for the call and holds it again afterwards.
class TMainThreadRelease {
 public:
  TMainThreadRelease() {
    const TMainThreadHold& hold = MainThreadHold();
    // Release is tried only when it is set. Its answer records whether the destructor must hold
    // the thread again.
    FHeld = hold.Release != nullptr && hold.Release();
  }
  ~TMainThreadRelease() {
    if (FHeld && MainThreadHold().Hold != nullptr) MainThreadHold().Hold();
  }
  TMainThreadRelease(const TMainThreadRelease&) = delete;
  TMainThreadRelease& operator=(const TMainThreadRelease&) = delete;

 private:
  bool FHeld = false;
};

}  // namespace

void SetMailMainThreadHold(TMainThreadHold hold) { MainThreadHold() = hold; }

TMapiResult SendViaMapi(const std::u16string& recipients, const std::u16string& subject,
                        const std::u16string& body, bool hidden, HWND parentWindow,
                        const std::vector<std::u16string>& sendAsNames,
                        const std::vector<std::u16string>& files) {
  // Loading mapi32.dll needs the loader lock; if the lock stays busy for kLoaderWaitMs the send
  // returns NotSent at once.
  if (LoaderLockBusy(kLoaderWaitMs)) return TMapiResult::NotSent;
  const LPMAPISENDMAIL sendMail = MapiSendMail();
  if (sendMail == nullptr) return TMapiResult::NotSent;

  TMapiTexts texts;
  const std::vector<std::u16string> items = SplitItems(recipients);
  for (const std::u16string& item : items) {
    const TMailRecipient recipient = SplitMapiRecipient(item);
    texts.Names.push_back(ToAnsi(recipient.DisplayName));
    // MAPI addresses carry an address type, and "SMTP:" marks a plain mail address.
    texts.Addresses.push_back("SMTP:" + ToAnsi(recipient.Address));
  }
  for (size_t i = 0; i < files.size(); ++i) {
    texts.Paths.push_back(AnsiPath(files[i]));
    // A file without a send-as name gets an empty file name.
    texts.FileNames.push_back(ToAnsi(i < sendAsNames.size() ? sendAsNames[i] : std::u16string()));
  }
  texts.Subject = ToAnsi(subject);
  texts.Body = ToAnsi(body);

  // The records are filled only after every text is stored, so growth of the text vectors can no
  // longer move the strings they point to.
  std::vector<MapiRecipDesc> receivers(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    receivers[i].ulRecipClass = MAPI_TO;
    receivers[i].lpszName = texts.Names[i].data();
    receivers[i].lpszAddress = texts.Addresses[i].data();
  }
  std::vector<MapiFileDesc> attachments(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    // -1 in nPosition keeps the attachment out of the body text.
    attachments[i].nPosition = static_cast<ULONG>(-1);
    attachments[i].lpszPathName = texts.Paths[i].data();
    attachments[i].lpszFileName = texts.FileNames[i].data();
  }
  MapiMessage message{};
  message.lpszSubject = texts.Subject.data();
  message.lpszNoteText = texts.Body.data();
  message.nRecipCount = static_cast<ULONG>(receivers.size());
  // Empty lists are passed as null pointers with a count of zero.
  message.lpRecips = receivers.empty() ? nullptr : receivers.data();
  message.nFileCount = static_cast<ULONG>(attachments.size());
  message.lpFiles = attachments.empty() ? nullptr : attachments.data();

  // Without recipients the user has to fill them in, so the mail is always shown then.
  const FLAGS flags = hidden && !items.empty() ? 0 : MAPI_LOGON_UI | MAPI_DIALOG;
  // Stays a failure unless the call itself sets it.
  ULONG answer = MAPI_E_FAILURE;
  {
    // Both guards end with this block, before the answer is mapped, so the window and the main
    // thread are restored right after the call.
    TTopmostPause topmost(parentWindow);
    TMainThreadRelease release;
    const auto call = [&] {
      answer = sendMail(0, reinterpret_cast<ULONG_PTR>(parentWindow), &message, flags, 0);
    };
    // A call that RunGuarded does not complete counts as a failure.
    if (!RunGuarded(call)) answer = MAPI_E_FAILURE;
  }
  if (answer == SUCCESS_SUCCESS) return TMapiResult::Sent;
  if (answer == MAPI_USER_ABORT) return TMapiResult::Cancelled;
  return TMapiResult::NotSent;
}

}  // namespace palvetta
