#include "crash/delivery/win/mail_program.h"

#include <mutex>

namespace palvetta {
namespace {

std::mutex gLock;

TMailProgram& Installed() {
  static TMailProgram program;
  return program;
}

}  // namespace

TMailProgram GetMailProgram() {
  std::lock_guard lock(gLock);
  return Installed();
}

void SetMailProgram(const TMailProgram& program) {
  std::lock_guard lock(gLock);
  Installed() = program;
}

}  // namespace palvetta
