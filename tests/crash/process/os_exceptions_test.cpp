/*
 * Builds exception records by hand and checks two things: the sentence SystemExceptionText makes
 * of each code, and the class OsExceptionClass assigns to it. Addresses print as "$" with sixteen
 * hex digits. The module part appears only when the fault module was found.
 */
#include "crash/process/os_exceptions.h"

#include <gtest/gtest.h>

#include "crash/process/exception_class.h"

namespace palvetta {
namespace {

// Parameters fill ExceptionInformation in order, and NumberParameters counts them.
TExceptionRecord Record(uint32_t code, void* address, std::initializer_list<uintptr_t> parameters) {
  TExceptionRecord record{};
  record.ExceptionCode = code;
  record.ExceptionAddress = address;
  for (uintptr_t parameter : parameters) record.ExceptionInformation[record.NumberParameters++] = parameter;
  return record;
}

TEST(OsExceptions, TextsOfTheCodes) {
  void* at = reinterpret_cast<void*>(uintptr_t{0x140001234});
  // A found module with its name and the fault's offset in it; the default value in outside leaves
  // the module part out of the text.
  const TFaultModule inModule{true, "palvetta.exe", 0x1234};
  const TFaultModule outside{};
  struct TCase {
    TExceptionRecord Record;
    TFaultModule Where;
    const char* Text;
  } cases[] = {
      {Record(kAccessViolationCode, at, {0, 0x10}), inModule,
       "Access violation at address $0000000140001234 in module 'palvetta.exe' (offset $1234). Read of address "
       "$0000000000000010"},
      {Record(kAccessViolationCode, at, {1, 0xdead0000}), inModule,
       "Access violation at address $0000000140001234 in module 'palvetta.exe' (offset $1234). Write of address "
       "$00000000dead0000"},
      {Record(kAccessViolationCode, at, {8, 0x20}), outside,
       "Access violation at address $0000000140001234. Read of address $0000000000000020"},
      {Record(kAccessViolationCode, at, {}), outside, "Access violation at address $0000000140001234."},
      {Record(0xC0000094, at, {}), outside, "Division by zero"},
      {Record(0xC0000093, at, {}), outside, "Floating point underflow"},
      {Record(kStackOverflowCode, at, {}), outside, "Stack overflow"},
      {Record(0xE0001234, at, {}), outside, "External exception $e0001234"},
  };
  // An unknown code such as 0xE0001234 is printed as "External exception" with its code in
  // lower-case hex.
  for (const TCase& c : cases) EXPECT_EQ(SystemExceptionText(c.Record, c.Where), c.Text);
}

TEST(OsExceptions, ClassesAreNamedWithoutNamespaceAndShareTheirAncestor) {
  // The class names carry no namespace, and 0xC0000094 maps to EExternalException even though its
  // text is "Division by zero".
  EXPECT_EQ(ObjectClassNameOf(&OsExceptionClass(kAccessViolationCode)), "EAccessViolation");
  EXPECT_EQ(ObjectClassNameOf(&OsExceptionClass(kStackOverflowCode)), "EStackOverflow");
  EXPECT_EQ(ObjectClassNameOf(&OsExceptionClass(0xC0000094)), "EExternalException");
  // Even 0xE0000001, which has no class of its own, has EExternal as an ancestor, and none of
  // these classes derives from std::runtime_error.
  for (uint32_t code : {kAccessViolationCode, kStackOverflowCode, 0xE0000001u}) {
    EXPECT_TRUE(IsClassOrAncestor(OsExceptionClass(code), "EExternal"));
    EXPECT_FALSE(IsClassOrAncestor(OsExceptionClass(code), "std::runtime_error"));
  }
}

}  // namespace
}  // namespace palvetta
