// The trace answer in the requester's mapping: cut to the size asked for, and never past
// the mapping's end, whatever size the requester claims.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/win/kernel_handles.h"
#include "crash/capture/win/trace_answer.h"

namespace palvetta {
namespace {

// A page: the smallest mapping the system keeps, so its size is exact on every system.
constexpr uint32_t kMappingSize = 4096;

// Each case writes into a fresh page-sized mapping, then checks that the page holds the text's
// first answerLength bytes followed by zeros to the page's end. The size counts the closing zero,
// so text 5000 with size 100 leaves 99 letters, and size 1 leaves only the zero. Any size at or
// past the page, up to INT32_MAX, is cut to the page, so at most kMappingSize - 1 letters fit
// before the zero in its last byte.
TEST(TraceAnswer, IsCutToTheSizeAndToTheMapping) {
  struct Case {
    const char* name;
    size_t textLength;
    int32_t size;
    size_t answerLength;  // bytes of text before the zero
  };
  const Case cases[] = {
      {"a short text", 5, 100, 5},
      {"a text one shorter than the size", 99, 100, 99},
      {"a text as long as the size", 100, 100, 99},
      {"a long text, size 100", 5000, 100, 99},
      {"size 1: the zero alone", 5000, 1, 0},
      {"a size far beyond the mapping", 10000, 1 << 24, kMappingSize - 1},
      {"the largest size", 10000, INT32_MAX, kMappingSize - 1},
      {"a size one beyond the mapping", 10000, kMappingSize + 1, kMappingSize - 1},
      {"a size as large as the mapping", 10000, kMappingSize, kMappingSize - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new mapping for each case, backed by the paging file, starts zeroed, so any nonzero byte
    // past the answer was written by this case.
    const TScopedKernelHandle mapping(
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappingSize, nullptr));
    ASSERT_TRUE(mapping);
    std::string text(c.textLength, '\0');
    // The letters a to z repeat, so the text holds no zero of its own and the first zero in the
    // view marks where the answer ends.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    ASSERT_TRUE(WriteAnswerToMapping(mapping.Get(), text, c.size));
    const TScopedMappedView view(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0));
    ASSERT_TRUE(view);
    // The whole page is read. Had no zero been written, find gives npos and the comparison takes
    // all kMappingSize bytes, which matches no expected answer.
    const std::string bytes(static_cast<const char*>(view.Get()), kMappingSize);
    EXPECT_EQ(bytes.substr(0, bytes.find('\0')), text.substr(0, c.answerLength));
    EXPECT_TRUE(std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(c.answerLength, kMappingSize)),
                            bytes.end(), [](char byte) { return byte == '\0'; }))
        << "written past the answer's zero";
  }
}

// Sizes 0, -1 and INT32_MIN are each refused, and the page's first byte is still zero afterwards,
// so none of them wrote anything.
TEST(TraceAnswer, ASizeBelowOneWritesNothing) {
  const TScopedKernelHandle mapping(
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappingSize, nullptr));
  ASSERT_TRUE(mapping);
  for (const int32_t size : {0, -1, INT32_MIN}) {
    EXPECT_FALSE(WriteAnswerToMapping(mapping.Get(), "report", size)) << size;
  }
  const TScopedMappedView view(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, 0));
  ASSERT_TRUE(view);
  EXPECT_EQ(static_cast<const char*>(view.Get())[0], '\0');
}

TEST(TraceAnswer, AReadOnlyMappingIsNotWritten) {
  const TScopedKernelHandle mapping(
      CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READONLY, 0, kMappingSize, nullptr));
  ASSERT_TRUE(mapping);
  EXPECT_FALSE(WriteAnswerToMapping(mapping.Get(), "report", 100));
}

// The requester's mapping is found by name: the global one first, else the session's own.
TEST(TraceAnswer, GoesToTheGlobalMappingBeforeTheLocalOne) {
  const auto makeMapping = [](const wchar_t* name) {
    return TScopedKernelHandle(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMappingSize, name));
  };
  const auto answerIn = [](HANDLE mapping) {
    const TScopedMappedView view(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    // Reads up to the first zero, which the writer must have put there. A failed view yields a
    // text that no answer equals.
    return view ? std::string(static_cast<const char*>(view.Get())) : std::string("(no view)");
  };
  // Neither name exists yet, so there is nothing to write to.
  EXPECT_FALSE(WriteTraceAnswer("report", 100)) << "no mapping: no answer";
  {
    const TScopedKernelHandle local = makeMapping(L"swTraceProcessMap");
    ASSERT_TRUE(local);
    EXPECT_TRUE(WriteTraceAnswer("local report", 100));
    EXPECT_EQ(answerIn(local.Get()), "local report");

    // With both names present the answer goes to the global one only. The local mapping keeps its
    // earlier text.
    const TScopedKernelHandle global = makeMapping(L"Global\\swTraceProcessMap");
    ASSERT_TRUE(global);
    EXPECT_TRUE(WriteTraceAnswer("global report", 100));
    EXPECT_EQ(answerIn(global.Get()), "global report");
    EXPECT_EQ(answerIn(local.Get()), "local report") << "the local mapping was written though a global one exists";
  }
}

}  // namespace
}  // namespace palvetta
