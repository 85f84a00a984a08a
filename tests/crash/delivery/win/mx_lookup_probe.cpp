// Looks up the mail exchangers of each address given, through the DNS servers given, and
// prints one line per address: "address|exchanger exchanger ...|milliseconds".
// mx_lookup_probe PORT REPLY_WAIT_MS SERVERS ROOT_SERVERS ADDRESS...
// SERVERS and ROOT_SERVERS are lists separated by ",", "-" for none. The environment's
// LOOKUP_DEADLINE_MS, when set, is the end of each lookup.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "crash/delivery/win/mx_lookup.h"
#include "crash/delivery/win/request_deadline.h"

namespace {

std::vector<std::string> List(const std::string& text) {
  std::vector<std::string> items;
  if (text == "-") return items;
  for (size_t start = 0;;) {
    const size_t comma = text.find(',', start);
    items.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fputs("usage: mx_lookup_probe PORT REPLY_WAIT_MS SERVERS ROOT_SERVERS ADDRESS...\n", stderr);
    return 2;
  }
  if (const char* deadline = std::getenv("LOOKUP_DEADLINE_MS")) {
    palvetta::SetRequestDeadline(static_cast<DWORD>(std::atoi(deadline)));
  }
  palvetta::TDnsNetwork network;
  network.Port = static_cast<uint16_t>(std::atoi(argv[1]));
  network.ReplyWaitMs = static_cast<uint32_t>(std::atoi(argv[2]));
  network.Servers = List(argv[3]);
  network.RootServers = List(argv[4]);
  const palvetta::TScopedDnsNetwork loopback(network);
  for (int i = 5; i < argc; ++i) {
    const ULONGLONG start = GetTickCount64();
    const std::vector<std::string> exchangers = palvetta::LookupMailExchangers(argv[i]);
    std::string line = std::string(argv[i]) + "|";
    for (size_t k = 0; k < exchangers.size(); ++k) line += (k > 0 ? " " : "") + exchangers[k];
    std::printf("%s|%llu\n", line.c_str(), GetTickCount64() - start);
    std::fflush(stdout);
  }
  return 0;
}
