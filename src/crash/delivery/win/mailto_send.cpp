/*
 * Launches the program registered for mailto links. It reads the open command of the mailto class
 * from the registry, expands its environment variables, has MailtoCommand put the link into the
 * command, and starts the process without waiting for it.
 */
#include <string>

#include "crash/delivery/mailto_command.h"
#include "crash/delivery/win/mapi_mail.h"
#include "crash/process/win/registry_text.h"

namespace palvetta {

bool SendViaMailto(const std::u16string& recipients, const std::u16string& subject, const std::u16string& body) {
  const std::u16string registered = RegistryReadStr(HKEY_CLASSES_ROOT, u"mailto\\shell\\open\\command", u"");
  wchar_t expanded[MAX_PATH] = {};
  const std::wstring wideRegistered(registered.begin(), registered.end());
  const DWORD length = ExpandEnvironmentStringsW(wideRegistered.c_str(), expanded, MAX_PATH);
  // Zero means the expansion failed, more than MAX_PATH means it did not fit the buffer, and an
  // empty command leaves nothing to start.
  if (length == 0 || length > MAX_PATH || expanded[0] == L'\0') return false;

  const std::u16string command =
      MailtoCommand(reinterpret_cast<const char16_t*>(expanded), recipients, subject, body);
  // CreateProcessW may write into the command line, so it gets a modifiable copy.
  std::wstring commandLine(command.begin(), command.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  // Only the start is reported: both handles are closed at once and the mail program runs on its
  // own.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace palvetta
