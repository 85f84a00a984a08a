/*
 * Checks that the file and folder project items turn their fields into batch command lines and
 * readable descriptions, and that their dialogs carry values to and from the editor. Each text
 * case pairs an item, built by Make from a lambda that sets its fields, with the batch text and
 * readable text that ExpectTexts compares against. Further tests cover line breaks inside values,
 * the new-name cut done by NewNameOf, disabled items in a generated project, and ToEditor and
 * FromEditor round trips through TEditorValues.
 */
#include "items/file_and_folder/file_and_folder_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/date_time_text.h"
#include "model/project.h"
#include "support/item_texts.h"
#include "support/project_files.h"

namespace palvetta {
namespace {

using testing::ExpectTexts;
using testing::Make;
using testing::TTextCase;

// Appends a source with its own type. The default stUndef writes no type switch after the path, as
// in "COPY /-Y a.txt".
void AddSource(TCopyItem& item, const std::string& path, TFileType type = TFileType::stUndef) {
  TSourceFile& source = item.Sources.Add();
  source.Path = path;
  source.SourceType = type;
}

// Alternates set and not-set over the six attributes, so the expected "/A:R-HI-SA-L" checks each
// letter, and each minus sign, in order.
void SetAllDeleteAttributes(TDeleteItem& i) {
  i.ReadOnlyAttr = TFileAttr::frSet;
  i.Hidden = TFileAttr::frNotSet;
  i.Indexed = TFileAttr::frSet;
  i.System = TFileAttr::frNotSet;
  i.Arch = TFileAttr::frSet;
  i.ReparsePoints = TFileAttr::frNotSet;
}

// COPY always carries /-Y unless PromptOverwrite is set, which writes /Y in its place. Unknown
// sources or destinations are underlined only in the readable text.
TEST(FileAndFolderItems, CopyAndMoveTexts) {
  ExpectTexts({
      {Make<TCopyItem>([](auto&) {}), "COPY /-Y",
       "Copy <u>unknown</u> files to <u>unknown</u> destination"},
      {Make<TCopyItem>([](auto& i) { i.Destination = "D:\\out"; }), "COPY /-Y D:\\out",
       "Copy <u>unknown</u> files to D:\\out"},
      // Every source is a command of its own with the same switches.
      {Make<TCopyItem>([](auto& i) {
         // The space in the second path forces quotes in the batch line, while the readable text
         // lists both paths unquoted, separated by a space.
         AddSource(i, "a.txt");
         AddSource(i, "C:\\b c.txt");
         i.Destination = "D:\\out";
         i.Verify = true;
       }),
       "COPY /V /-Y a.txt D:\\out\r\nCOPY /V /-Y \"C:\\b c.txt\" D:\\out",
       "Copy a.txt C:\\b c.txt to D:\\out"},
      // The item's type before all switches, the source's own after the source.
      {Make<TCopyItem>([](auto& i) {
         // The item's stASCII gives /A right after COPY, and the source's own stBinary gives /B
         // after src.bin.
         AddSource(i, "src.bin", TFileType::stBinary);
         i.SourceType = TFileType::stASCII;
         i.Destination = "dst";
       }),
       "COPY /A /-Y src.bin /B dst", "Copy src.bin to dst"},
      // Every switch, in order.
      {Make<TCopyItem>([](auto& i) {
         // Traced order: item type /B, AllowDestDecrypted /D, Verify /V, UseShortNames /N,
         // PromptOverwrite /Y, NetworkedRestartable /Z, CopySymLinks /L, then the source and its
         // /A, the quoted destination, and DestType /B last.
         AddSource(i, "a.txt", TFileType::stASCII);
         i.Destination = "D:\\Out Dir";
         i.SourceType = TFileType::stBinary;
         i.DestType = TFileType::stBinary;
         i.AllowDestDecrypted = i.Verify = i.UseShortNames = i.PromptOverwrite = true;
         i.NetworkedRestartable = i.CopySymLinks = true;
       }),
       "COPY /B /D /V /N /Y /Z /L a.txt /A \"D:\\Out Dir\" /B", "Copy a.txt to D:\\Out Dir"},
      // A blank source writes no line but is listed; without a destination the line ends
      // at the source.
      {Make<TCopyItem>([](auto& i) {
         // The readable text still joins the blank path, so "Copy", a separator, the two spaces
         // and another separator give four spaces. The parentheses force quotes in the batch line.
         AddSource(i, "  ");
         AddSource(i, "x(1).txt");
       }),
       "COPY /-Y \"x(1).txt\"", "Copy    x(1).txt to <u>unknown</u> destination"},

      {Make<TMoveFilesItem>([](auto&) {}), "MOVE /-Y",
       "Move <u>unknown files</u> to <u>unknown destination</u>"},
      {Make<TMoveFilesItem>([](auto& i) {
         // The empty name writes no command, yet two entries already make the readable text say
         // "several files".
         i.Files = {"a.txt", ""};
         i.Destination = "D:\\out";
       }),
       "MOVE /-Y a.txt D:\\out", "Move <b>several files</b> to D:\\out"},
      {Make<TMoveFilesItem>([](auto& i) {
         // Quiet swaps /-Y for /Y. The destination is trimmed and then quoted for its inner space,
         // and the blank middle file is skipped.
         i.Files = {"a.txt", "  ", "b (1).txt"};
         i.Quiet = true;
         i.Destination = " D:\\x y ";
       }),
       "MOVE /Y a.txt \"D:\\x y\"\r\nMOVE /Y \"b (1).txt\" \"D:\\x y\"",
       "Move <b>several files</b> to D:\\x y"},
      {Make<TMoveFilesItem>([](auto& i) { i.Files = {" a.txt"}; }), "MOVE /-Y a.txt",
       "Move  a.txt to <u>unknown destination</u>"},
  });
}

// Without a path, DEL and ATTRIB write the bare command, and the readable text underlines the
// unknown part.
TEST(FileAndFolderItems, DeleteAndAttribTexts) {
  ExpectTexts({
      {Make<TDeleteItem>([](auto&) {}), "DEL", "Delete <u>unknown</u> files."},
      {Make<TDeleteItem>([](auto& i) {
         // Only because DelAttr is on does /A: appear, with R for the set read-only and -H for the
         // not-set hidden. "a b.txt" is quoted for its space.
         i.Files = {"*.tmp", "a b.txt"};
         i.Quiet = true;
         i.DelAttr = true;
         i.ReadOnlyAttr = TFileAttr::frSet;
         i.Hidden = TFileAttr::frNotSet;
       }),
       "DEL /Q /A:R-H *.tmp \"a b.txt\"", "Delete *.tmp a b.txt"},
      // Every switch and attribute, in order.
      {Make<TDeleteItem>([](auto& i) {
         // The switches go /P /F /S /Q before /A:, whose letters follow the order R, H, I, S, A,
         // L.
         i.Files = {"x"};
         i.Prompt = i.DelReadOnly = i.DelFromSubDirs = i.Quiet = i.DelAttr = true;
         SetAllDeleteAttributes(i);
       }),
       "DEL /P /F /S /Q /A:R-HI-SA-L x", "Delete x"},
      // With the box but no attribute chosen there is no /A:, without the box the
      // attributes do not count.
      {Make<TDeleteItem>([](auto& i) {
         // DelAttr alone, with every attribute undefined, writes no empty /A:.
         i.Files = {"x"};
         i.DelAttr = true;
       }),
       "DEL x", "Delete x"},
      {Make<TDeleteItem>([](auto& i) {
         // Attributes are ignored while DelAttr is off.
         i.Files = {"x"};
         SetAllDeleteAttributes(i);
       }),
       "DEL x", "Delete x"},
      {Make<TDeleteItem>([](auto& i) { i.Files = {" ", "", " a&b.txt "}; }), "DEL \"a&b.txt\"",
       "Delete a&b.txt"},
      {Make<TDeleteItem>([](auto& i) { i.Files = {"  "}; }), "DEL", "Delete"},

      {Make<TAttribItem>([](auto&) {}), "ATTRIB", "Set attributes of <u>undefined file</u>"},
      {Make<TAttribItem>([](auto& i) { i.Path = "x.txt"; }), "ATTRIB x.txt",
       "Set attributes of x.txt"},
      {Make<TAttribItem>([](auto& i) {
         // ATTRIB writes the attribute changes before the quoted path, then /S for Subfolders and
         // /D for Folders after it.
         i.Path = "C:\\my files\\*.txt";
         i.ReadOnlyAttr = TFileAttr::frSet;
         i.Hidden = TFileAttr::frNotSet;
         i.Subfolders = i.Folders = true;
       }),
       "ATTRIB +R -H \"C:\\my files\\*.txt\" /S /D", "Set attributes of C:\\my files\\*.txt"},
      {Make<TAttribItem>([](auto& i) {
         // Attribute order is R, H, I, S, A, and the trailing switches go /S /D /L.
         i.Path = "a";
         i.ReadOnlyAttr = i.Indexed = i.Arch = TFileAttr::frSet;
         i.Hidden = i.System = TFileAttr::frNotSet;
         i.Subfolders = i.Folders = i.SymLinks = true;
       }),
       "ATTRIB +R -H +I -S +A a /S /D /L", "Set attributes of a"},
  });
}

// An empty MD or RMDIR path still writes the space after the command, but an empty CD does not.
TEST(FileAndFolderItems, FolderTexts) {
  ExpectTexts({
      {Make<TMakeDirItem>([](auto&) {}), "MD ", "Create <u>unknown</u> directory."},
      {Make<TMakeDirItem>([](auto& i) { i.Path = "C:\\New Dir"; }), "MD \"C:\\New Dir\"",
       "Create directory C:\\New Dir"},
      {Make<TMakeDirItem>([](auto& i) { i.Path = "out(1)"; }), "MD \"out(1)\"",
       "Create directory out(1)"},

      {Make<TChangeDirItem>([](auto&) {}), "CD", "Display the name of the current directory."},
      {Make<TChangeDirItem>([](auto& i) {
         // A blank path drops /D as well, and falls back to displaying the current directory.
         i.Path = "  ";
         i.Disk = true;
       }),
       "CD", "Display the name of the current directory."},
      {Make<TChangeDirItem>([](auto& i) {
         // Disk writes /D ahead of the path, which is quoted for its space.
         i.Path = "D:\\Work Dir";
         i.Disk = true;
       }),
       "CD /D \"D:\\Work Dir\"", "Change current directory to D:\\Work Dir"},
      {Make<TChangeDirItem>([](auto& i) { i.Path = "sub"; }), "CD sub",
       "Change current directory to sub"},

      {Make<TDeleteDirItem>([](auto&) {}), "RMDIR ", "Delete <u>unknown directory</u>"},
      {Make<TDeleteDirItem>([](auto& i) {
         // Subdirs gives /S and Quiet gives /Q, in that order, before the quoted directory.
         i.Dir = "C:\\Old Dir";
         i.Subdirs = i.Quiet = true;
       }),
       "RMDIR /S /Q \"C:\\Old Dir\"", "Delete directory C:\\Old Dir"},
      {Make<TDeleteDirItem>([](auto& i) {
         i.Dir = "old";
         i.Quiet = true;
       }),
       "RMDIR /Q old", "Delete directory old"},
  });
}

// Both rename items write "REN" with two trailing spaces when empty, one for each missing
// argument.
TEST(FileAndFolderItems, RenameAndReplaceTexts) {
  ExpectTexts({
      {Make<TRenameDirItem>([](auto&) {}), "REN  ",
       "Rename <u>unknown directory</u> to <u>unknown directory</u>"},
      // A full path typed as the new name is cut to its last part.
      {Make<TRenameDirItem>([](auto& i) {
         // The batch line gets only NewNameOf of the destination, "New Name", quoted for its
         // space, while the readable text keeps the destination as typed.
         i.Dir = "C:\\Data\\Old";
         i.Destination = "D:\\x\\New Name\\";
       }),
       "REN C:\\Data\\Old \"New Name\"", "Rename directory C:\\Data\\Old to D:\\x\\New Name\\"},
      // Quoted as "Copy as path" gives it: the quotes go, as for a file.
      {Make<TRenameDirItem>([](auto& i) {
         // Surrounding spaces and quotes are stripped before the cut. Quiet changes nothing in the
         // REN line.
         i.Dir = "C:\\Data\\Old";
         i.Destination = " \"D:\\x\\New Name\" ";
         i.Quiet = true;
       }),
       "REN C:\\Data\\Old \"New Name\"",
       "Rename directory C:\\Data\\Old to  \"D:\\x\\New Name\" "},
      {Make<TRenameDirItem>([](auto& i) {
         // The drive prefix "D:" is cut as a path part, and the parentheses force quotes on both
         // arguments.
         i.Dir = "C:\\Data (old)";
         i.Destination = "D:Data (new)";
       }),
       "REN \"C:\\Data (old)\" \"Data (new)\"",
       "Rename directory C:\\Data (old) to D:Data (new)"},

      {Make<TRenameFileItem>([](auto&) {}), "REN  ",
       "Rename <u>unknown file</u> to <u>unknown name</u>"},
      {Make<TRenameFileItem>([](auto& i) {
         // The quoted full path "C:\x\new.txt" becomes new.txt in the batch line only.
         i.FileName = "old.txt";
         i.Destination = "\"C:\\x\\new.txt\"";
       }),
       "REN old.txt new.txt", "Rename old.txt to \"C:\\x\\new.txt\""},
      {Make<TRenameFileItem>([](auto& i) {
         i.FileName = "C:\\Data\\old name.txt";
         i.Destination = "new name.txt";
       }),
       "REN \"C:\\Data\\old name.txt\" \"new name.txt\"",
       "Rename C:\\Data\\old name.txt to new name.txt"},

      {Make<TReplaceItem>([](auto&) {}), "REPLACE",
       "Replace <u>unknown files</u> in <u>unknown folder</u>"},
      {Make<TReplaceItem>([](auto& i) {
         // Both paths are trimmed and then quoted. The switches follow the paths in the order /A
         // /P /R /S /W /U, with Old giving /U.
         i.SrcPath = " C:\\New Files\\*.dll ";
         i.DestPath = " C:\\App Dir ";
         i.AddNewFiles = i.PromptConfirm = i.OverwriteReadOnly = true;
         i.Subdirs = i.Wait = i.Old = true;
       }),
       "REPLACE \"C:\\New Files\\*.dll\" \"C:\\App Dir\" /A /P /R /S /W /U",
       "Replace C:\\New Files\\*.dll in C:\\App Dir"},
      {Make<TReplaceItem>([](auto& i) {
         i.SrcPath = "a.dll";
         i.DestPath = "app";
         i.Subdirs = true;
       }),
       "REPLACE a.dll app /S", "Replace a.dll in app"},
  });
}

// An empty XCOPY writes two spaces for the two missing paths, and no /Y or /-Y while Y is left at
// its default.
TEST(FileAndFolderItems, XCopyTexts) {
  const std::string readable = "Copies files and directory trees from ";
  ExpectTexts({
      {Make<TXCopyItem>([](auto&) {}), "XCOPY  ",
       readable + "<u>unknown source</u> to <u>unknown destination</u>"},
      {Make<TXCopyItem>([](auto& i) {
         // The date is written month-day-year without zero padding, so 2023-12-01 gives 12-1-2023.
         // Exclude names are joined with +.
         i.Src = "a";
         i.Dest = "b";
         i.D = true;
         i.D_Date = DateValue(2023, 12, 1);
         i.Exclude = {"a.txt", "b.txt"};
       }),
       "XCOPY a b /D:12-1-2023 /EXCLUDE:a.txt+b.txt", readable + "a to b"},
      // The date only with /D.
      {Make<TXCopyItem>([](auto& i) {
         i.Src = "a";
         i.Dest = "b";
         i.D_Date = DateValue(2024, 3, 5);
       }),
       "XCOPY a b", readable + "a to b"},
      // Blank exclude lines are skipped and the others trimmed; a name's & stays text.
      {Make<TXCopyItem>([](auto& i) {
         // The & is escaped as ^& so cmd reads it as text and not as a command separator.
         i.Src = "a";
         i.Dest = "b";
         i.Exclude = {" a.txt ", "", "R&D.txt", "  "};
       }),
       "XCOPY a b /EXCLUDE:a.txt+R^&D.txt", readable + "a to b"},
      {Make<TXCopyItem>([](auto& i) {
         // When every exclude entry is blank, /EXCLUDE: is dropped entirely. opNoAsk writes /Y.
         i.Src = "a";
         i.Dest = "b";
         i.Exclude = {"", " "};
         i.Y = TXCopyOvewritePrompt::opNoAsk;
       }),
       "XCOPY a b /Y", readable + "a to b"},
      // Every switch, in order.
      {Make<TXCopyItem>([](auto& i) {
         // Here opAlwaysAsk writes /-Y at its fixed place between /X and /Z.
         i.Src = "C:\\Source Dir";
         i.Dest = "D:\\Target Dir";
         i.A = i.M = i.D = true;
         i.D_Date = DateValue(2024, 3, 5);
         i.Exclude = {"x.txt"};
         i.P = i.S = i.E = i.V = i.W = i.C = i.I = i.Q = i.F = i.L = true;
         i.G = i.H = i.R = i.T = i.U = i.K = i.N = i.O = i.X = true;
         i.Y = TXCopyOvewritePrompt::opAlwaysAsk;
         i.Z = i.B = i.J = true;
       }),
       "XCOPY \"C:\\Source Dir\" \"D:\\Target Dir\" /A /M /D:3-5-2024 /EXCLUDE:x.txt /P /S /E /V /W "
       "/C /I /Q /F /L /G /H /R /T /U /K /N /O /X /-Y /Z /B /J",
       readable + "C:\\Source Dir to D:\\Target Dir"},
  });
}

// A value loaded from a file may hold a line break; it must never start a command line
// of its own.
TEST(FileAndFolderItems, LineBreaksInValuesStayOnTheirLine) {
  // Uses CRLF; the rename destinations below use a bare LF, so both break styles are covered.
  const std::string evil = "x\r\nEVIL *";
  const std::vector<std::function<std::unique_ptr<TCustomProjectItem>()>> makers = {
      Make<TCopyItem>([&](auto& i) {
        AddSource(i, evil);
        i.Destination = evil;
      }),
      Make<TMoveFilesItem>([&](auto& i) {
        i.Files = {evil};
        i.Destination = evil;
      }),
      Make<TDeleteItem>([&](auto& i) { i.Files = {evil}; }),
      Make<TAttribItem>([&](auto& i) { i.Path = evil; }),
      Make<TMakeDirItem>([&](auto& i) { i.Path = evil; }),
      Make<TChangeDirItem>([&](auto& i) { i.Path = evil; }),
      Make<TDeleteDirItem>([&](auto& i) { i.Dir = evil; }),
      Make<TRenameDirItem>([&](auto& i) {
        i.Dir = evil;
        i.Destination = "y\nEVIL *";
      }),
      Make<TRenameFileItem>([&](auto& i) {
        i.FileName = evil;
        i.Destination = "y\nEVIL *";
      }),
      Make<TReplaceItem>([&](auto& i) {
        i.SrcPath = evil;
        i.DestPath = evil;
      }),
      Make<TXCopyItem>([&](auto& i) {
        i.Src = evil;
        i.Dest = evil;
        i.Exclude = {evil};
      }),
  };
  // Every item must give exactly one line, and no line may start with the injected command. The
  // trace names the item class so a failure points to it.
  for (const auto& make : makers) {
    const auto item = make();
    SCOPED_TRACE(std::string(item->ClassName()));
    const TStrings lines = SplitLines(item->GetBatchText());
    EXPECT_EQ(lines.size(), 1u);
    for (const auto& line : lines) EXPECT_FALSE(line.starts_with("EVIL")) << line;
  }
}

TEST(FileAndFolderItems, NewNameIsTheLastPartOfThePath) {
  // The last path part is taken after trimming and unquoting. A trailing backslash is dropped
  // once, so "a" followed by two backslashes, and a bare "C:\", both give an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"new.txt", "new.txt"},           {" \"C:\\x\\new.txt\" ", "new.txt"},
      {"D:\\x\\New Name\\", "New Name"}, {"D:new", "new"},
      {"C:\\", ""},                   {"\"\"", ""},
      {"a\\\\", ""},
  };
  for (const auto& [typed, name] : cases) EXPECT_EQ(NewNameOf(typed), name) << typed;
}

TEST(FileAndFolderItems, DisabledItemsWriteNothing) {
  // With both items disabled, the generated batch is only its "@ECHO OFF" header line.
  TProject project;
  project.Add<TMakeDirItem>().Path = "x";
  project.Add<TXCopyItem>().Src = "a";
  for (int i = 0; i < project.Count(); ++i) project.Items(i).Enabled = false;
  EXPECT_EQ(testing::GenerateBatch(project), "@ECHO OFF\r\n");
}

// The COPY dialog shows the paths only: a source that comes back unchanged keeps its
// type, a new or edited one has none, and blank lines are dropped.
TEST(FileAndFolderEditorMapping, CopySourcesKeepTheirTypeWhileTheirPathStays) {
  // The duplicate a.bin with a different type shows how the two a.bin lines are matched to types
  // when the list is read back.
  TCopyItem copy;
  AddSource(copy, "a.bin", TFileType::stBinary);
  AddSource(copy, "b.txt", TFileType::stASCII);
  AddSource(copy, "a.bin", TFileType::stASCII);
  TEditorValues values;
  copy.ToEditor(values);
  // Each path is written followed by CRLF, the last one included.
  EXPECT_EQ(values.Text("memSrcFiles"), "a.bin\r\nb.txt\r\na.bin\r\n");
  // " a.bin " is trimmed and takes the first a.bin's binary type, the blank line is dropped, the
  // new c.txt has no type, the second a.bin takes ASCII, and b.txt keeps ASCII.
  values.SetText("memSrcFiles", " a.bin \r\n\r\nc.txt\r\na.bin\r\nb.txt");
  copy.FromEditor(values);
  ASSERT_EQ(copy.Sources.Count(), 4u);
  const std::pair<std::string, TFileType> expected[] = {{"a.bin", TFileType::stBinary},
                                                        {"c.txt", TFileType::stUndef},
                                                        {"a.bin", TFileType::stASCII},
                                                        {"b.txt", TFileType::stASCII}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(copy.Sources[i].Path, expected[i].first);
    EXPECT_EQ(copy.Sources[i].SourceType, expected[i].second);
  }
  // The untyped c.txt writes no switch after its path; the others write /B or /A.
  EXPECT_EQ(copy.GetBatchText(),
            "COPY /-Y a.bin /B\r\nCOPY /-Y c.txt\r\nCOPY /-Y a.bin /A\r\nCOPY /-Y b.txt /A");
}

TEST(FileAndFolderEditorMapping, AttributesAreTheGridRowsOrdinals) {
  // Grid row ordinals are 0 for frUndef, 1 for frSet and 2 for frNotSet, as the checks below show.
  TDeleteItem del;
  del.Hidden = TFileAttr::frNotSet;
  del.ReparsePoints = TFileAttr::frSet;
  TEditorValues values;
  del.ToEditor(values);
  EXPECT_EQ(values.Index("attHidden"), 2);
  EXPECT_EQ(values.Index("attReparsePoints"), 1);
  EXPECT_EQ(values.Index("attReadOnly"), 0);
  // Setting ordinal 0 returns Hidden to frUndef.
  values.SetIndex("attHidden", 0);
  values.SetIndex("attSystem", 2);
  values.SetIndex("attArch", 7);  // no such state: kept
  del.FromEditor(values);
  EXPECT_EQ(del.Hidden, TFileAttr::frUndef);
  EXPECT_EQ(del.System, TFileAttr::frNotSet);
  EXPECT_EQ(del.Arch, TFileAttr::frUndef);
}

// A new item's picker offers today; the picker's date is taken only with /D, so a
// dialog confirmed without it leaves the date alone.
TEST(FileAndFolderEditorMapping, XCopyDateOnlyWithTheBox) {
  // A new item has no date stored, yet its picker shows Today().
  TXCopyItem xcopy;
  TEditorValues values;
  xcopy.ToEditor(values);
  EXPECT_EQ(values.Date("dtpD_Date"), Today());
  EXPECT_TRUE(values.Entries("lbxExclude").empty());
  // The box is unchecked, so the shown date is not copied and D_Date stays 0.
  xcopy.FromEditor(values);
  EXPECT_EQ(xcopy.D_Date, 0);

  values.SetChecked("cbxD", true);
  values.SetDate("dtpD_Date", DateValue(2024, 3, 5));
  // Unlike the batch output, the stored exclude list keeps the blank entry.
  values.SetEntries("lbxExclude", {"a.txt", ""});
  xcopy.FromEditor(values);
  EXPECT_EQ(xcopy.D_Date, DateValue(2024, 3, 5));
  EXPECT_EQ(xcopy.Exclude, (std::vector<std::string>{"a.txt", ""}));
  // Once a date is stored, the picker shows it in place of today.
  xcopy.ToEditor(values);
  EXPECT_EQ(values.Date("dtpD_Date"), DateValue(2024, 3, 5));
}

TEST(FileAndFolderEditorMapping, FileListsKeepBlankLines) {
  TDeleteItem del;
  del.Files = {"a", "", "b"};
  TEditorValues values;
  del.ToEditor(values);
  // Each entry, the blank one included, is written followed by CRLF.
  EXPECT_EQ(values.Text("memFiles"), "a\r\n\r\nb\r\n");
  // Bare LF separators are read as well. The blank middle line is kept, and no empty entry is
  // added at the end.
  values.SetText("memFiles", "x\n\ny");
  del.FromEditor(values);
  EXPECT_EQ(del.Files, (std::vector<std::string>{"x", "", "y"}));
}

}  // namespace
}  // namespace palvetta
