#pragma once
// Whether a send may try the network transports.

namespace palvetta {

// The program assumes it is online and lets the transports find out for themselves: a
// probe would have to reach a host outside, and nothing in the program turns this off.
inline constexpr bool kAssumeOnline = true;

// True while the program assumes it is online; interactive is whether the probe may ask
// the user to dial up, which only a probe of a host outside would do.
constexpr bool ProbeWebConnection(bool /*interactive*/) { return kAssumeOnline; }

}  // namespace palvetta
