#pragma once
// Whether a TLS server may be trusted: its certificate chains to a trusted root by the
// system's chain engine and names the host, by the system's SSL policy. Schannel is told
// to leave this to us, since not every Schannel checks it (Wine's checks nothing).

#include <string>

#include "crash/delivery/win/tls_library.h"

namespace palvetta {

bool ServerCertificateTrusted(const TTlsFunctions& tls, CtxtHandle& context, const std::u16string& host);

}  // namespace palvetta
