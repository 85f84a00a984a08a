// The order of a send's transports, with recording transports: what is tried, what stops
// the send (the user's cancel among it), and a switch on for a transport this program
// lacks.
#include <gtest/gtest.h>

#include <string>

#include "crash/delivery/transport_order.h"

namespace palvetta {
namespace {

// Transports that note their calls and answer as told.
struct TRecorder {
  // Each step's name and a space, so a whole run's order compares as one string.
  std::string Calls;
  bool Online = true;
  int Upload = srNotSent;
  bool Smtp = false;
  int Mapi = srNotSent;
  bool Mailto = false;
  std::string CancelIn;  // the transport during which the user cancels
  bool Cancelled = false;

  // Marks the cancel once the named step runs, so Cancelled answers true only after that step has
  // returned.
  void Call(const std::string& step) {
    Calls += step + " ";
    if (step == CancelIn) Cancelled = true;
  }

  TTransportSteps Steps() {
    TTransportSteps steps;
    // The probe bypasses Call, so CancelIn cannot name it.
    steps.ProbeWeb = [this] { Calls += "probe "; return Online; };
    steps.Upload = [this] { Call("upload"); return Upload; };
    steps.SmtpDirect = [this] { Call("smtp-direct"); return Smtp; };
    steps.SmtpClient = [this] { Call("smtp-client"); return Smtp; };
    steps.Cancelled = [this] { return Cancelled; };
    // The result shows as done0 for not sent, done1 for sent and done2 for cancelled, as the
    // expected strings pair them with srNotSent, srSent and srCancelled.
    steps.NetworkDone = [this](int result) { Calls += "done" + std::to_string(result) + " "; };
    steps.Mapi = [this] { Calls += "mapi "; return Mapi; };
    steps.Mailto = [this] { Calls += "mailto "; return Mailto; };
    steps.FailureMessage = [this] { Calls += "fail "; };
    return steps;
  }
};

TTransportSwitches All() {
  TTransportSwitches on;
  // Every switch but Hidden is on.
  on.Upload = on.SmtpServer = on.SmtpClient = on.HasRecipients = on.HasSmtpServer = on.Mapi = on.Mailto = true;
  return on;
}

// With only the mail-program transports on, no probe runs and each expected run starts at done0.
TTransportSwitches ShippedSettings() {
  TTransportSwitches on;
  on.Mapi = on.Mailto = true;
  return on;
}

TEST(SendInOrder, TriesEachTransportInTurnUntilOneTakesTheReport) {
  struct TCase {
    const char* Name;
    TTransportSwitches On;
    TRecorder Answers;
    int Result;
    std::string Calls;
  };
  TTransportSwitches clientOnly;
  clientOnly.SmtpClient = clientOnly.HasRecipients = clientOnly.HasSmtpServer = true;
  TTransportSwitches serverWithoutRecipients = All();
  serverWithoutRecipients.HasRecipients = false;
  TTransportSwitches hidden = ShippedSettings();
  hidden.Hidden = true;
  TRecorder uploads;
  uploads.Upload = srSent;
  TRecorder mails;
  mails.Smtp = true;
  TRecorder offline;
  offline.Online = false;
  offline.Smtp = true;
  TRecorder mapiSends;
  mapiSends.Mapi = srSent;
  TRecorder mapiCancelled;
  mapiCancelled.Mapi = srCancelled;
  mapiCancelled.Mailto = true;
  TRecorder mailtoStarts;
  mailtoStarts.Mailto = true;
  TRecorder cancelInUpload;
  cancelInUpload.CancelIn = "upload";
  cancelInUpload.Smtp = true;
  cancelInUpload.Mapi = srSent;
  // Copies the upload cancel but moves the cancel to SMTP, which fails. Mapi still answers srSent,
  // to show the mail program is not tried after a cancel.
  TRecorder cancelInSmtp = cancelInUpload;
  cancelInSmtp.CancelIn = "smtp-direct";
  cancelInSmtp.Smtp = false;
  // The upload sends before the cancel is seen, so the result stays srSent.
  TRecorder cancelAfterUpload = cancelInUpload;
  cancelAfterUpload.Upload = srSent;
  const TCase cases[] = {
      {"the upload first", All(), uploads, srSent, "probe upload done1 "},
      {"SMTP after a failed upload, direct mode first", All(), mails, srSent, "probe upload probe smtp-direct done1 "},
      {"the client mode only when the direct mode is off", clientOnly, mails, srSent, "probe smtp-client done1 "},
      {"direct mode without recipients does not fall back on the client mode", serverWithoutRecipients, mails,
       srNotSent, "probe upload done0 mapi mailto fail "},
      {"offline: no network transport", All(), offline, srNotSent, "probe probe done0 mapi mailto fail "},
      {"the shipped settings: MAPI first", ShippedSettings(), mapiSends, srSent, "done0 mapi "},
      {"a cancel in the mail program stops the send", ShippedSettings(), mapiCancelled, srCancelled,
       "done0 mapi "},
      {"the mail link when MAPI did not send", ShippedSettings(), mailtoStarts, srSent, "done0 mapi mailto "},
      {"nothing took it: the failure message", ShippedSettings(), TRecorder{}, srNotSent, "done0 mapi mailto fail "},
      {"hidden: no mail link, no message", hidden, TRecorder{}, srNotSent, "done0 mapi "},
      {"a cancel during the upload: no other transport, no message", All(), cancelInUpload, srCancelled,
       "probe upload done2 "},
      {"a cancel during SMTP: no mail program", All(), cancelInSmtp, srCancelled,
       "probe upload probe smtp-direct done2 "},
      {"a cancel after the report went up changes nothing", All(), cancelAfterUpload, srSent, "probe upload done1 "},
  };
  // Taken by value because Steps() binds the lambdas to a non-const recorder; the calls are then
  // read from that same copy.
  for (TCase c : cases) {
    EXPECT_EQ(SendInOrder(c.On, c.Answers.Steps()), c.Result) << c.Name;
    EXPECT_EQ(c.Answers.Calls, c.Calls) << c.Name;
  }
}

TEST(SendInOrder, ASwitchOnForATransportThisProgramLacksCountsAsThatTransportFailing) {
  TRecorder recorder;
  TTransportSteps steps = recorder.Steps();
  // With every network step missing, the probes still run, the network result is done0, and the
  // mail transports follow.
  steps.Upload = nullptr;
  steps.SmtpDirect = nullptr;
  steps.SmtpClient = nullptr;
  EXPECT_EQ(SendInOrder(All(), steps), srNotSent);
  EXPECT_EQ(recorder.Calls, "probe probe done0 mapi mailto fail ");

  TRecorder mapi;
  mapi.Mapi = srSent;
  // Only the upload is missing: the second probe leads to direct SMTP, which fails, and MAPI then
  // sends.
  steps = mapi.Steps();
  steps.Upload = nullptr;
  EXPECT_EQ(SendInOrder(All(), steps), srSent);
  EXPECT_EQ(mapi.Calls, "probe probe smtp-direct done0 mapi ");
}

}  // namespace
}  // namespace palvetta
