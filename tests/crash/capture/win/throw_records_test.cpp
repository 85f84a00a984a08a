#include "crash/capture/win/throw_records.h"

#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "crash/capture/win/current_exception.h"
#include "crash/disasm/win/safe_memory.h"
#include "crash/process/os_exceptions.h"
#include "crash/stack/win/stack_walk.h"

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
    for (const TPreparedEntry& entry : PrepareThrowStack(*record)) {
      returnsHere = returnsHere || FunctionStart(entry.Address) == callerMark;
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

using TEntries = std::vector<std::pair<uint64_t, bool>>;

// The prepared stack a throw's record stands for, made while the thrower's frames are still
// there: the run time raises the throw as a system exception, whose vectored handlers run
// below the thrower before anything unwinds. Read live, as the throw itself once did.
TEntries gPreparedLive;

LONG CALLBACK PrepareLiveAtTheRaise(EXCEPTION_POINTERS* pointers) {
  if (pointers->ExceptionRecord->ExceptionCode != kGccCxxExceptionCode) return EXCEPTION_CONTINUE_SEARCH;
  const TThrowRecord* record = FindThrowRecord(ThrownObjectOfRecord(*pointers->ExceptionRecord));
  if (!record || !record->HasContext) return EXCEPTION_CONTINUE_SEARCH;
  const uint64_t low = record->Context.Rsp;
  TPreparedEntry entries[kThrowStackEntries];
  const size_t count = PrepareStack(TSafeReader(), TImageCodeRanges(), record->Context.Rbp, low,
                                    low + record->StackBytes, 0, false, entries);
  for (size_t i = 0; i < count; ++i) gPreparedLive.emplace_back(entries[i].Address, entries[i].FrameSlot);
  return EXCEPTION_CONTINUE_SEARCH;
}

// Levels of calls, each returning into the one above; the return addresses outermost first.
std::vector<uint64_t> gLevelReturns;
volatile int gSink = 0;

__attribute__((noinline)) void ThrowFromLevel(int level) {
  gLevelReturns.push_back(reinterpret_cast<uint64_t>(__builtin_extract_return_addr(__builtin_return_address(0))));
  volatile char local[48];
  local[0] = static_cast<char>(level);
  if (level > 0) {
    ThrowFromLevel(level - 1);
    gSink = gSink + local[0];  // no tail call
    return;
  }
  throw std::out_of_range("deep");
}

TEST_F(ThrowRecords, TheStackPreparedWhenAskedIsTheOneTheThrowFound) {
  gPreparedLive.clear();
  gLevelReturns.clear();
  const PVOID handler = AddVectoredExceptionHandler(1, PrepareLiveAtTheRaise);
  ASSERT_NE(handler, nullptr);
  TEntries deferred;
  try {
    ThrowFromLevel(4);
  } catch (const std::out_of_range&) {
    const TThrowRecord* record = FindThrowRecord(CurrentExceptionObject());
    ASSERT_NE(record, nullptr);
    for (const TPreparedEntry& entry : PrepareThrowStack(*record)) deferred.emplace_back(entry.Address, entry.FrameSlot);
    // A second ask gives the same, from the record.
    const std::span<const TPreparedEntry> again = PrepareThrowStack(*record);
    EXPECT_EQ(again.size(), deferred.size());
  }
  RemoveVectoredExceptionHandler(handler);
  ASSERT_FALSE(gPreparedLive.empty());
  EXPECT_EQ(deferred, gPreparedLive);
  // Every level's return address is there, the innermost last among them.
  size_t next = 0;
  for (const auto& [address, frameSlot] : deferred) {
    if (next < gLevelReturns.size() && address == gLevelReturns[next]) ++next;
  }
  EXPECT_EQ(next, gLevelReturns.size());
}

TEST_F(ThrowRecords, AThrowWhileAnotherIsHandledNotesThatOneWithItsMessage) {
  try {
    ThrowRuntimeError();
  } catch (const std::runtime_error&) {
    const void* first = CurrentExceptionObject();
    try {
      throw std::logic_error("second");
    } catch (const std::logic_error&) {
      const TThrowRecord* record = FindThrowRecord(CurrentExceptionObject());
      ASSERT_NE(record, nullptr);
      ASSERT_NE(record->Inner, nullptr);
      EXPECT_EQ(record->Inner, FindThrowRecord(first));
      EXPECT_EQ(*record->Inner->Type, typeid(std::runtime_error));
      EXPECT_TRUE(record->Inner->HasWhat);
      EXPECT_STREQ(record->Inner->Message, "noted");
      EXPECT_EQ(record->Inner->Inner, nullptr);
    }
  }
}

TEST_F(ThrowRecords, ANestedExceptionNotesTheOneItHolds) {
  struct TNested : std::nested_exception {};
  std::exception_ptr held;
  const void* heldObject = nullptr;
  std::optional<TNested> holder;
  try {
    ThrowRuntimeError();
  } catch (...) {
    held = std::current_exception();
    heldObject = CurrentExceptionObject();
    holder.emplace();  // it nests the exception being handled
  }
  try {
    // Thrown outside any catch: only what it nests makes its inner exception.
    throw *holder;
  } catch (const std::nested_exception&) {
    const TThrowRecord* record = FindThrowRecord(CurrentExceptionObject());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Inner, FindThrowRecord(heldObject));
    ASSERT_NE(record->Inner, nullptr);
    EXPECT_STREQ(record->Inner->Message, "noted");
  }
}

TEST_F(ThrowRecords, AnInnerRecordOutlivesItsObjectAsLongAsTheOuterOne) {
  std::exception_ptr outer;
  const void* firstObject = nullptr;
  try {
    ThrowRuntimeError();
  } catch (const std::runtime_error&) {
    firstObject = CurrentExceptionObject();
    try {
      throw std::logic_error("second");
    } catch (...) {
      outer = std::current_exception();
    }
  }
  // The first object is gone; its record is no longer found by it, but stays the outer's.
  EXPECT_EQ(FindThrowRecord(firstObject), nullptr);
  try {
    std::rethrow_exception(outer);
  } catch (const std::logic_error&) {
    const TThrowRecord* record = FindThrowRecord(CurrentExceptionObject());
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->Inner, nullptr);
    EXPECT_EQ(*record->Inner->Type, typeid(std::runtime_error));
    EXPECT_STREQ(record->Inner->Message, "noted");
  }
  outer = nullptr;
  // Both records are free again: many more such pairs find room.
  for (int i = 0; i < 200; ++i) {
    try {
      throw i;
    } catch (int) {
      try {
        throw std::to_string(i);
      } catch (const std::string&) {
        const TThrowRecord* record = FindThrowRecord(CurrentExceptionObject());
        ASSERT_NE(record, nullptr) << i;
        ASSERT_NE(record->Inner, nullptr) << i;
      }
    }
  }
}

TEST(CurrentException, NoneOutsideACatch) { EXPECT_EQ(CurrentExceptionObject(), nullptr); }

}  // namespace
}  // namespace palvetta
