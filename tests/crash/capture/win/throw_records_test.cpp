#include "crash/capture/win/throw_records.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "crash/capture/win/current_exception.h"

namespace palvetta {
namespace {

// The function a record's context must point into.
DWORD64 FunctionStart(uint64_t address) {
  DWORD64 imageBase = 0;
  const PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(address, &imageBase, nullptr);
  return function ? imageBase + function->BeginAddress : 0;
}

__attribute__((noinline)) void ThrowRuntimeError() { throw std::runtime_error("noted"); }

// A frame of its own between the test and the thrower, whose return address the prepared
// stack must hold.
__attribute__((noinline)) void CallerMark() {
  ThrowRuntimeError();
  asm volatile("");
}

class ThrowRecords : public ::testing::Test {
 protected:
  void SetUp() override { SetThrowRecording(true); }
  void TearDown() override { SetThrowRecording(false); }
};

TEST_F(ThrowRecords, NoteTypeThrowerAndStackUntilTheObjectIsFreed) {
  const void* object = nullptr;
  try {
    CallerMark();
  } catch (const std::runtime_error&) {
    object = CurrentExceptionObject();
    const TThrowRecord* record = FindThrowRecord(object);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(*record->Type, typeid(std::runtime_error));
    EXPECT_EQ(record->ThreadId, GetCurrentThreadId());
    ASSERT_TRUE(record->HasContext);
    EXPECT_EQ(FunctionStart(record->Context.Rip), reinterpret_cast<DWORD64>(&ThrowRuntimeError));
    // The prepared stack holds the return into this test.
    const DWORD64 callerMark = FunctionStart(reinterpret_cast<uint64_t>(&CallerMark));
    bool returnsHere = false;
    for (size_t i = 0; i < record->PreparedCount; ++i) {
      returnsHere = returnsHere || FunctionStart(record->Prepared[i].Address) == callerMark;
    }
    EXPECT_TRUE(returnsHere);
  }
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(FindThrowRecord(object), nullptr);
}

TEST_F(ThrowRecords, FreedEntriesServeLaterThrows) {
  for (int i = 0; i < 500; ++i) {
    try {
      throw std::to_string(i);
    } catch (const std::string&) {
      ASSERT_NE(FindThrowRecord(CurrentExceptionObject()), nullptr) << i;
    }
  }
}

TEST_F(ThrowRecords, NothingIsNotedWhileRecordingIsOff) {
  SetThrowRecording(false);
  try {
    ThrowRuntimeError();
  } catch (const std::exception&) {
    EXPECT_EQ(FindThrowRecord(CurrentExceptionObject()), nullptr);
  }
}

TEST(CurrentException, NoneOutsideACatch) { EXPECT_EQ(CurrentExceptionObject(), nullptr); }

}  // namespace
}  // namespace palvetta
