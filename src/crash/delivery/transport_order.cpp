/*
 * Tries the delivery transports in a fixed order, where each later one runs only while the result
 * is still srNotSent: upload, then direct SMTP or the SMTP client, then MAPI, then mailto, and
 * finally the failure message. A missing step function counts as unavailable. The web probe is
 * called again before each network transport that is switched on.
 */
#include "crash/delivery/transport_order.h"

namespace palvetta {

int SendInOrder(const TTransportSwitches& on, const TTransportSteps& steps) {
  const auto online = [&] { return steps.ProbeWeb && steps.ProbeWeb(); };
  const auto cancelled = [&] { return steps.Cancelled && steps.Cancelled(); };
  int result = srNotSent;
  if (on.Upload && online() && steps.Upload) result = steps.Upload();
  if (result == srNotSent && !cancelled()) {
    if (on.SmtpServer) {
      if (on.HasRecipients && online() && steps.SmtpDirect && steps.SmtpDirect()) result = srSent;
    } else if (on.SmtpClient) {
      if (on.HasRecipients && on.HasSmtpServer && online() && steps.SmtpClient && steps.SmtpClient()) result = srSent;
    }
  }
  // A cancelled send stays unsent, and no other transport takes it.
  if (result == srNotSent && cancelled()) result = srCancelled;
  if (steps.NetworkDone) steps.NetworkDone(result);
  // MAPI is not tried after a cancel, because result is then srCancelled.
  if (result == srNotSent && on.Mapi && steps.Mapi) result = steps.Mapi();
  if (result == srCancelled) return result;
  if (result == srNotSent && on.Mailto && !on.Hidden && steps.Mailto && steps.Mailto()) result = srSent;
  if (result == srNotSent && !on.Hidden && steps.FailureMessage) steps.FailureMessage();
  return result;
}

}  // namespace palvetta
