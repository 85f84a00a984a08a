/*
 * Holds the process-wide pair of mail transports behind a mutex: Simple MAPI and the mailto link
 * by default, or whatever SetMailProgram installed later. GetMailProgram hands out a copy, so a
 * send keeps the transports it started with even if they are replaced meanwhile.
 */
#include "crash/delivery/win/mail_program.h"

#include <mutex>

#include "crash/delivery/win/mapi_mail.h"

namespace palvetta {
namespace {

std::mutex gMailProgramLock;

TMailProgram SystemMailProgram() {
  TMailProgram program;
  program.Mapi = [](const std::u16string& recipients, const std::u16string& subject, const std::u16string& body,
                    bool hidden, HWND parent, const std::vector<std::u16string>& sendAsNames,
                    const std::vector<std::u16string>& files) {
    // The MAPI result enum is passed on as its integer value (NotSent 0, Sent 1, Cancelled 2).
    return static_cast<int>(SendViaMapi(recipients, subject, body, hidden, parent, sendAsNames, files));
  };
  program.Mailto = &SendViaMailto;
  return program;
}

TMailProgram& InstalledMailProgram() {
  // Built on first use, which happens inside the lock, so the default is set up once.
  static TMailProgram program = SystemMailProgram();
  return program;
}

}  // namespace

TMailProgram GetMailProgram() {
  std::lock_guard lock(gMailProgramLock);
  return InstalledMailProgram();
}

void SetMailProgram(const TMailProgram& program) {
  std::lock_guard lock(gMailProgramLock);
  InstalledMailProgram() = program;
}

}  // namespace palvetta
