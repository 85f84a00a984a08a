/*
 * Checks the batch line and the readable text that each compare and search item gives for its
 * field values: FC, COMP, FIND, FINDSTR, PRINT, VERIFY, SORT and write-to-file. ExpectTexts takes
 * cases built by Make, which makes an item and lets a lambda set its fields, and compares both
 * texts of each case. Further tests check three things: values holding quotes, line breaks,
 * percent signs and batch operators stay inside one line; disabled items add nothing to a
 * generated batch file; and only the write-to-file item's own Overwrite is saved, loaded, copied
 * and used for its redirection.
 */
#include "items/compare_search/compare_search_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/field_table.h"
#include "model/project.h"
#include "model/project_reader_writer.h"
#include "support/item_texts.h"
#include "support/project_files.h"

namespace palvetta {
namespace {

using testing::ExpectTexts;
using testing::Make;
using testing::TTextCase;

// An unset FC file name shows as the underlined placeholder in the readable text but leaves
// nothing in the batch line, so the default item writes a bare FC.
TEST(CompareSearchItems, CompareTexts) {
  // The placeholder both FC file names fall back to, and COMP's two paths too.
  const std::string unknown = "<u>unknown file</u>";
  ExpectTexts({
      {Make<TFCItem>([](auto&) {}), "FC", "Compare " + unknown + " with " + unknown},
      {Make<TFCItem>([](auto& i) {
         // The switches come out in a fixed order, not the order they are set here: /C, then /LB
         // with the mismatch count, then the line count as /2, then the two files.
         i.DisregardCase = true;
         i.MaxConsMismatches = 5;
         i.NumberOfLinesAfterMismatch = 2;
         i.FileName1 = "a.txt";
         // A name with blanks around and inside is trimmed and quoted in the batch line ("b
         // c.txt"), but the readable text shows it as typed, blanks included.
         i.FileName2 = " b c.txt ";
       }),
       "FC /C /LB5 /2 a.txt \"b c.txt\"", "Compare a.txt with  b c.txt "},
      {Make<TFCItem>([](auto& i) {
         // With every flag set, the full order shows: /A /B /C /L /LB5 /N /OFFLINE /T /U /W, then
         // /3 for the lines after a mismatch, then the files.
         i.OnlyFirstAndLastDiff = true;
         i.BinaryComp = true;
         i.DisregardCase = true;
         i.ASCII = true;
         i.MaxConsMismatches = 5;
         i.LineNumbers = true;
         i.DoNotSkipOffline = true;
         i.DoNotExpandTabs = true;
         i.Unicode = true;
         i.CompressWhitespace = true;
         i.NumberOfLinesAfterMismatch = 3;
         i.FileName1 = "x";
         i.FileName2 = "y";
       }),
       "FC /A /B /C /L /LB5 /N /OFFLINE /T /U /W /3 x y", "Compare x with y"},
      // A negative mismatch count is written; a line count only when positive.
      {Make<TFCItem>([](auto& i) {
         // The -2 is written as /LB-2, but the -1 line count writes nothing. The missing second
         // file leaves no trailing argument in the batch line, only the placeholder in the
         // readable text.
         i.MaxConsMismatches = -2;
         i.NumberOfLinesAfterMismatch = -1;
         i.FileName1 = "x";
       }),
       "FC /LB-2 x", "Compare x with " + unknown},

      // COMP always ends in /M, so that it never asks whether to compare more files.
      {Make<TCompItem>([](auto&) {}), "COMP   /M",
       "Compare the contents of " + unknown + " with " + unknown},
      {Make<TCompItem>([](auto& i) {
         // Plain names stay unquoted. The empty default above still keeps the blanks between COMP,
         // its two empty paths and /M, which gives three blanks.
         i.Path1 = "a";
         i.Path2 = "b";
       }),
       "COMP a b /M", "Compare the contents of a with b"},
      {Make<TCompItem>([](auto& i) {
         i.Path1 = "a.bin";
         // The path with a blank is quoted. The switches follow both paths, in this order: /D /A
         // /L /N=12 /C /OFFLINE, then /M.
         i.Path2 = "C:\\Backup Copy\\a.bin";
         i.Decimal = true;
         i.ASCII = true;
         i.LineNum = true;
         i.FirstNLines = 12;
         i.IgnoreCase = true;
         i.DoNotSkipOffline = true;
       }),
       "COMP a.bin \"C:\\Backup Copy\\a.bin\" /D /A /L /N=12 /C /OFFLINE /M",
       "Compare the contents of a.bin with C:\\Backup Copy\\a.bin"},
      {Make<TCompItem>([](auto& i) {
         i.Path1 = "a";
         i.Path2 = "b";
         // A negative line count writes no /N= switch at all.
         i.FirstNLines = -3;
       }),
       "COMP a b /M", "Compare the contents of a with b"},
  });
}

// FIND has its own placeholders for the string and the files. FINDSTR's empty readable text ends
// in a blank after "places".
TEST(CompareSearchItems, SearchTexts) {
  const std::string unknownString = "Search for string <u>unknown</u> string";
  ExpectTexts({
      // FIND: the file argument is always written, quoted; quotes in the text doubled.
      {Make<TFindItem>([](auto&) {}), "FIND \"\" \"\"",
       "Search for <u>unknown string</u> in <u>unknown files</u>"},
      {Make<TFindItem>([](auto& i) {
         // The quotes of the text are doubled inside FIND's quoted string. The path is quoted even
         // though it has no blank.
         i.SearchFor = "say \"hi\"";
         i.Path = "C:\\logs\\*.log";
       }),
       "FIND \"say \"\"hi\"\"\" \"C:\\logs\\*.log\"", "Search for say \"hi\" in C:\\logs\\*.log"},
      {Make<TFindItem>([](auto& i) {
         i.SearchFor = "error";
         // A path already wrapped in quotes and blanks is trimmed and quoted once in the batch
         // line; the readable text keeps it as typed. The switches come before the string in the
         // order /V /C /N /I /OFFLINE.
         i.Path = " \"C:\\My Logs\\a.log\" ";
         i.NotContaining = true;
         i.OnlyCount = true;
         i.LineNumbers = true;
         i.IgnoreCase = true;
         i.DoNotSkipOffline = true;
       }),
       "FIND /V /C /N /I /OFFLINE \"error\" \"C:\\My Logs\\a.log\"",
       "Search for error in  \"C:\\My Logs\\a.log\" "},

      // FINDSTR
      {Make<TFindStrItem>([](auto&) {}), "FINDSTR",
       unknownString + " in <u>unknown</u> places "},
      {Make<TFindStrItem>([](auto& i) {
         // A single word and a plain path need no quotes and no /C: switch.
         i.SearchFor = "hello";
         i.Path = "a.txt";
       }),
       "FINDSTR hello a.txt", "Search for string hello in a.txt"},
      {Make<TFindStrItem>([](auto& i) {
         // Text with a blank goes in /C:"..." so that FINDSTR takes it as one string and not as
         // separate search words. /R makes the readable text say regular expression.
         i.SearchFor = "hello world";
         i.Path = "C:\\My Files\\*.txt";
         i.Regular = true;
       }),
       "FINDSTR /R /C:\"hello world\" \"C:\\My Files\\*.txt\"",
       "Search for regular expression hello world in C:\\My Files\\*.txt"},
      // A single word as literal text.
      {Make<TFindStrItem>([](auto& i) {
         // /C: is written even though the word has no blank, and the readable text still says
         // string.
         i.SearchFor = "x";
         i.SearchAsLiteral = true;
         i.Path = "a.txt";
       }),
       "FINDSTR /C:\"x\" a.txt", "Search for string x in a.txt"},
      // Strings from a file, searched in folders for the path's file name. The list of
      // folders is one argument: its semicolons would split it for cmd.exe otherwise.
      {Make<TFindStrItem>([](auto& i) {
         // The strings file replaces the search text: /G:words.txt stands where the string would,
         // after /I.
         i.FindStrItem_SearchFor = TFindStrItem_SearchFor::sfStringsFromFile;
         i.SearchStringsFile = "words.txt";
         i.FindStrItem_SearchIn = TFindStrItem_SearchIn::siDirList;
         // With a folder list, only the file-name part of Path, *.cfg, reaches the batch line. Its
         // folder C:\x is dropped there but kept in the readable text.
         i.ListOfDirs = "C:\\a;C:\\b";
         i.Path = "C:\\x\\*.cfg";
         i.IgnoreCase = true;
       }),
       "FINDSTR /I /G:words.txt /D:\"C:\\a;C:\\b\" *.cfg",
       "Search for string strings stored in file words.txt in C:\\x\\*.cfg"},
      {Make<TFindStrItem>([](auto& i) {
         i.SearchFor = "x";
         i.FindStrItem_SearchIn = TFindStrItem_SearchIn::siDirList;
         i.ListOfDirs = "C:\\a";
         // A drive-relative path loses its drive and its blanks: " D:*.log " becomes *.log,
         // written after the search word x.
         i.Path = " D:*.log ";
       }),
       "FINDSTR /D:C:\\a x *.log", "Search for string x in  D:*.log "},
      {Make<TFindStrItem>([](auto& i) {
         i.SearchFor = "x";
         i.FindStrItem_SearchIn = TFindStrItem_SearchIn::siDirList;
         // With no path, a folder-list search looks for *.*, and the readable text names the
         // folders in place of a path.
         i.ListOfDirs = "C:\\a";
       }),
       "FINDSTR /D:C:\\a x *.*", "Search for string x in folders C:\\a"},
      {Make<TFindStrItem>([](auto& i) {
         i.SearchFor = "x";
         i.FindStrItem_SearchIn = TFindStrItem_SearchIn::siFileList;
         // With a file list, Path is not written at all, though the readable text still shows it.
         // /F: quotes a list file whose name has a blank.
         i.FileListFile = "my files.txt";
         i.Path = "ignored.txt";
       }),
       "FINDSTR /F:\"my files.txt\" x", "Search for string x in ignored.txt"},
      {Make<TFindStrItem>([](auto& i) { i.FileListFile = "files.txt"; }), "FINDSTR",
       "Search for string list of files stored in files.txt in <u>unknown</u> places "},
      {Make<TFindStrItem>([](auto& i) {
         // With every flag set, the order is /B /E /L /R /S /I /X /V /N /M /O /P /OFFLINE, then
         // /A: with the colour. With both /L and /R set, the readable text says regular
         // expression.
         i.BegLine = true;
         i.EndLine = true;
         i.Literal = true;
         i.Regular = true;
         i.Subdir = true;
         i.IgnoreCase = true;
         i.ExactMatch = true;
         i.NotMatch = true;
         i.LineNumbers = true;
         i.OnlyFileName = true;
         i.Offset = true;
         i.SkipNonPrint = true;
         i.DoNotSkipOffline = true;
         i.SetColor = true;
         // The colour is written as one hex digit, so 10 gives /A:A.
         i.Color = 10;
         i.SearchFor = "x";
         i.Path = "a.txt";
       }),
       "FINDSTR /B /E /L /R /S /I /X /V /N /M /O /P /OFFLINE /A:A x a.txt",
       "Search for regular expression x in a.txt"},
      // A colour without the box writes nothing.
      {Make<TFindStrItem>([](auto& i) {
         i.Color = 4;
         i.SearchFor = "x";
       }),
       "FINDSTR x", "Search for string x in <u>unknown</u> places "},
      {Make<TFindStrItem>([](auto& i) {
         // SetColor with the colour left at its default writes /A:0.
         i.SetColor = true;
         i.SearchFor = "x";
       }),
       "FINDSTR /A:0 x", "Search for string x in <u>unknown</u> places "},
  });
}

TEST(CompareSearchItems, PrintVerifySortTexts) {
  ExpectTexts({
      {Make<TPrintItem>([](auto&) {}), "PRINT", "Print <u>unknown</u> file"},
      {Make<TPrintItem>([](auto& i) {
         i.Path = "C:\\My Docs\\report.txt";
         // The device goes into /D:, and the path with blanks is quoted.
         i.Device = "LPT2";
       }),
       "PRINT /D:LPT2 \"C:\\My Docs\\report.txt\"", "Print file C:\\My Docs\\report.txt"},
      {Make<TPrintItem>([](auto& i) {
         i.Path = "a.txt";
         i.Device = "LPT2";
         // ToDefaultDevice drops /D: whatever Device holds.
         i.ToDefaultDevice = true;
       }),
       "PRINT a.txt", "Print file a.txt"},
      {Make<TPrintItem>([](auto& i) {
         i.Path = "a.txt";
         // A device made only of blanks counts as no device.
         i.Device = "  ";
       }),
       "PRINT a.txt", "Print file a.txt"},

      {Make<TVerifyItem>([](auto&) {}), "VERIFY ON", "Enable file write verification"},
      {Make<TVerifyItem>([](auto& i) { i.Enable = false; }), "VERIFY OFF",
       "Disable file write verification"},

      // SORT leaves out what is at SORT's own defaults; without a file it reads standard
      // input.
      {Make<TSORTItem>([](auto&) {}), "SORT", "Sort lines in standard input"},
      {Make<TSORTItem>([](auto& i) {
         // None of these values writes a switch: a record length of 0, a memory size of 100, a
         // start column of 0, a blank locale and a blank path. So the item still reads standard
         // input.
         i.Rec = 0;
         i.M = 100;
         i.N = 0;
         i.L = " ";
         i.Path = " ";
       }),
       "SORT", "Sort lines in standard input"},
      {Make<TSORTItem>([](auto& i) {
         // The order is /R /+N /M /REC /L, then the input file, then /T and /O. The input file is
         // quoted even without blanks, and an output path that carries its own quotes is quoted
         // only once.
         i.R = true;
         i.N = 3;
         i.M = 2048;
         i.Rec = 8192;
         i.L = "C";
         i.Path = "names.txt";
         i.TemporaryPath = "C:\\Temp Dir";
         i.OutputPath = "\"sorted.txt\"";
       }),
       "SORT /R /+3 /M 2048 /REC 8192 /L C \"names.txt\" /T \"C:\\Temp Dir\" /O \"sorted.txt\"",
       "Sort lines in names.txt"},
      {Make<TSORTItem>([](auto& i) {
         // A record length of 4096 writes no /REC, while a memory size of 161 is written. The
         // output file is quoted.
         i.Rec = 4096;
         i.M = 161;
         i.OutputPath = "out.txt";
       }),
       "SORT /M 161 /O \"out.txt\"", "Sort lines in standard input"},
  });
}

TEST(CompareSearchItems, WriteToFileTexts) {
  ExpectTexts({
      {Make<TWriteToFileItem>([](auto&) {}), ">>\"\" ECHO(%%",
       "Write <u>unknown</u> variable to <u>unknown</u> file"},
      {Make<TWriteToFileItem>([](auto& i) {
         // The redirection comes first on the line, with >> to append and the path quoted,
         // followed by ECHO( and the variable's reference.
         i.VarName = "RESULT";
         i.Path = "C:\\out\\log.txt";
       }),
       ">>\"C:\\out\\log.txt\" ECHO(%RESULT%", "Write variable RESULT to file \"C:\\out\\log.txt\""},
      {Make<TWriteToFileItem>([](auto& i) {
         i.VarName = "X";
         i.Path = "C:\\a b.txt";
       }),
       ">>\"C:\\a b.txt\" ECHO(%X%", "Write variable X to file \"C:\\a b.txt\""},
      {Make<TWriteToFileItem>([](auto& i) {
         // In text mode VarName is not used. Overwrite turns >> into >, and the path's own quotes
         // and blanks are dropped before it is quoted again.
         i.Mode = TWriteToFileMode::wtfText;
         i.Text = "done";
         i.VarName = "ignored";
         i.Overwrite = true;
         i.Path = " \"out.txt\" ";
       }),
       ">\"out.txt\" ECHO(done", "Write text \"done\" to file \"out.txt\""},
      {Make<TWriteToFileItem>([](auto& i) {
         i.Mode = TWriteToFileMode::wtfText;
         // Empty text still writes ECHO(. That line appends an empty line, where a bare ECHO would
         // print ECHO's on/off state.
         i.Path = "out.txt";
       }),
       ">>\"out.txt\" ECHO(", "Write <u>unknown</u> text to file \"out.txt\""},
  });
}

// Values are data: whatever they hold, each item writes one line, and nothing in it can
// close the block it stands in or start a second command.
TEST(CompareSearchItems, ValuesCannotBreakTheLine) {
  ExpectTexts({
      // FIND keeps the whole text inside quotes: doubled quotes never leave them.
      {Make<TFindItem>([](auto& i) {
         // Doubling the quote after 5 keeps the & inside FIND's string. In the path, the quotes
         // are dropped and the line break becomes a blank, so the path stays one quoted argument.
         i.SearchFor = "5\" & del x";
         i.Path = "C:\\R&D\\\"x\".txt\r\ndel y";
       }),
       "FIND \"5\"\" & del x\" \"C:\\R&D\\x.txt del y\"",
       "Search for 5\" & del x in C:\\R&D\\\"x\".txt\r\ndel y"},
      // A percent sign is searched for as typed; a variable reference expands.
      {Make<TFindItem>([](auto& i) {
         // So 100% is written as 100%%, while %USERNAME% is left as a reference.
         i.SearchFor = "100% of %USERNAME%";
         i.Path = "a.txt";
       }),
       "FIND \"100%% of %USERNAME%\" \"a.txt\"", "Search for 100% of %USERNAME% in a.txt"},
      // FINDSTR: a single word with batch syntax in it is quoted (FINDSTR reads a quoted
      // word as the same word), plain words stay bare, and other specials get carets.
      {Make<TFindStrItem>([](auto& i) {
         // The & is kept safe by quoting the word, not by putting a caret before it.
         i.SearchFor = "a&b";
         i.Path = "f.txt";
       }),
       "FINDSTR \"a&b\" f.txt", "Search for string a&b in f.txt"},
      {Make<TFindStrItem>([](auto& i) {
         // The blanks around the word are trimmed before it is quoted, but the readable text keeps
         // them.
         i.SearchFor = " x|y<z>^ ";
         i.Path = "f.txt";
       }),
       "FINDSTR \"x|y<z>^\" f.txt", "Search for string  x|y<z>^  in f.txt"},
      {Make<TFindStrItem>([](auto& i) {
         // The ) in a bare word gets a caret, so it cannot close an enclosing block. The path with
         // parentheses is quoted instead.
         i.SearchFor = "a)b";
         i.Path = "f(1).txt";
       }),
       "FINDSTR a^)b \"f(1).txt\"", "Search for string a)b in f(1).txt"},
      // Inside /C:"..." a quote is FINDSTR's \"; cmd.exe still reads it as a quote, so
      // what follows it is outside quotes for cmd.exe and gets carets.
      {Make<TFindStrItem>([](auto& i) {
         // The quote before hi turns cmd.exe's quoting off, so the & gets a caret. The quote after
         // bye turns it back on before /C:'s closing quote.
         i.SearchFor = "say \"hi & bye\"";
         i.Path = "f.txt";
       }),
       "FINDSTR /C:\"say \\\"hi ^& bye\\\"\" f.txt", "Search for string say \"hi & bye\" in f.txt"},
      {Make<TFindStrItem>([](auto& i) {
         // A quote in a single word also forces quotes, with FINDSTR's \" inside. After that odd
         // quote, cmd.exe reads the path's & as outside quotes, so it gets a caret even though the
         // path is quoted.
         i.SearchFor = "a\"b";
         i.Path = "x&y.txt";
       }),
       "FINDSTR \"a\\\"b\" \"x^&y.txt\"", "Search for string a\"b in x&y.txt"},
      {Make<TFindStrItem>([](auto& i) {
         // Line breaks become blanks in both values, and the resulting blank forces /C: on the
         // search text.
         i.SearchFor = "one\r\ndel x";
         i.Path = "f.txt\r\ndel y";
       }),
       "FINDSTR /C:\"one del x\" \"f.txt del y\"", "Search for string one\r\ndel x in f.txt\r\ndel y"},
      {Make<TPrintItem>([](auto& i) {
         // The device is not quoted, so its & gets a caret and stays text within the /D: argument.
         i.Device = "LPT1 & del x";
         i.Path = "a.txt";
       }),
       "PRINT /D:LPT1 ^& del x a.txt", "Print file a.txt"},
      {Make<TSORTItem>([](auto& i) {
         // The locale is careted in the same way, while the input path is quoted with its line
         // break turned into a blank.
         i.L = "C) & del x";
         i.Path = "in.txt\r\ndel y";
       }),
       "SORT /L C^) ^& del x \"in.txt del y\"", "Sort lines in in.txt\r\ndel y"},
      {Make<TFCItem>([](auto& i) {
         // FC quotes each file name. The quotes already in the second name are dropped, which
         // leaves "c d&x".
         i.FileName1 = "a&b.txt";
         i.FileName2 = "\"c d\"&x";
       }),
       "FC \"a&b.txt\" \"c d&x\"", "Compare a&b.txt with \"c d\"&x"},
      // Write to file: the text is written as text. A "%" expands only where it names a
      // variable, so %DATE% gives the date and 100% stays 100%.
      {Make<TWriteToFileItem>([](auto& i) {
         // Outside quotes, each of & ( ) | > gets a caret, so ECHO( writes them as text.
         i.Mode = TWriteToFileMode::wtfText;
         i.Text = "a & del x (1) | y > z";
         i.Path = "out.txt";
       }),
       ">>\"out.txt\" ECHO(a ^& del x ^(1^) ^| y ^> z",
       "Write text \"a & del x (1) | y > z\" to file \"out.txt\""},
      {Make<TWriteToFileItem>([](auto& i) {
         i.Mode = TWriteToFileMode::wtfText;
         // Here 100% becomes 100%%, and the line breaks in both the text and the path become
         // blanks.
         i.Text = "%DATE% is 100%\r\ndel x";
         i.Path = "out.txt\r\ndel y";
       }),
       ">>\"out.txt del y\" ECHO(%DATE% is 100%% del x",
       "Write text \"%DATE% is 100%\r\ndel x\" to file \"out.txt\r\ndel y\""},
      {Make<TWriteToFileItem>([](auto& i) {
         // Each & in the name gets a caret, so even a name that closes its reference early cannot
         // start a second command.
         i.VarName = "A%&del x&%";
         i.Path = "out.txt";
       }),
       ">>\"out.txt\" ECHO(%A%^&del x^&%%", "Write variable A%&del x&% to file \"out.txt\""},
  });
}

// Each class in kCompareSearchItemClasses is added once and disabled. The generated file must keep
// only its @ECHO OFF header.
TEST(CompareSearchItems, DisabledItemsWriteNothing) {
  TProject project;
  for (const TClass* cls : kCompareSearchItemClasses) {
    project.AddItem(*cls, -1).Enabled = false;
  }
  EXPECT_EQ(testing::GenerateBatch(project), "@ECHO OFF\r\n");
}

// The item's own Overwrite is stored in the base's place under the base's name; the
// redirection flag it hides is never stored, and the base's redirection of the item
// appends.
TEST(WriteToFileItem, OwnOverwriteTakesTheBasesPlaceInFiles) {
  TProject project;
  auto& item = project.Add<TWriteToFileItem>();
  item.Overwrite = true;
  // The cast reaches the base's Overwrite, which the item's field of the same name hides. The two
  // are set to opposite values so the test can tell which one is stored.
  static_cast<TCustomProjectItem&>(item).Overwrite = false;
  item.RedirectTo = "log.txt";
  item.Path = "out.txt";
  item.VarName = "X";

  std::vector<std::string> names;
  // Only saved fields are collected. A single Overwrite appears, in the base's place after
  // RedirectTo.
  ForEachField(TWriteToFileItem::Class, [&](const TField& row) {
    if (row.Saved()) names.emplace_back(row.Name);
  });
  EXPECT_EQ(names, (std::vector<std::string>{"Enabled", "RedirectTo", "Overwrite", "GUID", "Path",
                                             "Text", "VarName", "Mode"}));

  // With the item's flag true and the base's false, the saved text must hold Overwrite TRUE, so
  // the stored value is the item's.
  const std::string saved = testing::SaveProject(project);
  EXPECT_NE(saved.find("<Overwrite>TRUE</Overwrite>"), std::string::npos) << saved;

  // Swapping the two values shows that the base's flag is never written: no TRUE appears.
  static_cast<TCustomProjectItem&>(item).Overwrite = true;
  item.Overwrite = false;
  EXPECT_EQ(testing::SaveProject(project).find("<Overwrite>TRUE</Overwrite>"), std::string::npos);

  TProject loaded;
  TProjectReaderWriter reader(testing::TestClasses());
  reader.Project = &loaded;
  // The first saved bytes are loaded, so the item's Overwrite comes back true and the base's stays
  // false.
  reader.LoadFromBytes(saved);
  ASSERT_EQ(loaded.Count(), 1);
  auto& back = static_cast<TWriteToFileItem&>(loaded.Items(0));
  EXPECT_TRUE(back.Overwrite);
  EXPECT_FALSE(static_cast<TCustomProjectItem&>(back).Overwrite);
  // The item's Overwrite gives > to out.txt. The base's redirection to log.txt still appends with
  // >>, because the base's flag is false.
  EXPECT_EQ(testing::GenerateBatch(loaded), "@ECHO OFF\r\n>\"out.txt\" ECHO(%X% >> log.txt\r\n");

  TWriteToFileItem copy;
  // Assign carries over the item's Overwrite and also leaves the base's flag false.
  copy.Assign(back);
  EXPECT_TRUE(copy.Overwrite);
  EXPECT_FALSE(static_cast<TCustomProjectItem&>(copy).Overwrite);
}

}  // namespace
}  // namespace palvetta
