// Opening the files of a network send: files that cannot be opened are kept in place with
// an empty handle, and the send fails only when none of the given files opens.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "crash/delivery/win/attachment_files.h"
#include "crash/settings/win/module_settings.h"
#include "support/temp_folder.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;

std::u16string Text(const fs::path& path) {
  const std::wstring wide = path.wstring();
  return std::u16string(wide.begin(), wide.end());
}

TEST(OpenAttachmentFiles, OpensWhatItCanAndKeepsTheListInOrder) {
  const e2e::TTempFolder temp;
  const fs::path present = temp.Path() / L"log.txt";
  std::ofstream(present, std::ios::binary) << std::string(48, 'x');
  // A log the program still writes is read all the same.
  const HANDLE writer = CreateFileW(present.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  const std::u16string missing = Text(temp.Path() / L"missing.txt");
  const auto settings = MainModuleSettings(0);
  const auto progress = CreateProgressAlert(u"sending", nullptr, u"");

  TOpenedAttachments opened;
  EXPECT_TRUE(OpenAttachmentFiles(progress.get(), *settings, {missing, Text(present)}, true, true, opened));
  ASSERT_EQ(opened.Handles.size(), 2u);
  EXPECT_FALSE(opened.Handles[0]);
  EXPECT_TRUE(opened.Handles[1]);
  EXPECT_EQ(opened.Sizes, (std::vector<uint64_t>{0, 48}));
  EXPECT_EQ(opened.Opened, 1);
  // The preparing area is done: the next one (the mail-exchanger lookup) is current.
  EXPECT_EQ(progress->GetCurrentArea(), 1);

  EXPECT_FALSE(OpenAttachmentFiles(progress.get(), *settings, {missing}, false, false, opened));
  EXPECT_EQ(opened.Opened, 0);
  EXPECT_TRUE(OpenAttachmentFiles(nullptr, *settings, {}, false, false, opened));
  CloseHandle(writer);
}

}  // namespace
}  // namespace palvetta
