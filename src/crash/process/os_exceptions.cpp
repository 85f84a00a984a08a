/*
 * Gives each system exception code the class that stands for it and builds its message. The
 * message comes from a table of fixed texts, from a hexadecimal fallback for unlisted codes, or,
 * for an access violation, from the record's parameters and the faulting module the caller found.
 */
#include "crash/process/os_exceptions.h"

#include "base/hex_digits.h"

namespace palvetta {
namespace {

// Addresses are always printed with 16 digits, unlike the module offset, which is printed with 0.
std::string Address(uint64_t value) { return "$" + HexDigits(value, 16); }

struct TCodeText {
  uint32_t Code;
  const char* Text;
};

// Several codes share one text, and the loop takes the first match. A code not listed here gets
// "External exception $" and its code.
constexpr TCodeText kCodeTexts[] = {
    {0xC000008C, "Range check error"},
    {0xC000008D, "Floating point underflow"},
    {0xC0000093, "Floating point underflow"},
    {0xC000008E, "Floating point division by zero"},
    {0xC000008F, "Invalid floating point operation"},
    {0xC0000090, "Invalid floating point operation"},
    {0xC0000092, "Invalid floating point operation"},
    {0xC0000091, "Floating point overflow"},
    {0xC0000094, "Division by zero"},
    {0xC0000095, "Integer overflow"},
    {0xC0000096, "Privileged instruction"},
    {kStackOverflowCode, "Stack overflow"},
    {0xC000013A, "Control-C hit"},
};

std::string AccessViolationText(const TExceptionRecord& record, const TFaultModule& where) {
  const uint64_t faultAt = reinterpret_cast<uintptr_t>(record.ExceptionAddress);
  // With fewer than two parameters, neither the access kind nor the accessed address is known, so
  // the text leaves both out.
  const bool hasAccess = record.NumberParameters >= 2;
  // The first parameter: 0 read, 1 write, 8 execution (reported as a read, as the
  // system's own texts do).
  const char* kind = hasAccess && record.ExceptionInformation[0] == 1 ? "Write" : "Read";
  // For a write inside a module this gives "Access violation at address $… in module 'x.dll'
  // (offset $…). Write of address $…"; outside a module the module part is missing.
  std::string text = "Access violation at address " + Address(faultAt);
  if (where.InModule) {
    text += " in module '" + std::string(where.FileName) + "' (offset $" + HexDigits(where.Offset, 0) + ")";
  }
  text += ".";
  if (hasAccess) text += std::string(" ") + kind + " of address " + Address(record.ExceptionInformation[1]);
  return text;
}

}  // namespace

// Access violations and stack overflows have their own classes; every other code, known to the
// text table or not, maps to EExternalException.
const std::type_info& OsExceptionClass(uint32_t code) noexcept {
  switch (code) {
    case kAccessViolationCode:
      return typeid(EAccessViolation);
    case kStackOverflowCode:
      return typeid(EStackOverflow);
    default:
      return typeid(EExternalException);
  }
}

std::string SystemExceptionText(const TExceptionRecord& record, const TFaultModule& where) {
  // Checked before the table because its text depends on the record's parameters and on the
  // module, not on the code alone.
  if (record.ExceptionCode == kAccessViolationCode) return AccessViolationText(record, where);
  for (const TCodeText& entry : kCodeTexts) {
    if (entry.Code == record.ExceptionCode) return entry.Text;
  }
  return "External exception $" + HexDigits(record.ExceptionCode, 8);
}

}  // namespace palvetta
