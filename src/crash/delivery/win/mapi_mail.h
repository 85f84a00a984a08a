#pragma once
// Handing a mail to the user's own mail program: through Simple MAPI with attachments, or
// as a "mailto:" link (recipient, subject and body only). Nothing is sent by the reporter
// itself, so these are the transports that work with no server settings.

#include <windows.h>

#include <string>
#include <vector>

namespace palvetta {

enum class TMapiResult { NotSent = 0, Sent = 1, Cancelled = 2 };

// Sends through MAPISendMail of the system folder's mapi32.dll. Each file goes under the
// send-as name of the same index. hidden with recipients sends without any window;
// otherwise the mail program shows the prepared mail first. A missing library, a busy
// loader or any failure of the call give NotSent; the user's cancel gives Cancelled.
TMapiResult SendViaMapi(const std::u16string& recipients, const std::u16string& subject,
                        const std::u16string& body, bool hidden, HWND parentWindow,
                        const std::vector<std::u16string>& sendAsNames,
                        const std::vector<std::u16string>& files);

// Starts the program registered for "mailto:" links on the prepared link; whether it
// started.
bool SendViaMailto(const std::u16string& recipients, const std::u16string& subject, const std::u16string& body);

// The crash handling may hold the main thread while the exception is handled; the mail
// program may need that thread's messages, so a send lets it go for the call. The layer
// that holds it tells how (release answers whether it was held).
struct TMainThreadHold {
  bool (*Release)() noexcept = nullptr;
  void (*Hold)() noexcept = nullptr;
};
void SetMailMainThreadHold(TMainThreadHold hold);

}  // namespace palvetta
