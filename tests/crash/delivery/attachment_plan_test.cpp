// Which files a send carries: missing files left out, zip groups collected once.
#include <gtest/gtest.h>

#include <set>

#include "crash/delivery/attachment_plan.h"

namespace palvetta {
namespace {

// "<send-as>" for a plain file, "<zip>[files...]" for an archive.
std::vector<std::u16string> Describe(const std::vector<TPlannedAttachment>& plan) {
  // Turns each planned entry into one string: "file>sendAs>field" for a plain file, and
  // "zip>field[file>sendAs;...]" for an archive, pairing ZipFiles and ZipSendAs at the same index.
  std::vector<std::u16string> out;
  for (const TPlannedAttachment& entry : plan) {
    // An empty zip name marks a plain file.
    if (entry.Zip.empty()) {
      out.push_back(entry.File + u">" + entry.SendAs + u">" + entry.Field);
      continue;
    }
    std::u16string text = entry.Zip + u">" + entry.Field + u"[";
    for (size_t i = 0; i < entry.ZipFiles.size(); ++i) text += entry.ZipFiles[i] + u">" + entry.ZipSendAs[i] + u";";
    out.push_back(text + u"]");
  }
  return out;
}

// Present is the set of files the exists callback reports; every other file counts as missing.
struct TPlanCase {
  const char* Name;
  std::vector<TAttachmentItem> Items;
  std::set<std::u16string> Present;
  std::vector<std::u16string> Expected;
};

// Items give file, send-as name, zip name and field. In the second case a and c fall under one
// archive, spelled as its first present member wrote it and placed where that member stood, ahead
// of b. Ä and ä fold into one archive, while Ā and ā, just beyond Latin-1, stay two.
TEST(PlanAttachments, ListsPresentFilesAndPacksEachZipNameOnce) {
  const TPlanCase cases[] = {
      {"plain files in order, missing ones left out",
       {{u"a", u"A.txt", u"", u"FA"}, {u"b", u"B.txt", u"", u"FB"}, {u"c", u"C.txt", u"", u"FC"}},
       {u"a", u"c"},
       {u"a>A.txt>FA", u"c>C.txt>FC"}},
      {"one archive per zip name, at the place of its first present file",
       {{u"a", u"A", u"logs.zip", u"F"}, {u"b", u"B", u"", u"FB"}, {u"c", u"C", u"LOGS.ZIP", u"F"},
        {u"d", u"D", u"other.zip", u"F"}},
       {u"a", u"b", u"c", u"d"},
       {u"logs.zip>logs.zip[a>A;c>C;]", u"b>B>FB", u"other.zip>other.zip[d>D;]"}},
      {"later members are not checked again",
       {{u"a", u"A", u"z.zip", u"F"}, {u"gone", u"G", u"z.zip", u"F"}},
       {u"a"},
       {u"z.zip>z.zip[a>A;gone>G;]"}},
      {"a missing first member leaves the group to the next present one",
       {{u"gone", u"G", u"z.zip", u"F"}, {u"b", u"B", u"z.zip", u"F"}, {u"c", u"C", u"z.zip", u"F"}},
       {u"b", u"c"},
       {u"z.zip>z.zip[b>B;c>C;]"}},
      {"zip names compare ignoring Latin-1 case, not beyond",
       {{u"a", u"A", u"\u00C4rger.zip", u"F"}, {u"b", u"B", u"\u00E4RGER.ZIP", u"F"},
        {u"c", u"C", u"\u0100.zip", u"F"}, {u"d", u"D", u"\u0101.zip", u"F"}},
       {u"a", u"b", u"c", u"d"},
       {u"\u00C4rger.zip>\u00C4rger.zip[a>A;b>B;]", u"\u0100.zip>\u0100.zip[c>C;]", u"\u0101.zip>\u0101.zip[d>D;]"}},
      {"nothing present, nothing sent", {{u"a", u"A", u"", u"F"}, {u"b", u"B", u"z.zip", u"F"}}, {}, {}},
  };
  for (const TPlanCase& c : cases) {
    const auto exists = [&](const std::u16string& file) { return c.Present.count(file) > 0; };
    EXPECT_EQ(Describe(PlanAttachments(c.Items, exists)), c.Expected) << c.Name;
  }
}

// × and ÷ sit where a capital and its small letter would be 0x20 apart, but they are no letters,
// so they stay different. a.zip and a.zi, one letter shorter, differ too.
TEST(SameZipName, FoldsLatin1CapitalsButNotTheMultiplicationSign) {
  EXPECT_TRUE(SameZipName(u"Logs\u00C9.ZIP", u"logs\u00E9.zip"));
  EXPECT_FALSE(SameZipName(u"\u00D7", u"\u00F7"));
  EXPECT_FALSE(SameZipName(u"a.zip", u"a.zi"));
}

}  // namespace
}  // namespace palvetta
