/*
 * Tests ReportFallbackPath, which builds a report path from an application-data folder, the
 * executable's path and a file name. Also tests the two messages that list the files that were
 * tried.
 */
#include "crash/delivery/report_paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palvetta {
namespace {

TEST(ReportFallbackPath, LiesInAFolderNamedAfterTheProgram) {
  const struct {
    std::u16string AppData, Executable, File, Expected;
  } cases[] = {
      {u"C:\\Users\\ann\\AppData\\Roaming", u"C:\\Program Files\\Palvetta\\palvetta.exe", u"bugreport.txt",
       u"C:\\Users\\ann\\AppData\\Roaming\\palvetta\\bugreport.txt"},
      {u"C:\\Data\\", u"C:\\p\\tool.v2.exe", u"report 12:30:01.txt", u"C:\\Data\\tool.v2\\report 12.30.01.txt"},
      {u"\\\\server\\home", u"C:\\p\\palvetta.exe", u"a:b.txt", u"\\\\server\\home\\palvetta\\a.b.txt"},
      {u"C:\\Data", u"C:\\p\\palvetta.exe", u"logs\\bugreport.txt", u""},  // a folder of its own
      {u"C:\\Data", u"C:\\p\\palvetta.exe", u"", u""},
      {u"", u"C:\\p\\palvetta.exe", u"bugreport.txt", u""},  // no application-data folder
  };
  // The folder is the executable's name without its last extension, so "tool.v2.exe" gives
  // "tool.v2". A trailing backslash on the data folder is not doubled, and colons in the file name
  // become dots. A name with a folder part, an empty name or an empty data folder gives an empty
  // path.
  for (const auto& c : cases) {
    EXPECT_EQ(ReportFallbackPath(c.AppData, c.Executable, c.File), c.Expected)
        << std::string(c.File.begin(), c.File.end());
  }
}

// The messages name each file on a line of its own, whole, blanks and all.
TEST(ReportPathMessages, NameOneFileALine) {
  const std::vector<std::u16string> tried = {u"Z:\\tmp\\run 1\\bugreport.txt",
                                             u"C:\\users\\ann\\Application Data\\palvetta\\bugreport.txt",
                                             u"C:\\users\\ann\\Temp\\palvetta\\bugreport.txt"};
  const struct {
    std::u16string Text, Expected;
  } cases[] = {
      {ReportNotSavedText(tried),
       u"The bug report could not be saved. These files could not be written:\r\n"
       u"Z:\\tmp\\run 1\\bugreport.txt\r\n"
       u"C:\\users\\ann\\Application Data\\palvetta\\bugreport.txt\r\n"
       u"C:\\users\\ann\\Temp\\palvetta\\bugreport.txt"},
      {ReportSavedElsewhereText(tried),
       u"The bug report could not be saved where it should be. These files could not be written:\r\n"
       u"Z:\\tmp\\run 1\\bugreport.txt\r\n"
       u"C:\\users\\ann\\Application Data\\palvetta\\bugreport.txt\r\n"
       u"It was saved in this file instead:\r\n"
       u"C:\\users\\ann\\Temp\\palvetta\\bugreport.txt"},
      {ReportSavedElsewhereText({}), u""},
  };
  // Lines are joined by CR LF with none after the last one. The saved-elsewhere text takes the
  // list's last file as the one written, and an empty list gives no text.
  for (const auto& c : cases) EXPECT_EQ(c.Text, c.Expected);
}

}  // namespace
}  // namespace palvetta
