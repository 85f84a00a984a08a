/*
 * Sends a mail with attachments over SMTP, either through one configured server or directly to
 * each recipient's mail exchangers. SendViaSmtp opens the attachments, which also makes the first
 * progress areas. It then runs MailToRecipient once for a server, or SendDirect for each recipient
 * in turn. MailToRecipient drives a TSmtp in a fixed order: construct (connect and open),
 * SendMail, one SendFile per opened file, then Finalize, marking one progress area per step. TSmtp
 * wraps a TSmtpConnection and a TSmtpSession, and answers false once FSession was never made.
 */
#include "crash/delivery/win/smtp_send.h"

#include <atomic>

#include "base/utf.h"
#include "crash/delivery/mail_address.h"
#include "crash/delivery/mime_parts.h"
#include "crash/delivery/win/attachment_files.h"
#include "crash/delivery/win/smtp_connection.h"
#include "crash/process/win/folders.h"
#include "crash/settings/sw_settings.h"

namespace palvetta {
namespace {

// Atomic so that setting the port on one thread and reading it during a send on another do not
// race. 25 is the standard SMTP port.
std::atomic<int> directSmtpPort{25};

// The computer's name as a host name may be written; "localhost" when nothing is left.
std::string HeloName() {
  // Keeps only ASCII letters, digits, hyphens and dots; for example, "Büro-PC_1" becomes
  // "Bro-PC1".
  std::string name;
  for (const char16_t c : GetComputerNameStr()) {
    const bool allowed = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                         c == u'-' || c == u'.';
    if (allowed) name += static_cast<char>(c);
  }
  return name.empty() ? "localhost" : name;
}

TMailTime UtcNow() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

uint64_t FileTimeNow() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // Joins the two halves into one 64-bit count of 100-nanosecond intervals.
  return static_cast<uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

// The bare address of a recipient, without name and brackets.
std::string BareAddress(const std::u16string& recipient) {
  const std::string bracketed = FormatMailAddress(recipient, false);
  return bracketed.substr(1, bracketed.size() - 2);
}

void AreaDone(IProgressAlert* progress) {
  if (progress) progress->AreaDone();
}

struct TSession {
  const TSmtpSend& Send;
  const TOpenedAttachments& Opened;
  IProgressAlert* Progress;
};

// One session with the server for the recipients; connection and mail areas done.
bool MailToRecipient(const std::string& server, int port, const std::u16string& recipients, const TSession& session) {
  const TSmtpSend& send = session.Send;
  TSmtp smtp(server, port, send.Ssl, send.Tls, send.Account, send.Password);
  // The connection area is marked done whether or not the connect and open succeeded.
  AreaDone(session.Progress);
  // With no sender set, the first recipient's address is used.
  const std::u16string sender = send.Sender.empty() ? FirstMailAddress(recipients) : send.Sender;
  if (!smtp.SendMail(sender, recipients, send.ReplyTo, send.Subject, send.Body)) return false;
  AreaDone(session.Progress);
  // Handles, Sizes and Files share indexes. A file that was not opened has an empty handle and is
  // skipped. A SendAs name, where one exists at that index, replaces the file's name.
  for (size_t i = 0; i < session.Opened.Handles.size(); ++i) {
    if (!session.Opened.Handles[i]) continue;
    const std::u16string& name = i < send.SendAs.size() ? send.SendAs[i] : send.Files[i];
    if (!smtp.SendFile(session.Opened.Handles[i].Get(), session.Opened.Sizes[i], name, session.Progress)) return false;
  }
  return smtp.Finalize();
}

// The areas of one more recipient of a direct send.
void AddRecipientAreas(IProgressAlert& progress, ISWSettings& settings, const TOpenedAttachments& opened) {
  // Areas weighted by expected effort: lookup 500, connect 5000, mail 100, one per opened file at
  // size/16 (a 160000-byte file weighs 10000), finalize 1000. That gives 4 + files areas, matching
  // areasPerRecipient.
  progress.AddArea(500, settings.GetMxLookupMsg());
  progress.AddArea(5000, settings.GetConnectMsg());
  progress.AddArea(100, settings.GetSendMailMsg());
  for (size_t i = 0; i < opened.Handles.size(); ++i)
    if (opened.Handles[i]) progress.AddArea(static_cast<int64_t>(opened.Sizes[i] / 16), settings.GetSendAttachMsg());
  progress.AddArea(1000, settings.GetSendFinalizeMsg());
}

bool SendDirect(const TSession& session, ISWSettings& settings, const TMailExchangerLookup& lookup) {
  const std::vector<std::u16string> recipients = MailAddressList(session.Send.Recipients);
  IProgressAlert* progress = session.Progress;
  // OpenAttachmentFiles made the first recipient's areas; each further one gets its own.
  const int firstArea = progress ? progress->GetCurrentArea() : 0;
  const int areasPerRecipient = [&] {
    int files = 0;
    for (const auto& handle : session.Opened.Handles) files += handle ? 1 : 0;
    return 4 + files;
  }();
  if (progress)
    for (size_t i = 1; i < recipients.size(); ++i) AddRecipientAreas(*progress, settings, session.Opened);
  bool anySent = false;
  for (size_t r = 0; r < recipients.size(); ++r) {
    const int blockStart = firstArea + static_cast<int>(r) * areasPerRecipient;
    if (progress) progress->SetCurrentArea(blockStart);
    // Without a lookup, or with no exchangers found, that recipient is skipped and counts as
    // unsent.
    const std::vector<std::string> exchangers = lookup ? lookup(BareAddress(recipients[r])) : std::vector<std::string>();
    for (const std::string& exchanger : exchangers) {
      // Each exchanger tried restarts at the connect area of this recipient's block.
      if (progress) progress->SetCurrentArea(blockStart + 1);
      if (MailToRecipient(exchanger, DirectSmtpPort(), recipients[r], session)) {
        anySent = true;
        break;
      }
    }
  }
  // True when at least one recipient got the mail, even if others failed.
  return anySent;
}

}  // namespace

// On failure FLastError is set. When Winsock or the connection fails, FSession stays empty and
// every later call answers false.
TSmtp::TSmtp(const std::string& server, int port, bool ssl, bool tls, const std::u16string& userName,
             const std::u16string& password) {
  const TWinsockFunctions* winsock = WinsockFunctions();
  if (!winsock) {
    FLastError = "No connection to server";
    return;
  }
  FConnection = std::make_unique<TSmtpConnection>(*winsock, TlsFunctions());
  const bool hasAccount = !userName.empty() || !password.empty();
  // The server name is widened byte by byte. SmtpPort picks the port from the given one, the ssl
  // and tls choices, and whether an account was given.
  if (!FConnection->Connect(std::u16string(server.begin(), server.end()), SmtpPort(port, ssl, tls, hasAccount),
                            FLastError)) {
    return;
  }
  FSession = std::make_unique<TSmtpSession>(*FConnection);
  if (!FSession->Open({ssl, tls, userName, password, HeloName()})) FLastError = FSession->LastError();
}

TSmtp::~TSmtp() {
  // Closes the session while its connection still exists.
  if (FSession) FSession->Close();
}

const std::string& TSmtp::LastError() const { return FLastError; }

bool TSmtp::SendMail(const std::u16string& mailFrom, const std::u16string& rcptTo, const std::u16string& replyTo,
                     const std::u16string& subject, const std::u16string& body) {
  if (!FSession) return false;
  TSmtpMail mail{mailFrom, replyTo, MailAddressList(rcptTo), subject, body, MimeBoundary(), UtcNow(), FileTimeNow(),
                 false};
  return FSession->SendMail(mail);
}

bool TSmtp::SendFile(HANDLE file, uint64_t fileSize, const std::u16string& fileName, IProgressAlert* progress) {
  if (!FSession) return false;
  LARGE_INTEGER start{};
  // Rewinds first, because the same handles are read again for every recipient and every exchanger
  // tried.
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
  // Fills the whole buffer unless the file ends first. It answers the bytes read, which are fewer
  // at the end of the file, or -1 on a read error.
  const TAttachmentReader read = [file](uint8_t* buffer, size_t size) -> int64_t {
    size_t done = 0;
    while (done < size) {
      DWORD got = 0;
      if (!ReadFile(file, buffer + done, static_cast<DWORD>(size - done), &got, nullptr)) return -1;
      if (got == 0) break;
      done += got;
    }
    return static_cast<int64_t>(done);
  };
  const TSmtpProgress follow = [progress](int position) {
    if (progress) progress->SetPosition(position);
  };
  const bool sent = FSession->SendAttachment(fileName, fileSize, read, follow);
  // The file's area is marked done only when it was sent.
  if (sent) AreaDone(progress);
  return sent;
}

bool TSmtp::Finalize() { return FSession && FSession->Finish(); }

bool SendViaSmtp(const TSmtpSend& send, ISWSettings& settings, IProgressAlert* progress,
                 const TMailExchangerLookup& lookupMailExchangers) noexcept {
  try {
    // An empty server name selects a direct send to each recipient's mail exchangers.
    const bool direct = send.Server.empty();
    TOpenedAttachments opened;
    // Failing to open the attachments ends the send before any connection is made.
    if (!OpenAttachmentFiles(progress, settings, send.Files, direct, true, opened)) return false;
    const TSession session{send, opened, progress};
    bool sent = false;
    if (!direct) {
      sent = MailToRecipient(send.Server, send.Port, send.Recipients, session);
    } else {
      sent = SendDirect(session, settings, lookupMailExchangers);
    }
    return sent;
  } catch (...) {
    return false;
  }
}

int DirectSmtpPort() { return directSmtpPort; }
void SetDirectSmtpPort(int port) { directSmtpPort = port; }

}  // namespace palvetta
