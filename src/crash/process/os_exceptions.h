#pragma once
// The exception classes that stand for exceptions of the operating system (an access
// violation, a stack overflow, any other code). No object of them is made when the
// system raises one: the capture has no heap to spare then. Their run-time types name the
// exception, so that filters and reports compare class names ("EAccessViolation",
// ancestors included) as they do for C++ exceptions.
//
// They are declared outside the program's namespace on purpose: their names are shown
// and matched as they stand, without a namespace prefix.

#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>

#include "crash/process/crash_types.h"
#include "crash/process/stackward_exception.h"

class EExternal : public palvetta::TStackwardException {
 public:
  using TStackwardException::TStackwardException;
};
class EAccessViolation : public EExternal {
 public:
  using EExternal::EExternal;
};
class EStackOverflow : public EExternal {
 public:
  using EExternal::EExternal;
};
class EExternalException : public EExternal {
 public:
  using EExternal::EExternal;
};

namespace palvetta {

inline constexpr uint32_t kAccessViolationCode = 0xC0000005;
inline constexpr uint32_t kStackOverflowCode = 0xC00000FD;
inline constexpr uint32_t kThreadNamingCode = 0x406D1388;
// GCC's code for a C++ exception that no handler caught.
inline constexpr uint32_t kGccCxxExceptionCode = 0x20474343;

// The class standing for an exception code of the system.
const std::type_info& OsExceptionClass(uint32_t code) noexcept;

// Where a faulting address lies, as far as the caller could find out.
struct TFaultModule {
  bool InModule = false;       // the address is in a committed region of a loaded module
  std::string_view FileName;   // the module's file name without folder
  uint64_t Offset = 0;         // the address's offset from the module's base
};

// The message of a system exception: the fixed text of its code, "External exception "
// and the code in hexadecimal for others; an access violation names the module, the
// offset, whether it read or wrote, and the address accessed. Allocates: not for the
// faulting thread.
std::string SystemExceptionText(const TExceptionRecord& record, const TFaultModule& where);

}  // namespace palvetta
