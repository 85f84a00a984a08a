#pragma once
// Whether the test's Wine prefix keeps palvetta.exe's start-up update check on this
// machine: WinHTTP's default proxy is a port on 127.0.0.1 (the wine_prefix_offline
// fixture of tests/tools). Every test that runs the program asserts it first.

#include <string>

namespace palvetta {

// Why the update check would leave the machine; empty when it stays here.
std::string OfflinePrefixProblem();

}  // namespace palvetta
