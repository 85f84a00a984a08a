// A Simple MAPI provider for tests: instead of mailing, it writes down what it was handed
// into the file named by PALVETTA_MAPI_RECORD (one line per fact, see recorded_mail.h),
// copies each attachment's bytes beside it as RECORD.0, RECORD.1, ..., and answers the
// number in PALVETTA_MAPI_ANSWER (0, success, when unset); "fault" makes it fault the way a
// broken mail program would. PALVETTA_MAPI_DELAY_MS makes it take that long first, as a
// user writing in the mail program's window would.
#include <windows.h>

#include <mapi.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Environment(const char* name) {
  char value[1024] = {};
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
  return length > 0 && length < sizeof(value) ? std::string(value, length) : std::string();
}

// One line per value, whatever it holds.
std::string Escaped(const char* text) {
  std::string escaped;
  for (const char* c = text == nullptr ? "" : text; *c != '\0'; ++c) {
    if (*c == '\\') escaped += "\\\\";
    else if (*c == '\r') escaped += "\\r";
    else if (*c == '\n') escaped += "\\n";
    else if (*c == '\t') escaped += "\\t";
    else escaped += *c;
  }
  return escaped;
}

bool ParentTopmost(ULONG_PTR parent) {
  const HWND window = reinterpret_cast<HWND>(parent);
  return window != nullptr && (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

}  // namespace

extern "C" __declspec(dllexport) ULONG WINAPI MAPISendMail(LHANDLE session, ULONG_PTR parent, lpMapiMessage message,
                                                           FLAGS flags, ULONG reserved) {
  if (const std::string delay = Environment("PALVETTA_MAPI_DELAY_MS"); !delay.empty()) Sleep(std::atoi(delay.c_str()));
  const std::string record = Environment("PALVETTA_MAPI_RECORD");
  if (!record.empty() && message != nullptr) {
    std::ofstream out(record, std::ios::binary);
    out << "session\t" << session << "\n";
    out << "reserved\t" << reserved << "\n";
    out << "flags\t" << flags << "\n";
    out << "parent\t" << parent << "\n";
    out << "parent-topmost\t" << ParentTopmost(parent) << "\n";
    out << "main-thread\t" << Environment("PALVETTA_MAIN_THREAD") << "\n";
    out << "subject\t" << Escaped(message->lpszSubject) << "\n";
    out << "body\t" << Escaped(message->lpszNoteText) << "\n";
    out << "message-flags\t" << message->flFlags << "\n";
    out << "originator\t" << (message->lpOriginator != nullptr) << "\n";
    for (ULONG i = 0; i < message->nRecipCount; ++i) {
      const MapiRecipDesc& r = message->lpRecips[i];
      out << "recipient\t" << r.ulRecipClass << "\t" << Escaped(r.lpszName) << "\t" << Escaped(r.lpszAddress) << "\t"
          << r.ulEIDSize << "\n";
    }
    for (ULONG i = 0; i < message->nFileCount; ++i) {
      const MapiFileDesc& f = message->lpFiles[i];
      out << "attachment\t" << f.flFlags << "\t" << static_cast<long>(static_cast<LONG>(f.nPosition)) << "\t"
          << Escaped(f.lpszPathName) << "\t" << Escaped(f.lpszFileName) << "\n";
      // The bytes as the mail program would read them, through the 8-bit path it got.
      std::ifstream in(f.lpszPathName == nullptr ? "" : f.lpszPathName, std::ios::binary);
      std::ofstream copy(record + "." + std::to_string(i), std::ios::binary);
      if (in) copy << in.rdbuf();
    }
  }
  const std::string answer = Environment("PALVETTA_MAPI_ANSWER");
  if (answer == "fault") *static_cast<volatile int*>(nullptr) = 1;
  return answer.empty() ? SUCCESS_SUCCESS : static_cast<ULONG>(std::strtoul(answer.c_str(), nullptr, 10));
}
