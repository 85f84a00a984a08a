#pragma once
// Sending a bug report: what is attached, the progress window, and the transports in
// their order (transport_order.h), on a thread of its own when asked.

#include <windows.h>

#include <memory>
#include <string>

namespace palvetta {

class IWzBitmap;
class TISWSettings;

// The automatic send after an exception runs hidden: no dialog, mail link or message
// may surprise a user who did not ask for it. Nothing in the program turns this off.
inline constexpr bool kSilentAutoSend = true;

// Sends the report with the screenshot (may be null) as the settings say and answers a
// TSendResult. An empty report is not sent.
//
// sendInBackground (outside the send's own thread, inThread, and while the loader lock
// is free): parent loses its topmost state until the send is over, and the send runs on a
// new thread that holds what it needs; the answer is srSent, and its handle goes to
// threadOut (null when none started), else it is closed. When no thread starts, the send
// runs here. A send here takes parent's topmost state away only while it has the mail
// program up. After a mail link, whose mail program runs on after the send, parent gets
// its topmost state back only when the user next activates it (AnswerTopmostPause).
//
// hidden: no dialog, no mail link, no failure message, no browser opened on the address
// an upload was redirected to; the progress window shows only
// with AutoSendBox. A successful send marks an exception's report as sent
// (MailWasSent) and, with DelBugRepFile, deletes the bug-report file whose copy went out.
// A mail link handed to the mail program answers srSent (the user has the mail before
// them) but is no delivered mail: the report stays unsent, so the automatic save for
// unsent reports keeps it. So does a send the user cancels in its progress window, which
// answers srCancelled. Never throws.
int SendReport(const std::u16string& report, std::shared_ptr<IWzBitmap> screenshot, HWND parent, HANDLE* threadOut,
               bool inThread, std::shared_ptr<TISWSettings> settings, bool sendInBackground, bool hidden) noexcept;

}  // namespace palvetta
