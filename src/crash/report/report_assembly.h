#pragma once
// The bug report's text from its header lines and sections: the header's colons in one
// column, every value on one line; each section after an empty line, its title ending in
// ":", its lines without trailing blanks and an empty line written as ".", so that the
// report file's readers can split reports and sections at empty lines. Lines end with
// CR LF; none follows the last line.

#include <span>
#include <string>

namespace palvetta {

struct TReportItem {
  std::u16string Name;
  std::u16string Content;
};

std::u16string AssembleReportText(std::span<const TReportItem> header, std::span<const TReportItem> sections);

}  // namespace palvetta
