/*
 * Exercises the crash reporter's platform-neutral text and record helpers with table-driven cases.
 * It covers cutting and expanding paths against an executable's folder, naming temp folders and
 * parsing their owner ids, and formatting thread captions. It also reads thread ids and process
 * records out of a byte list that TRecordList builds in the system's chained layout, and checks
 * when AutoActionDue fires against a fixed current time. TRecordList needs every AddProcess call
 * before Finish, because Finish stores absolute pointers into its buffer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "crash/process/auto_action.h"
#include "crash/process/path_names.h"
#include "crash/process/process_records.h"
#include "crash/process/stackward_exception.h"
#include "crash/process/temp_folder_names.h"
#include "crash/process/thread_caption.h"
#include "crash/process/thread_list.h"
#include "support/ascii_text.h"

namespace palvetta {
namespace {

// Widens each byte to one char16_t unit, so only ASCII converts faithfully; every case string here
// is ASCII.
std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

TEST(ProcessText, PathWithoutExtCutsOnlyTheFileNamesExtension) {
  struct Case {
    const char* path;
    const char* expected;
  };
  // Only a dot after the last backslash counts, and only the last such dot is cut: app.tar.gz
  // keeps .tar, my.dir keeps its dot, and an empty path stays empty.
  const Case cases[] = {
      {"C:\\dir\\app.exe", "C:\\dir\\app"},
      {"C:\\my.dir\\app", "C:\\my.dir\\app"},  // a dot in a folder name stays
      {"C:\\dir\\app.tar.gz", "C:\\dir\\app.tar"},
      {"app", "app"},
      {"", ""},
  };
  // Narrow turns the result back for comparison, and the streamed path names the case that failed.
  for (const auto& c : cases) EXPECT_EQ(Narrow(PathWithoutExt(Widen(c.path))), c.expected) << c.path;
}

TEST(ProcessText, ExpandToExeFolder) {
  struct Case {
    const char* exe;
    const char* path;
    const char* expected;
  };
  // A relative path is joined to the exe's folder before . and .. are folded, and .. never climbs
  // past the drive root (three levels up from C:\Apps\Tool ends at C:\). A leading backslash keeps
  // only the exe's drive or UNC share, a full drive or UNC path ignores the exe, and a trailing
  // backslash is kept.
  const Case cases[] = {
      {"C:\\Apps\\Tool\\tool.exe", "report.txt", "C:\\Apps\\Tool\\report.txt"},
      {"C:\\Apps\\Tool\\tool.exe", "..\\report.txt", "C:\\Apps\\report.txt"},
      {"C:\\Apps\\Tool\\tool.exe", "..\\..\\..\\report.txt", "C:\\report.txt"},
      {"C:\\Apps\\Tool\\tool.exe", "\\Logs\\report.txt", "C:\\Logs\\report.txt"},
      {"C:\\Apps\\Tool\\tool.exe", "D:\\x\\.\\y\\..\\z.txt", "D:\\x\\z.txt"},
      {"C:\\Apps\\Tool\\tool.exe", "sub\\.\\.\\a\\b\\..\\..\\c", "C:\\Apps\\Tool\\sub\\c"},
      {"\\\\srv\\share\\Tool\\tool.exe", "\\Logs\\r.txt", "\\\\srv\\share\\Logs\\r.txt"},
      {"\\\\srv\\share\\Tool\\tool.exe", "..\\r.txt", "\\\\srv\\share\\r.txt"},
      {"C:\\Apps\\Tool\\tool.exe", "\\\\srv\\share\\r.txt", "\\\\srv\\share\\r.txt"},
      {"C:\\Apps\\Tool\\tool.exe", "ab", "C:\\Apps\\Tool\\ab"},
      {"C:\\Apps\\Tool\\tool.exe", "C:\\Dir\\", "C:\\Dir\\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(ExpandToExeFolder(Widen(c.path), Widen(c.exe))), c.expected) << c.path;
  }
}

// Only a folder named exactly for a process of this program may be swept as its.
TEST(ProcessText, ReportTempFolderNamesAndOwners) {
  // The owner id follows the stem and the Stackward$ marker in lowercase hex, with no padding:
  // 0x1a2b gives $1a2b.
  EXPECT_EQ(ReportTempFolderLeaf(u"palvetta", 0x1a2b), u"palvetta.Stackward$1a2b");
  // The largest 32-bit id survives the round trip at eight hex digits.
  EXPECT_EQ(ReportTempFolderOwner(ReportTempFolderLeaf(u"palvetta", 0xffffffff), u"palvetta"), 0xffffffffu);
  EXPECT_EQ(ReportTempFolderOwner(u"palvetta.Stackward$0", u"palvetta"), 0u);
  // Rejected: no id, uppercase hex, a non-hex digit, a ninth digit past 32 bits, another stem, a
  // missing $, a stem that only starts with the program's name, and a bare stem.
  for (const char16_t* leaf : {u"palvetta.Stackward$", u"palvetta.Stackward$1A2B", u"palvetta.Stackward$12x",
                               u"palvetta.Stackward$100000000", u"other.Stackward$12", u"palvetta.Stackward12",
                               u"palvetta2.Stackward$12", u"palvetta"}) {
    EXPECT_EQ(ReportTempFolderOwner(leaf, u"palvetta"), std::nullopt) << Narrow(leaf);
  }
  // An empty stem finds no owner even with a well-formed id.
  EXPECT_EQ(ReportTempFolderOwner(u".Stackward$12", u""), std::nullopt);
}

TEST(ProcessText, ThreadCaptions) {
  struct Case {
    const char16_t* name;
    const char16_t* className;
    bool raw;
    const char* expected;
  };
  // A name wins over a class name, and an empty name falls back to "thread $id" with the class in
  // parentheses. A "-" name and the reporter's service thread names give an empty caption unless
  // raw is set; a raw "-" reads as unnamed.
  const Case cases[] = {
      {u"Worker", u"", false, "Worker ($1a2b)"},
      {u"Worker", u"TPool", false, "Worker ($1a2b)"},
      {u"", u"", false, "thread $1a2b"},
      {u"", u"TPool", false, "thread $1a2b (TPool)"},
      {u"-", u"TPool", true, "thread $1a2b (TPool)"},
      {u"-", u"", false, ""},
      {u"Stackward - HandleExceptionThread", u"", false, ""},
      {u"Stackward - HandleExceptionThread", u"", true, "Stackward - HandleExceptionThread ($1a2b)"},
      {u"Stackward - AntiFreezeThread", u"", false, ""},
      {u"Stackward - TraceProcessThread", u"", false, ""},
      {u"Stackward - StackOverflowRelay", u"", false, ""},
      {u"Stackward - ScreenShotThread", u"", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Narrow(ThreadCaptionText(0x1a2b, c.name, c.className, c.raw)), c.expected) << Narrow(c.name);
  }
  // A trace request's report shows these two, but never the thread that makes it.
  EXPECT_TRUE(IsReporterServiceThreadName(u"Stackward - HandleExceptionThread"));
  EXPECT_TRUE(IsReporterServiceThreadName(u"Stackward - AntiFreezeThread"));
  // Unlike the two names above, kTraceThreadName is not a service name, and neither is a lone "-".
  EXPECT_FALSE(IsReporterServiceThreadName(kTraceThreadName));
  EXPECT_FALSE(IsReporterServiceThreadName(u"-"));
}

// A record list as the system lays it out: process records, each followed by its threads,
// the image names behind the last record (pointed to from their records).
class TRecordList {
 public:
  // Appends one process record followed by zeroed room for its threads. It first patches the
  // previous record's leading 32-bit field with the distance to the new record, so the records
  // chain; the last record keeps zero there. Name and session default to empty and zero.
  void AddProcess(uint64_t processId, const std::vector<uint64_t>& threads, std::u16string name = u"",
                  uint32_t session = 0) {
    if (FLastRecord != SIZE_MAX) Put<uint32_t>(FLastRecord, static_cast<uint32_t>(FBytes.size() - FLastRecord));
    FLastRecord = FBytes.size();
    // resize zero-fills, so every field not written below, the image name's length and pointer
    // included, stays zero.
    FBytes.resize(FBytes.size() + kProcessRecordSize + threads.size() * kThreadRecordSize);
    Put<uint32_t>(FLastRecord + kProcessRecordThreadCount, static_cast<uint32_t>(threads.size()));
    Put<uint64_t>(FLastRecord + kProcessRecordProcessId, processId);
    Put<uint32_t>(FLastRecord + kProcessRecordSessionId, session);
    for (size_t i = 0; i < threads.size(); ++i) {
      Put<uint64_t>(FLastRecord + kProcessRecordSize + i * kThreadRecordSize + kThreadRecordThreadId, threads[i]);
    }
    // The record's offset is kept rather than a pointer, since later resizes may move FBytes.
    FNames.emplace_back(FLastRecord, std::move(name));
  }
  // Puts the names in; no process is added after.
  void Finish() {
    // The buffer grows once to its final size before any address is taken, because the image
    // buffer field holds absolute pointers into FBytes that a later resize would leave dangling.
    size_t total = FBytes.size();
    for (const auto& [record, name] : FNames) total += name.size() * 2;
    size_t at = FBytes.size();
    FBytes.resize(total);
    for (const auto& [record, name] : FNames) {
      // An empty name keeps length and pointer zero, which the reader gives back as an empty
      // ImageName.
      if (name.empty()) continue;
      std::memcpy(FBytes.data() + at, name.data(), name.size() * 2);
      // The length is in bytes, two per UTF-16 unit, with no terminator written; "System" gives
      // 12.
      Put<uint16_t>(record + kProcessRecordImageLength, static_cast<uint16_t>(name.size() * 2));
      Put<uint64_t>(record + kProcessRecordImageBuffer, reinterpret_cast<uintptr_t>(FBytes.data() + at));
      at += name.size() * 2;
    }
  }
  template <class T>
  void Put(size_t at, T value) {
    std::memcpy(FBytes.data() + at, &value, sizeof value);
  }
  std::vector<uint8_t> FBytes;

 private:
  // SIZE_MAX means no record yet, so the first AddProcess has no predecessor to patch.
  size_t FLastRecord = SIZE_MAX;
  std::vector<std::pair<size_t, std::u16string>> FNames;
};

TEST(ProcessText, ThreadIdsOfProcess) {
  TRecordList list;
  list.AddProcess(0, {});
  list.AddProcess(4, {8, 12});
  list.AddProcess(0x1234, {0x20, 0x24, 0x28});
  const auto& b = list.FBytes;
  EXPECT_EQ(ThreadIdsOfProcess(b.data(), b.size(), 0x1234), (TDACardinal{0x20, 0x24, 0x28}));
  EXPECT_EQ(ThreadIdsOfProcess(b.data(), b.size(), 4), (TDACardinal{8, 12}));
  EXPECT_EQ(ThreadIdsOfProcess(b.data(), b.size(), 99), TDACardinal{});
  // A list cut inside the last record's threads gives the threads that are whole.
  EXPECT_EQ(ThreadIdsOfProcess(b.data(), b.size() - kThreadRecordSize + 1, 0x1234), (TDACardinal{0x20, 0x24}));
  // Process 0 is listed but has no threads, so a cut list still gives an empty result.
  EXPECT_EQ(ThreadIdsOfProcess(b.data(), 100, 0), TDACardinal{});
  EXPECT_EQ(ThreadIdsOfProcess(nullptr, 0, 0), TDACardinal{});
}

TEST(ProcessText, ProcessRecordsWithTheirNamesAndSessions) {
  TRecordList list;
  list.AddProcess(0, {1});
  list.AddProcess(4, {8, 12}, u"System", 0);
  list.AddProcess(0x1234, {0x20}, u"\\??\\C:\\app\\prog.exe", 3);
  list.AddProcess(0x88, {}, u"outside");
  list.Finish();
  auto& b = list.FBytes;
  const std::vector<TProcessRecord> records = ProcessRecordsOf(b.data(), b.size());
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].ImageName, u"");
  EXPECT_EQ(records[0].ProcessId, 0u);
  EXPECT_EQ(records[1].ImageName, u"System");
  EXPECT_EQ(records[1].ProcessId, 4u);
  EXPECT_EQ(records[2].ImageName, u"\\??\\C:\\app\\prog.exe");
  EXPECT_EQ(records[2].ProcessId, 0x1234u);
  EXPECT_EQ(records[2].SessionId, 3u);
  EXPECT_EQ(records[3].ImageName, u"outside");
  // A name that runs past the end of the list, or points outside it, is not read.
  EXPECT_EQ(ProcessRecordsOf(b.data(), b.size() - 2)[3].ImageName, u"");
  // The fourth record sits behind three process records and their 1 + 2 + 1 = 4 thread records.
  const size_t lastRecord = kProcessRecordSize * 3 + kThreadRecordSize * 4;
  // Address 16 lies outside the list, so the name must come back empty rather than be read there.
  list.Put<uint64_t>(lastRecord + kProcessRecordImageBuffer, 16);
  EXPECT_EQ(ProcessRecordsOf(b.data(), b.size())[3].ImageName, u"");
  // A list shorter than one process record holds no records.
  EXPECT_EQ(ProcessRecordsOf(b.data(), kProcessRecordSize - 1).size(), 0u);
  EXPECT_EQ(ProcessRecordsOf(nullptr, 0).size(), 0u);
}

TEST(ProcessText, AutoActionDue) {
  const int64_t now = 13'000'000'000;
  TExceptionTimes times{};
  EXPECT_FALSE(AutoActionDue(0, times, now));
  // A value of one is due even with every stamp zero, unlike sixty below.
  EXPECT_TRUE(AutoActionDue(1, times, now));
  // Stamps run from now back to now - 8; slot 9 stays zero, far outside any window.
  for (int i = 0; i < 9; ++i) times[i] = now - i;
  EXPECT_FALSE(AutoActionDue(60, times, now));  // nine exceptions
  // A tenth stamp exactly 60 seconds old still counts, so the window's edge is inclusive.
  times[9] = now - 60;
  EXPECT_TRUE(AutoActionDue(60, times, now));  // ten within 60 seconds
  // One second older and it falls out, leaving nine.
  times[9] = now - 61;
  EXPECT_FALSE(AutoActionDue(60, times, now));
  // Zero never fires, even with ten stamps in the window.
  EXPECT_FALSE(AutoActionDue(0, times, now));
}

}  // namespace
}  // namespace palvetta
