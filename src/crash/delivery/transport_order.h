#pragma once
// The order in which a send tries its transports: an upload (HTTP or a bug tracker),
// SMTP, then the user's mail program through Simple MAPI, and last a mailto: link. Every
// failure is silent and the next transport is tried; only a send that nothing took ends
// in the failure message, and a user's cancel (of the network transports in the progress
// window, or in the mail program) ends it at once.

#include <functional>

namespace palvetta {

enum TSendResult : int { srNotSent = 0, srSent = 1, srCancelled = 2 };

// What the settings switch on, and whether the send may show anything.
struct TTransportSwitches {
  bool Upload = false;      // FogBugz, BugZilla, Mantis or UploadViaHttp on, HttpServer set
  bool SmtpServer = false;  // MailAsSmtpServer
  bool SmtpClient = false;  // MailAsSmtpClient
  bool HasRecipients = false;
  bool HasSmtpServer = false;
  bool Mapi = false;
  bool Mailto = false;
  bool Hidden = false;
};

// The transports and steps of one send. A transport whose function is empty is not part
// of this program: a switch turned on for it counts as that transport failing, so the
// send goes on with the next one and, when none takes the report, ends with srNotSent and
// the failure message like any failed send (it never reports a send that did not happen).
struct TTransportSteps {
  std::function<bool()> ProbeWeb;    // may the network transports try
  std::function<int()> Upload;       // TSendResult
  std::function<bool()> SmtpDirect;  // to the recipients' mail exchangers
  std::function<bool()> SmtpClient;  // through the configured server
  std::function<bool()> Cancelled;   // did the user cancel the network transports
  // After the network transports, before the mail program (closes the progress window).
  std::function<void(int result)> NetworkDone;
  std::function<int()> Mapi;         // TSendResult
  std::function<bool()> Mailto;      // the mail program was started
  std::function<void()> FailureMessage;
};

int SendInOrder(const TTransportSwitches& switches, const TTransportSteps& steps);

}  // namespace palvetta
