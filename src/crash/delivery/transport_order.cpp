#include "crash/delivery/transport_order.h"

namespace palvetta {

int SendInOrder(const TTransportSwitches& on, const TTransportSteps& steps) {
  const auto online = [&] { return steps.ProbeWeb && steps.ProbeWeb(); };
  int result = srNotSent;
  if (on.Upload && online() && steps.Upload) result = steps.Upload();
  if (result == srNotSent) {
    if (on.SmtpServer) {
      if (on.HasRecipients && online() && steps.SmtpDirect && steps.SmtpDirect()) result = srSent;
    } else if (on.SmtpClient) {
      if (on.HasRecipients && on.HasSmtpServer && online() && steps.SmtpClient && steps.SmtpClient()) result = srSent;
    }
  }
  if (steps.NetworkDone) steps.NetworkDone(result);
  if (result == srNotSent && on.Mapi && steps.Mapi) result = steps.Mapi();
  if (result == srCancelled) return result;
  if (result == srNotSent && on.Mailto && !on.Hidden && steps.Mailto && steps.Mailto()) result = srSent;
  if (result == srNotSent && !on.Hidden && steps.FailureMessage) steps.FailureMessage();
  return result;
}

}  // namespace palvetta
