/*
 * Cuts a titled section out of a report's text and checks the main thread's section for the
 * message loop's frames.
 */
#include "support/palvetta_report.h"

#include <regex>

namespace palvetta {

std::string ReportSection(const std::string& report, const std::string& title) {
  const std::size_t start = report.find(title);
  if (start == std::string::npos) return {};
  const std::size_t end = report.find("\r\n\r\n", start + title.size());
  // The + 2 keeps the first CRLF of the blank-line pair: with the title at 0 and "\r\n\r\n" at 10,
  // the section is 12 characters long.
  return report.substr(start, end == std::string::npos ? std::string::npos : end - start + 2);
}

std::vector<std::string> MissingMainLoopFrames(const std::string& mainThreadSection) {
  std::vector<std::string> missing;
  for (const char* function : {R"(palvetta::\(anonymous namespace\)::Run\(int\))", "wWinMain"}) {
    const std::regex frame(std::string(R"(palvetta\.exe +main_win\.cpp +\d+ +\+\d+ )") + function + R"(\r\n)");
    if (!std::regex_search(mainThreadSection, frame)) missing.push_back(function);
  }
  return missing;
}

}  // namespace palvetta
