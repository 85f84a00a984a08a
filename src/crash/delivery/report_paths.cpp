/*
 * Builds the fallback path for the bug-report file and the messages shown when saving failed,
 * either everywhere or at the first places tried.
 */
#include "crash/delivery/report_paths.h"

#include "crash/process/path_names.h"

namespace palvetta {

std::u16string ReportFallbackPath(std::u16string_view userAppData, std::u16string_view executablePath,
                                  std::u16string_view bugRepFile) {
  // Only a backslash counts as a folder here.
  if (bugRepFile.empty() || bugRepFile.find(u'\\') != std::u16string_view::npos) return {};
  // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole path is taken as
  // the name.
  const std::u16string_view exeName = executablePath.substr(executablePath.find_last_of(u"\\/") + 1);
  const std::u16string exeTitle = PathWithoutExt(exeName);
  if (userAppData.empty() || exeTitle.empty()) return {};
  std::u16string path(userAppData);
  // userAppData is non-empty here, so back() is valid.
  if (path.back() != u'\\') path += u'\\';
  path += exeTitle;
  path += u'\\';
  path += bugRepFile;
  // A colon at index 1 is the drive's and is kept; "bug 12:30.txt" becomes "bug 12.30.txt".
  const bool drive = path.size() >= 2 && path[1] == u':';
  for (size_t at = drive ? 2 : 0; at < path.size(); ++at) {
    if (path[at] == u':') path[at] = u'.';
  }
  return path;
}

namespace {

void AppendLines(std::u16string& text, const std::u16string* begin, const std::u16string* end) {
  for (const std::u16string* path = begin; path != end; ++path) text += u"\r\n" + *path;
}

}  // namespace

std::u16string ReportNotSavedText(const std::vector<std::u16string>& tried) {
  std::u16string text = u"The bug report could not be saved. These files could not be written:";
  AppendLines(text, tried.data(), tried.data() + tried.size());
  return text;
}

std::u16string ReportSavedElsewhereText(const std::vector<std::u16string>& tried) {
  if (tried.empty()) return {};
  std::u16string text = u"The bug report could not be saved where it should be. These files could not be written:";
  // Every entry but the last is listed as a failure; with a single entry no failure line is
  // written, only the place it was saved.
  AppendLines(text, tried.data(), tried.data() + tried.size() - 1);
  text += u"\r\nIt was saved in this file instead:\r\n" + tried.back();
  return text;
}

}  // namespace palvetta
