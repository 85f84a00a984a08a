// Saving reports into real files: the automatic target and its fallback, a given file
// name, folders made on the way, a file held by another program, and the old file kept
// whole when the new one cannot be written. The shipped settings resource is linked in.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "base/utf.h"
#include "crash/delivery/report_file.h"
#include "crash/delivery/report_text.h"
#include "crash/delivery/win/force_folders.h"
#include "crash/delivery/win/report_save.h"
#include "crash/settings/win/module_settings.h"
#include "crash/settings/win/placeholder_facts.h"
#include "sample_reports.h"
#include "support/file_dialog_driver.h"
#include "support/temp_folder.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;

const std::u16string kReport = CrashReport(u"$11111111, $22222222, $33333333");

// One sample report used throughout, so expected file contents can be built from it: a fresh file
// holds it followed by "\r\n\r\n", and repeated saves go through ReportFileAfterSave.
std::u16string Text(const fs::path& path) {
  // Each wchar_t is copied into one char16_t; wchar_t is 16-bit UTF-16 on Windows, so the code
  // units carry over unchanged.
  const std::wstring wide = path.wstring();
  return std::u16string(wide.begin(), wide.end());
}

std::string FileBytes(const fs::path& path) {
  // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  // Binary mode keeps "\r\n" as written, so byte comparisons with the saved reports hold.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path ExecutableFolder() {
  wchar_t path[MAX_PATH];
  // A null module handle names the running executable, whose folder is where the automatic target
  // lies by default.
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
}

// Each test gets its own main-module settings object and its own temporary folder.
class ReportSave : public testing::Test {
 protected:
  std::shared_ptr<TISWSettings> FSettings = MainModuleSettings(0);
  e2e::TTempFolder FTemp;
};

TEST_F(ReportSave, TheAutomaticTargetLiesBesideTheProgramUnlessAFolderIsGiven) {
  // With the shipped setting the target is bugreport.txt in the program's folder; a full path set
  // later is taken unchanged, and an empty setting gives an empty target.
  EXPECT_EQ(AutomaticSaveTarget(*FSettings), Text(ExecutableFolder() / L"bugreport.txt"));
  FSettings->SetBugReportFile(u"C:\\reports\\crash.txt");
  EXPECT_EQ(AutomaticSaveTarget(*FSettings), u"C:\\reports\\crash.txt");
  FSettings->SetBugReportFile(u"");
  EXPECT_EQ(AutomaticSaveTarget(*FSettings), u"");
}

TEST_F(ReportSave, AutomaticSavesCountRepeatsInTheFileTheyMakeFoldersFor) {
  // Neither "new folder" nor "deeper" exists yet, so the first save has to create both.
  const fs::path file = FTemp.Path() / L"new folder" / L"deeper" / L"bugreport.txt";
  FSettings->SetBugReportFile(Text(file));
  std::string expected;
  for (int repeat = 0; repeat < 3; ++repeat) {
    // The streamed number tells which of the three saves failed.
    ASSERT_TRUE(SaveReportToFile(u"", kReport, nullptr, *FSettings, true)) << repeat;
    // The expected bytes are built by applying ReportFileAfterSave once per save, starting from an
    // empty file, so after three saves the count field reads "3".
    expected = ReportFileAfterSave(expected, kReport, ReportFileRulesOf(*FSettings));
  }
  EXPECT_EQ(FileBytes(file), expected);
  EXPECT_EQ(ReportFieldValue(Utf8ToUtf16(FileBytes(file)), u"count"), u"3");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(ReportSave, AGivenFileIsTheOnlyOneWritten) {
  const fs::path automatic = FTemp.Path() / L"bugreport.txt";
  FSettings->SetBugReportFile(Text(automatic));
  const fs::path given = FTemp.Path() / L"copy" / L"report.txt";
  // The "copy" folder is made by the save itself.
  ASSERT_TRUE(SaveReportToFile(Text(given), kReport, nullptr, *FSettings, true));
  EXPECT_EQ(FileBytes(given), Utf16ToUtf8(kReport) + "\r\n\r\n");
  // A name that cannot be opened (a folder's) fails without touching the bug-report file.
  EXPECT_FALSE(SaveReportToFile(Text(FTemp.Path()), kReport, nullptr, *FSettings, true));
  // The last argument false fails the same way for a folder's name.
  EXPECT_FALSE(SaveReportToFile(Text(FTemp.Path()), kReport, nullptr, *FSettings, false));
  // Checked after both failures: neither of them fell back on the automatic target.
  EXPECT_FALSE(fs::exists(automatic));
}

TEST_F(ReportSave, NothingIsSavedWithoutAReportOrATarget) {
  const fs::path automatic = FTemp.Path() / L"bugreport.txt";
  FSettings->SetBugReportFile(Text(automatic));
  // An empty report fails even with an automatic target set.
  EXPECT_FALSE(SaveReportToFile(u"", u"", nullptr, *FSettings, true));
  // The save that asks the user where to saves nothing when the user cancels.
  {
    // The block ends the driver's life right after this one save.
    TFileDialogDriver user(L"save bug report", L"");
    EXPECT_FALSE(SaveReportToFile(u"", kReport, nullptr, *FSettings, false));
  }
  EXPECT_FALSE(fs::exists(automatic));
}

// A plain window to own the dialog.
struct TOwner {
  // A visible top-level window, so the dialog gets a real owner whose handle the driver can report
  // back; DestroyWindow runs when the struct goes.
  TOwner() : Window(CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200,
                                    nullptr, nullptr, nullptr, nullptr)) {}
  ~TOwner() { DestroyWindow(Window); }
  HWND Window;
};

TEST_F(ReportSave, AManualSaveWritesTheFileTheUserPicksInTheSaveDialog) {
  const fs::path automatic = FTemp.Path() / L"reports" / L"crash.txt";
  FSettings->SetBugReportFile(Text(automatic));
  const fs::path chosen = FTemp.Path() / L"picked" / L"mine.txt";
  fs::create_directory(chosen.parent_path());
  const TOwner owner;
  bool saved = false;
  {
    // The driver answers the dialog titled "save bug report" with the chosen full path; that
    // folder was made beforehand.
    TFileDialogDriver user(L"save bug report", chosen.wstring());
    saved = SaveReportToFile(u"", kReport, owner.Window, *FSettings, false);
    EXPECT_TRUE(user.Seen());
    // The name offered is the file part of the automatic target, yet only the picked file is
    // written.
    EXPECT_EQ(user.OfferedName(), L"crash.txt");
    EXPECT_EQ(user.Owner(), owner.Window);
  }
  EXPECT_TRUE(saved);
  EXPECT_EQ(FileBytes(chosen), Utf16ToUtf8(kReport) + "\r\n\r\n");
  EXPECT_FALSE(fs::exists(automatic));
  // The dialog's title is the save button's text.
  FSettings->SetSaveBtnCaption(u"Keep the report");
  // The driver now looks for a dialog titled with the new caption and answers with an empty name,
  // as in the cancelled save.
  TFileDialogDriver user(L"Keep the report", L"");
  EXPECT_FALSE(SaveReportToFile(u"", kReport, owner.Window, *FSettings, false));
}

TEST_F(ReportSave, AFileHeldByAnotherProgramIsWaitedFor) {
  const fs::path file = FTemp.Path() / L"held.txt";
  WriteBytes(file, "date/time : before\r\n\r\n");
  // Share mode 0 makes any other open of the file fail until the thread closes this handle after
  // 300 ms.
  HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::thread release([held] {
    Sleep(300);
    CloseHandle(held);
  });
  // Runs while the file is still held; the expected bytes below show it retried and then appended
  // after the existing content.
  const bool saved = SaveReportToFile(Text(file), kReport, nullptr, *FSettings, true);
  release.join();
  EXPECT_TRUE(saved);
  EXPECT_EQ(FileBytes(file), "date/time : before\r\n\r\n" + Utf16ToUtf8(kReport) + "\r\n\r\n");
}

TEST_F(ReportSave, TheOldFileStaysWholeWhenTheNewOneCannotBeWritten) {
  const fs::path file = FTemp.Path() / L"kept.txt";
  // Empty rules give the file as one save into an empty file leaves it.
  const std::string old = ReportFileAfterSave("", kReport, {});
  WriteBytes(file, old);
  // The new content is written beside the file first; a folder in that place stops it.
  wchar_t pid[16];
  // The process id goes in lowercase hex, so process 0x1a2c gives the folder "kept.txt.$1a2c.tmp".
  swprintf(pid, 16, L"%lx", GetCurrentProcessId());
  fs::create_directory(file.wstring() + L".$" + pid + L".tmp");
  EXPECT_FALSE(SaveReportToFile(Text(file), CrashReport(u"$aaaaaaaa, $aaaaaaaa, $aaaaaaaa"), nullptr, *FSettings,
                                true));
  // Byte for byte the old content, so the failed write did not replace it.
  EXPECT_EQ(FileBytes(file), old);
}

TEST_F(ReportSave, AnAutomaticSaveFallsBackOnTheApplicationDataFolder) {
  // A folder where the file should be beside the program: it cannot be opened.
  const std::wstring name = L"fallback-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  // The setting is a bare name, so the automatic target lies in the program's folder, where this
  // folder blocks it.
  const fs::path blocked = ExecutableFolder() / name;
  fs::create_directory(blocked);
  FSettings->SetBugReportFile(std::u16string(name.begin(), name.end()));
  const fs::path appData(WindowsPlaceholderFacts().SpecialFolder(pfUserAppData));
  // The fallback lies in the user's application-data folder, in a subfolder named after the module
  // file's stem; a module "tests.exe" gives "tests".
  const fs::path fallbackFolder = appData / fs::path(WindowsPlaceholderFacts().ModuleFileName(0)).stem();
  ASSERT_EQ(Text(fallbackFolder / name), AutomaticSaveFallback(*FSettings));

  const bool saved = SaveReportToFile(u"", kReport, nullptr, *FSettings, true);
  // Read before the cleanup, so every expectation is checked against what was written even after
  // the files are removed.
  const std::string written = FileBytes(fallbackFolder / name);
  std::error_code ignored;
  fs::remove(blocked, ignored);
  fs::remove(fallbackFolder / name, ignored);
  // fs::remove takes away only an empty folder, and the error_code form does not throw when it
  // refuses.
  fs::remove(fallbackFolder, ignored);  // only when the test made it
  EXPECT_TRUE(saved);
  EXPECT_EQ(written, Utf16ToUtf8(kReport) + "\r\n\r\n");
}

TEST_F(ReportSave, AfterTheProgramsAndTheApplicationDataFolderTheTemporaryFolderIsTried) {
  const std::wstring name = L"nowhere-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  FSettings->SetBugReportFile(std::u16string(name.begin(), name.end()));
  const fs::path temporary = FTemp.Path() / L"temp";
  fs::create_directory(temporary);
  e2e::TTemporaryFolderSwap swap(temporary);
  const fs::path stem = fs::path(WindowsPlaceholderFacts().ModuleFileName(0)).stem();
  const fs::path places[] = {ExecutableFolder() / name, fs::path(AutomaticSaveFallback(*FSettings)),
                             temporary / stem / name};
  ASSERT_EQ(Text(places[2]), TemporaryFolderFallback(*FSettings));
  // Recorded so the final cleanup removes the application-data subfolder only when this test
  // created it.
  const bool appDataFolderExisted = fs::exists(places[1].parent_path());
  // A folder where the file should be cannot be opened as the file, even by root.
  for (int blocked = 2; blocked <= 3; ++blocked) {
    // create_directories turns each blocked place into a folder and also makes missing parents;
    // with blocked 2 the save should land in the third place, with 3 every place is blocked and
    // the save fails.
    for (int i = 0; i < blocked; ++i) fs::create_directories(places[i]);
    std::vector<std::u16string> tried;
    const bool saved = SaveReportToFile(u"", kReport, nullptr, *FSettings, true, &tried);
    // Read before the places are removed below.
    const std::string written = blocked == 2 ? FileBytes(places[2]) : "";
    std::error_code ignored;
    // Every place goes before the next round, so round 3 starts with no file left from round 2.
    for (const fs::path& place : places) fs::remove(place, ignored);
    EXPECT_EQ(saved, blocked == 2) << blocked;
    // The tried list names all three places in order in both rounds, including the third one that
    // succeeded in round 2.
    EXPECT_EQ(tried, (std::vector<std::u16string>{Text(places[0]), Text(places[1]), Text(places[2])})) << blocked;
    if (blocked == 2) {
      EXPECT_EQ(written, Utf16ToUtf8(kReport) + "\r\n\r\n");
    }
  }
  std::error_code ignored;
  if (!appDataFolderExisted) fs::remove(places[1].parent_path(), ignored);
}

TEST_F(ReportSave, AManualSaveToAFileThatCannotBeOpenedGoesToTheApplicationDataFolder) {
  const std::wstring name = L"manual-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  FSettings->SetBugReportFile(std::u16string(name.begin(), name.end()));
  // A manual save that cannot open the picked file writes to the same place an automatic save
  // falls back on.
  const fs::path fallback(AutomaticSaveFallback(*FSettings));
  // A file another program holds without sharing cannot be opened.
  const fs::path held = FTemp.Path() / L"held.txt";
  WriteBytes(held, "");
  const HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  bool saved = false;
  {
    TFileDialogDriver user(L"save bug report", held.wstring());
    saved = SaveReportToFile(u"", kReport, nullptr, *FSettings, false);
  }
  // Closed only after the save, so the picked file stayed unopenable for the whole save; the empty
  // bytes below show it was never written.
  CloseHandle(holder);
  EXPECT_EQ(FileBytes(held), "");
  const std::string written = FileBytes(fallback);
  std::error_code ignored;
  fs::remove(fallback, ignored);
  // As above, a folder that still holds other files is left in place.
  fs::remove(fallback.parent_path(), ignored);  // only when the test made it
  EXPECT_TRUE(saved);
  EXPECT_EQ(written, Utf16ToUtf8(kReport) + "\r\n\r\n");
}

TEST(ForceFolders, MakesEveryMissingFolderOfThePath) {
  const e2e::TTempFolder temp;
  const std::u16string root = Text(temp.Path());
  const struct {
    std::u16string Path;
    bool Expected;
  } cases[] = {
      {root + u"\\a\\b\\c\\file.txt", true},
      {root + u"\\a\\b\\other.txt", true},  // exists already
      {root + u"\\a\\", true},              // a folder's own path
      {u"C:\\file.txt", true},              // the drive's root
      {u"file.txt", false},                 // no folder part
  };
  // The cases run in order, so the second finds "a\b" already made by the first; a trailing
  // separator names the folder itself, and a bare name gives false.
  for (const auto& c : cases) {
    EXPECT_EQ(ForceFolders(c.Path), c.Expected) << std::string(c.Path.begin(), c.Path.end());
  }
  EXPECT_TRUE(fs::is_directory(temp.Path() / L"a" / L"b" / L"c"));
  // A file in the way of a folder cannot be made a folder.
  WriteBytes(temp.Path() / L"plain", "x");
  // "plain" is a file, so "plain\sub" cannot be made below it.
  EXPECT_FALSE(ForceFolders(root + u"\\plain\\sub\\file.txt"));
}

}  // namespace
}  // namespace palvetta
