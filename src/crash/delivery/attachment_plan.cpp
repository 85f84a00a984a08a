/*
 * Turns the attachment list into the entries of one send. Items without a zip name pass through
 * when their file exists. Each zip name becomes one archive entry, and handledZips remembers the
 * names already planned so that later items with that name are skipped.
 */
#include "crash/delivery/attachment_plan.h"

namespace palvetta {
namespace {

// Latin-1's capitals (but the multiplication sign) are 0x20 below their small letters.
char16_t LowerLatin1(char16_t c) {
  // Example: 0xC9 (É) becomes 0xE9 (é), while 0xD7 (×) and every character above 0xFF stay as they
  // are.
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 0x20);
  return c;
}

bool Handled(const std::vector<std::u16string>& zips, std::u16string_view zip) {
  for (const std::u16string& done : zips)
    if (SameZipName(done, zip)) return true;
  return false;
}

}  // namespace

bool SameZipName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerLatin1(a[i]) != LowerLatin1(b[i])) return false;
  return true;
}

std::vector<TPlannedAttachment> PlanAttachments(const std::vector<TAttachmentItem>& items,
                                                const std::function<bool(const std::u16string&)>& exists) {
  std::vector<TPlannedAttachment> plan;
  std::vector<std::u16string> handledZips;
  for (size_t i = 0; i < items.size(); ++i) {
    const TAttachmentItem& item = items[i];
    // The zip check comes before exists, so a member of an archive already planned is never looked
    // up again.
    if (!item.Zip.empty() && Handled(handledZips, item.Zip)) continue;
    if (!exists(item.File)) continue;
    if (item.Zip.empty()) {
      plan.push_back({item.File, item.SendAs, item.Field, {}, {}, {}});
      continue;
    }
    handledZips.push_back(item.Zip);
    TPlannedAttachment archive{{}, item.Zip, item.Zip, item.Zip, {}, {}};
    // The scan starts at i, so earlier items never join; an earlier item with this name was
    // missing, or the name would already be handled. Later members join without an exists check.
    for (size_t j = i; j < items.size(); ++j) {
      if (!SameZipName(items[j].Zip, item.Zip)) continue;
      archive.ZipFiles.push_back(items[j].File);
      archive.ZipSendAs.push_back(items[j].SendAs);
    }
    plan.push_back(std::move(archive));
  }
  return plan;
}

}  // namespace palvetta
