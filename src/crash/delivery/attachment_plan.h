#pragma once
// Which files a send carries: the attachment list's files as they are, and those that
// name a zip archive packed into one archive per name.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace palvetta {

struct TAttachmentItem {
  std::u16string File;  // full path
  std::u16string SendAs;
  std::u16string Zip;   // empty: sent as it is
  std::u16string Field;
};

// One file of the send: a listed file, or an archive (Zip not empty) to be made of the
// group's files under their send-as names; the archive is sent under its zip name, which
// is also its field name.
struct TPlannedAttachment {
  std::u16string File;
  std::u16string SendAs;
  std::u16string Field;
  std::u16string Zip;
  std::vector<std::u16string> ZipFiles;
  std::vector<std::u16string> ZipSendAs;
};

// In list order, a missing file (exists answers false) is left out. The first present
// file with a zip name not met before collects every later item of that zip name
// (compared ignoring the case of the characters up to U+00FF) into its archive, in list
// order; those later items are not checked again, and not listed on their own.
std::vector<TPlannedAttachment> PlanAttachments(const std::vector<TAttachmentItem>& items,
                                                const std::function<bool(const std::u16string&)>& exists);

// Names equal ignoring the case of the characters up to U+00FF.
bool SameZipName(std::u16string_view a, std::u16string_view b);

}  // namespace palvetta
