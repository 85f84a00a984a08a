/*
 * Checks the batch and readable texts of control-of-flow items: bookmarks, GOTO, IF/ELSE blocks,
 * CALL, EXIT, program runs, PUSHD/POPD, SETLOCAL/ENDLOCAL, START, CMD, subroutines with argument
 * checks, and the subroutine dispatcher. Standalone items go through ExpectTexts. Inside a
 * project, each dispatcher row becomes a CALL to an enabled subroutine, a GOTO, or a REM line
 * saying why it was left out. Other tests check that hostile values start no command, that one run
 * looks up dispatch targets without querying the project per dispatcher, that block lines and
 * labels take no redirection, that indistinguishable bookmark names stop generation, and that
 * disabled items write nothing.
 */
#include "items/control_of_flow/control_of_flow_items.h"

#include <gtest/gtest.h>

#include "support/item_texts.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "model/batch_generator.h"
#include "model/project.h"
#include "model/project_reader_writer.h"
#include "model/quoting.h"
#include "support/project_files.h"
#include "support/sample_items.h"

namespace palvetta {
namespace {

// An unnamed bookmark writes an empty batch text, and a named one writes its label line.
TEST(GotoLabelItem, Texts) {
  TGotoLabelItem label;
  EXPECT_EQ(label.GetBatchText(), "");
  EXPECT_EQ(label.GetHumanReadableText(), "<u>Unnamed</u> bookmark");
  label.Name = "Done";
  EXPECT_EQ(label.GetBatchText(), ":Done");
  EXPECT_EQ(label.GetHumanReadableText(), "Done");
}

TEST(SubroutineItem, HeaderAndLabelWithoutArguments) {
  TSubroutineItem sub;
  sub.Name = "Backup";
  // Without a description or arguments, the header is only the separator and name REM lines, then
  // an empty line and the label.
  EXPECT_EQ(sub.GetBatchText(), "REM -----------------------\r\nREM SUBroutine Backup\r\n\r\n:Backup");
  EXPECT_EQ(sub.GetHumanReadableText(), "Subroutine: Backup");
  EXPECT_EQ(TSubroutineItem().GetHumanReadableText(), "Subroutine: <u>unnamed</u>");
}

TEST(SubroutineItem, ChecksItsArgumentsAndFailsWithExitCodeOne) {
  TSubroutineItem sub;
  sub.Name = "Backup";
  // The line break in the description splits it into separate REM lines, each under the
  // Description: heading.
  sub.Descr = "Copies\r\nfiles";
  TRunParam& target = sub.RunParams.Add();
  target.Param = "Target";
  target.Descr = "where to";
  // A required argument adds a check after the label. %~1 is the first argument without its
  // quotes, and if it is empty a message is echoed and EXIT /B 1 leaves the subroutine.
  target.ParamCheck = TParamCheck::pcRequired;
  EXPECT_EQ(sub.GetBatchText(),
            "REM -----------------------\r\nREM SUBroutine Backup\r\n"
            "REM -----------------------\r\nREM Description:\r\nREM Copies\r\nREM files\r\n"
            "REM -----------------------\r\nREM Parameters:\r\nREM Name: Target\r\n"
            "REM Description: where to\r\n\r\n:Backup\r\n"
            "REM Check parameter Target\r\nIF \"%~1\"==\"\" (\r\n"
            "ECHO Parameter Target can not be empty!\r\nEXIT /B 1\r\n)");
}

TEST(SubroutineItem, NamesWithLineBreaksStayOnTheirLines) {
  TSubroutineItem sub;
  // The name, the argument name and the description each carry a line break, the last one a lone
  // \n.
  sub.Name = "A\r\ndel *";
  TRunParam& arg = sub.RunParams.Add();
  arg.Param = "x\r\ndel *";
  arg.Descr = "y\ndel *";
  // SplitLines cuts the text at its line ends, so a line starting with del would be a command
  // cmd.exe runs.
  for (const auto& line : SplitLines(sub.GetBatchText())) {
    EXPECT_FALSE(line.starts_with("del")) << line;
  }
}

TEST(SubroutineEndItem, Texts) {
  TSubroutineEndItem end;
  EXPECT_EQ(end.GetBatchText(), "REM End of Subroutine -----");
  EXPECT_EQ(end.GetHumanReadableText(), "End of subroutine");
}


// Texts of items that stand on their own, without a project.

using testing::AddRunParam;
using testing::ExpectBatchTexts;
using testing::ExpectTexts;
using testing::Make;
using testing::TTextCase;

// The shared strings are readable texts that do not depend on the item's values.
TEST(ControlOfFlowItems, BatchAndReadableTexts) {
  const std::string startText = "Start a separate window to run";
  const std::string cmdText = "Start a new instance of the Windows command interpreter";
  const std::string setLocalText = "Begin localization of environment changes in a batch file.";
  const std::string pushdText = "Store the current directory for later use";
  ExpectTexts({
      // Bookmark and GOTO
      {Make<TGotoLabelItem>([](auto& i) { i.Name = " \t "; }), "", "<u>Unnamed</u> bookmark"},
      {Make<TGotoItem>([](auto&) {}), "GOTO :", "Go to <u>unknown bookmark</u>"},
      {Make<TGotoItem>([](auto& i) { i.LabelName = "Done"; }), "GOTO :Done", "Go to Done"},
      {Make<TGotoItem>([](auto& i) { i.LabelName = " Done "; }), "GOTO :Done", "Go to  Done "},

      // IF blocks: each item writes only its own line; nothing checks the balance.
      {Make<TIfItem>([](auto&) {}), "IF  (", "IF <u>unspecified condition</u>"},
      {Make<TIfItem>([](auto& i) { i.Condition = "NOT EXIST \"C:\\a b\\x.txt\""; }),
       "IF NOT EXIST \"C:\\a b\\x.txt\" (", "IF NOT EXIST \"C:\\a b\\x.txt\""},
      {Make<TElseItem>([](auto&) {}), ") ELSE (", "ELSE"},
      {Make<TIfEndItem>([](auto&) {}), ")", "End of IF (End of ELSE)"},

      // CALL
      {Make<TCallItem>([](auto&) {}), "CALL", "Call external <u>unknown batch file</u>"},
      {Make<TCallItem>([](auto& i) { i.BatchFileName = "job.cmd"; }), "CALL job.cmd",
       "Call external batch file job.cmd"},
      {Make<TCallItem>([](auto& i) {
         // The file name with blanks is quoted. The parameters are written as they stand, their
         // own quotes kept.
         i.BatchFileName = "C:\\My Batches\\job.cmd";
         i.BatchFileParams = "one \"two 2\"";
       }),
       "CALL \"C:\\My Batches\\job.cmd\" one \"two 2\"",
       "Call external batch file C:\\My Batches\\job.cmd"},
      {Make<TCallItem>([](auto& i) {
         // The & in the name forces quotes, and the trailing blank and tab of the parameters are
         // trimmed.
         i.BatchFileName = "R&D.cmd";
         i.BatchFileParams = "x  \t";
       }),
       "CALL \"R&D.cmd\" x", "Call external batch file R&D.cmd"},

      // EXIT
      {Make<TExitItem>([](auto&) {}), "EXIT /B", "Exit this batch file"},
      {Make<TExitItem>([](auto& i) { i.ErrorCode = " \t"; }), "EXIT /B", "Exit this batch file"},
      {Make<TExitItem>([](auto& i) { i.ErrorCode = " 3 "; }), "EXIT /B 3",
       "Exit this batch file with exit code 3"},

      // Run a program
      {Make<TRunProgramItem>([](auto&) {}), "", "Launch <u>unknown program</u>"},
      {Make<TRunProgramItem>([](auto& i) { i.Path = "C:\\Tools\\x.exe"; }), "C:\\Tools\\x.exe",
       "Launch C:\\Tools\\x.exe"},
      {Make<TRunProgramItem>([](auto& i) {
         // The program path is quoted for its blank, and the stored arguments follow in order.
         // Their descriptions and checks never reach the batch line.
         i.Path = "C:\\My Tools\\x.exe";
         AddRunParam(i.RunParams, "-a", "first switch");
         AddRunParam(i.RunParams, "\"b c\"", "a file", TParamCheck::pcRequired);
       }),
       "\"C:\\My Tools\\x.exe\" -a \"b c\"", "Launch C:\\My Tools\\x.exe"},
      // Entries are joined as stored, an empty one included.
      {Make<TRunProgramItem>([](auto& i) {
         // The empty middle entry leaves two blanks between -a and -b.
         i.Path = "x.exe";
         AddRunParam(i.RunParams, "-a", "");
         AddRunParam(i.RunParams, "", "");
         AddRunParam(i.RunParams, "-b", "");
       }),
       "x.exe -a  -b", "Launch x.exe"},

      // PUSHD / POPD
      {Make<TPushdItem>([](auto&) {}), "PUSHD .", pushdText},
      {Make<TPushdItem>([](auto& i) { i.Path = "  "; }), "PUSHD .", pushdText},
      {Make<TPushdItem>([](auto& i) { i.Path = "D:\\x"; }), "PUSHD D:\\x",
       pushdText + " and switch to directory D:\\x"},
      {Make<TPushdItem>([](auto& i) { i.Path = "C:\\My Dir"; }), "PUSHD \"C:\\My Dir\"",
       pushdText + " and switch to directory C:\\My Dir"},
      {Make<TPopdItem>([](auto&) {}), "POPD", "Restore saved current directory."},

      // SETLOCAL / ENDLOCAL
      {Make<TSetLocalItem>([](auto&) {}), "SETLOCAL", setLocalText},
      {Make<TSetLocalItem>([](auto& i) { i.EnableExtensions = TEnableExtensions::eeEnable; }),
       "SETLOCAL ENABLEEXTENSIONS", setLocalText},
      {Make<TSetLocalItem>([](auto& i) {
         // SETLOCAL writes only options set to enable or disable, so an unset item stays bare.
         i.EnableDelayedExpansion = TEnableDelayedExpansion::edeEnable;
       }),
       "SETLOCAL ENABLEDELAYEDEXPANSION", setLocalText},
      {Make<TSetLocalItem>([](auto& i) {
         i.EnableExtensions = TEnableExtensions::eeEnable;
         // Extensions are always written before delayed expansion.
         i.EnableDelayedExpansion = TEnableDelayedExpansion::edeDisable;
       }),
       "SETLOCAL ENABLEEXTENSIONS DISABLEDELAYEDEXPANSION", setLocalText},
      {Make<TSetLocalItem>([](auto& i) {
         i.EnableExtensions = TEnableExtensions::eeDisable;
         i.EnableDelayedExpansion = TEnableDelayedExpansion::edeEnable;
       }),
       "SETLOCAL DISABLEEXTENSIONS ENABLEDELAYEDEXPANSION", setLocalText},
      {Make<TEndLocalItem>([](auto&) {}), "ENDLOCAL",
       "End localization of environment changes in a batch file."},

      // START: the title is always written, since START takes a first quoted argument
      // as the title.
      {Make<TStartItem>([](auto&) {}), "START \"\"", startText + " <u>unknown</u> program"},
      {Make<TStartItem>([](auto& i) { i.ExePath = "C:\\My Tools\\x.exe"; }),
       "START \"\" \"C:\\My Tools\\x.exe\"", startText + " C:\\My Tools\\x.exe"},
      {Make<TStartItem>([](auto& i) {
         // With every option set, the order is title, /D, /I, window size, separate or shared,
         // priority, /NODE, /AFFINITY, /WAIT, /B, then the program and its parameters. The working
         // folder is quoted.
         i.Title = "My Title";
         i.DPath = "C:\\Work Dir";
         i.I = true;
         i.MinMax = TStartItemMinMax::mmMin;
         i.SeparateShared = TStartItemSeparateShared::ssSeparate;
         i.Priority = TStartItemPriority::pLOW;
         i.UseNode = true;
         i.Node = 1;
         i.Affinity = "0x3";
         i.Wait = true;
         i.B = true;
         i.ExePath = "tool.exe";
         i.Params = "-x \"y z\"";
       }),
       "START \"My Title\" /D \"C:\\Work Dir\" /I /MIN /SEPARATE /LOW /NODE 1 /AFFINITY 0x3 "
       "/WAIT /B "
       "tool.exe -x \"y z\"",
       startText + " tool.exe"},
      {Make<TStartItem>([](auto& i) {
         // The working folder is quoted even though it has no blank.
         i.DPath = "D:\\w";
         i.MinMax = TStartItemMinMax::mmMax;
         i.SeparateShared = TStartItemSeparateShared::ssShared;
         i.Priority = TStartItemPriority::pNORMAL;
         i.ExePath = "x.exe";
       }),
       "START \"\" /D \"D:\\w\" /MAX /SHARED /NORMAL x.exe", startText + " x.exe"},
      // A folder pasted with its own quotes is quoted once.
      {Make<TStartItem>([](auto& i) {
         i.DPath = "\"D:\\My Work\"";
         i.ExePath = "x.exe";
       }),
       "START \"\" /D \"D:\\My Work\" x.exe", startText + " x.exe"},
      {Make<TStartItem>([](auto& i) {
         // Each priority value writes its own switch name, here and in the three cases below.
         i.Priority = TStartItemPriority::pHIGH;
         i.ExePath = "x.exe";
       }),
       "START \"\" /HIGH x.exe", startText + " x.exe"},
      {Make<TStartItem>([](auto& i) {
         i.Priority = TStartItemPriority::pREALTIME;
         i.ExePath = "x.exe";
       }),
       "START \"\" /REALTIME x.exe", startText + " x.exe"},
      {Make<TStartItem>([](auto& i) {
         i.Priority = TStartItemPriority::pABOVENORMAL;
         i.ExePath = "x.exe";
       }),
       "START \"\" /ABOVENORMAL x.exe", startText + " x.exe"},
      {Make<TStartItem>([](auto& i) {
         i.Priority = TStartItemPriority::pBELOWNORMAL;
         i.ExePath = "x.exe";
       }),
       "START \"\" /BELOWNORMAL x.exe", startText + " x.exe"},
      // A node is written when asked for or when it is positive.
      {Make<TStartItem>([](auto& i) {
         i.Node = 2;
         i.ExePath = "x.exe";
       }),
       "START \"\" /NODE 2 x.exe", startText + " x.exe"},
      {Make<TStartItem>([](auto& i) {
         // UseNode with the node left at its default writes /NODE 0.
         i.UseNode = true;
         i.ExePath = "x.exe";
       }),
       "START \"\" /NODE 0 x.exe", startText + " x.exe"},
      {Make<TStartItem>([](auto& i) {
         // A negative node, a blank folder and a blank affinity each leave nothing.
         i.Node = -1;
         i.DPath = "  ";
         i.Affinity = " \t";
         i.ExePath = "x.exe";
       }),
       "START \"\" x.exe", startText + " x.exe"},
      {Make<TStartItem>([](auto& i) { i.ExePath = "  "; }), "START \"\"",
       startText + " <u>unknown</u> program"},

      // CMD: the colour switch is always written.
      {Make<TCMDItem>([](auto&) {}), "CMD /T:07", cmdText},
      {Make<TCMDItem>([](auto& i) {
         // /T: holds the background as the first hex digit and the text colour as the second, so 1
         // and 14 give 1E. The order is encoding, /Q, /D, /T:, /E:, /F:, /V:, /S, then /K with the
         // command, because the window is to remain.
         i.CMDOutputEncoding = TCMDOutputEncoding::oeANSI;
         i.Q = true;
         i.D = true;
         i.BGColor = 1;
         i.TextColor = 14;
         i.CMDCommandExtenions = TCMDCommandExtenions::ecEnable;
         i.CMDNameCompletion = TCMDNameCompletion::ncEnable;
         i.CMDEnvVarExpansion = TCMDEnvVarExpansion::veEnable;
         i.ExecStr = true;
         i.S = true;
         i.CMDRemainTerminate = TCMDRemainTerminate::stRemain;
         i.Str = "dir";
       }),
       "CMD /A /Q /D /T:1E /E:ON /F:ON /V:ON /S /K dir", cmdText},
      {Make<TCMDItem>([](auto& i) {
         // 15 and 10 give /T:FA. Disabled options write OFF, and terminate puts /C before the
         // command.
         i.CMDOutputEncoding = TCMDOutputEncoding::oeUnicode;
         i.BGColor = 15;
         i.TextColor = 10;
         i.CMDCommandExtenions = TCMDCommandExtenions::ecDisable;
         i.CMDNameCompletion = TCMDNameCompletion::ncDisable;
         i.CMDEnvVarExpansion = TCMDEnvVarExpansion::veDisable;
         i.ExecStr = true;
         i.Str = "echo hi";
       }),
       "CMD /U /T:FA /E:OFF /F:OFF /V:OFF /C echo hi", cmdText},
      // The command string and its switches only when the string is to run and not blank.
      {Make<TCMDItem>([](auto& i) {
         // Without ExecStr, the command string, /S and /K are all left out.
         i.S = true;
         i.CMDRemainTerminate = TCMDRemainTerminate::stRemain;
         i.Str = "dir";
       }),
       "CMD /T:07", cmdText},
      {Make<TCMDItem>([](auto& i) {
         // A blank command string leaves them out too, even with ExecStr set.
         i.ExecStr = true;
         i.S = true;
         i.Str = " \t ";
       }),
       "CMD /T:07", cmdText},

      // Subroutines
      {Make<TSubroutineItem>([](auto&) {}),
       "REM -----------------------\r\nREM SUBroutine \r\n\r\n:",
       "Subroutine: <u>unnamed</u>"},
      // A blank description writes no description block; an argument without a check
      // is listed but not checked. Empty lines inside the header stay.
      {Make<TSubroutineItem>([](auto& i) {
         // The unchecked argument gets its Name and an empty Description line, and no check
         // follows the label.
         i.Name = "S";
         i.Descr = " \r\n\t";
         AddRunParam(i.RunParams, "A", "");
       }),
       "REM -----------------------\r\nREM SUBroutine S\r\n"
       "REM -----------------------\r\nREM Parameters:\r\nREM Name: A\r\nREM Description: \r\n"
       "\r\n:S",
       "Subroutine: S"},
      {Make<TSubroutineItem>([](auto& i) {
         i.Name = "Log";
         // The empty line inside the description stays as a bare REM line. The trailing line break
         // adds no further REM line.
         i.Descr = "Writes a line\r\n\r\nto the log\r\n";
       }),
       "REM -----------------------\r\nREM SUBroutine Log\r\n"
       "REM -----------------------\r\nREM Description:\r\nREM Writes a line\r\nREM \r\n"
       "REM to the log\r\n\r\n:Log",
       "Subroutine: Log"},
      // Every check kind; an empty argument may stand for a path that must not exist.
      // Names in ECHO lines are text: ^ & | < > ( ) outside double quotes get a caret.
      {Make<TSubroutineItem>([](auto& i) {
         // A path-must-exist check follows the empty check for the same argument and prints the
         // path through FOR /F's %%P, so its characters reach ECHO as text. A must-not-exist check
         // tests existence only for a non-empty argument, and no-check writes nothing. REM lines
         // keep the names unescaped.
         i.Name = "Copy";
         i.Descr = "Copies files";
         AddRunParam(i.RunParams, "Source (R&D)", "what", TParamCheck::pcPathMustExist);
         AddRunParam(i.RunParams, "Target", "where", TParamCheck::pcPathMustNOTExist);
         AddRunParam(i.RunParams, "\"My (x)\" & <y>|z", "how", TParamCheck::pcRequired);
         AddRunParam(i.RunParams, "Verbose", "", TParamCheck::pcNoCheck);
       }),
       "REM -----------------------\r\n"
       "REM SUBroutine Copy\r\n"
       "REM -----------------------\r\n"
       "REM Description:\r\n"
       "REM Copies files\r\n"
       "REM -----------------------\r\n"
       "REM Parameters:\r\n"
       "REM Name: Source (R&D)\r\n"
       "REM Description: what\r\n"
       "REM Name: Target\r\n"
       "REM Description: where\r\n"
       "REM Name: \"My (x)\" & <y>|z\r\n"
       "REM Description: how\r\n"
       "REM Name: Verbose\r\n"
       "REM Description: \r\n"
       "\r\n"
       ":Copy\r\n"
       "REM Check parameter Source (R&D)\r\n"
       "IF \"%~1\"==\"\" (\r\n"
       "ECHO Parameter Source ^(R^&D^) can not be empty!\r\n"
       "EXIT /B 1\r\n"
       ")\r\n"
       "IF NOT EXIST \"%~1\" (\r\n"
       "FOR /F \"delims=\" %%P IN (\"%~1\") DO ECHO Path %%P must exist!\r\n"
       "EXIT /B 1\r\n"
       ")\r\n"
       "REM Check parameter Target\r\n"
       "IF NOT \"%~2\"==\"\" IF EXIST \"%~2\" (\r\n"
       "FOR /F \"delims=\" %%P IN (\"%~2\") DO ECHO Path %%P must NOT exist!\r\n"
       "EXIT /B 1\r\n"
       ")\r\n"
       "REM Check parameter \"My (x)\" & <y>|z\r\n"
       "IF \"%~3\"==\"\" (\r\n"
       "ECHO Parameter \"My (x)\" ^& ^<y^>^|z can not be empty!\r\n"
       "EXIT /B 1\r\n"
       ")",
       "Subroutine: Copy"},

      // A dispatcher outside a project finds no subroutine, so a named target is a bookmark.
      {Make<TSubroutineDispatcherItem>([](auto&) {}),
       "REM -------------------------\r\nREM Subroutine dispatcher based on variable",
       "Check <u>unknown variable</u> and go to corresponding SUB or LABEL"},
      {Make<TSubroutineDispatcherItem>([](auto& i) {
         // The row's Parameters, x, are not written, because a GOTO takes none.
         i.VarName = "Mode";
         TDispatcherItem& row = i.Dispatcher.Add();
         row.Value = "b";
         row.SubOrLabel = "Backup";
         row.Parameters = "x";
       }),
       "REM -------------------------\r\nREM Subroutine dispatcher based on variable Mode\r\n"
       "IF \"%Mode%\"==\"b\" GOTO :Backup",
       "Check variable Mode and go to corresponding SUB or LABEL"},
  });
}

// Adds a subroutine with the given name and enabled state, which the dispatcher tests look up.
TSubroutineItem& AddSubroutine(TProject& project, const std::string& name, bool enabled) {
  auto& sub = project.Add<TSubroutineItem>();
  sub.Name = name;
  sub.Enabled = enabled;
  return sub;
}

// Adds a bookmark in the same way, so a row's target can be a subroutine, a bookmark, both or
// neither.
TGotoLabelItem& AddBookmark(TProject& project, const std::string& name, bool enabled) {
  auto& label = project.Add<TGotoLabelItem>();
  label.Name = name;
  label.Enabled = enabled;
  return label;
}

// User text in a REM line or a label must not start a line of its own, which cmd.exe
// would run as a command.
TEST(ControlOfFlowItems, UserTextInRemLinesAndLabelsStaysOnItsLine) {
  // A disabled subroutine named Old, the target of a dispatcher row below.
  TProject project;
  AddSubroutine(project, "Old", false);

  // A bookmark's line break would become a blank, where cmd.exe ends the label: refused.
  auto& label = project.Add<TGotoLabelItem>();
  label.Name = "A\r\nB";
  EXPECT_THROW(label.GetBatchText(), std::runtime_error);

  auto& sub = project.Add<TSubroutineItem>();
  // In a subroutine, each line break, whether \r\n, a lone \n or a lone \r, becomes one blank in
  // the REM lines, the label and the ECHO message alike.
  sub.Name = "Sub\ndel *";
  AddRunParam(sub.RunParams, "x\r\ny", "d\re", TParamCheck::pcRequired);
  EXPECT_EQ(sub.GetBatchText(),
            "REM -----------------------\r\nREM SUBroutine Sub del *\r\n"
            "REM -----------------------\r\nREM Parameters:\r\nREM Name: x y\r\n"
            "REM Description: d e\r\n\r\n:Sub del *\r\n"
            "REM Check parameter x y\r\nIF \"%~1\"==\"\" (\r\n"
            "ECHO Parameter x y can not be empty!\r\nEXIT /B 1\r\n)");

  auto& dispatcher = project.Add<TSubroutineDispatcherItem>();
  // The line break in the variable name becomes a blank in the REM header.
  dispatcher.VarName = "Mo\r\nde";
  // A row with a value but no target, and a row whose target is disabled, each write one REM line,
  // their line breaks turned to blanks. That gives four lines: separator, header and two rows.
  TDispatcherItem& blank = dispatcher.Dispatcher.Add();
  blank.Value = "a\nb";
  TDispatcherItem& disabled = dispatcher.Dispatcher.Add();
  disabled.Value = "c\r\nd";
  disabled.SubOrLabel = "Old";
  const TStrings lines = SplitLines(dispatcher.GetBatchText());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "REM Subroutine dispatcher based on variable Mo de");
  EXPECT_EQ(lines[2], "REM Left out: value a b has no subroutine or bookmark to go to");
  EXPECT_EQ(lines[3], "REM Left out: value c d goes to Old, which is disabled");
}

// Dispatcher rows against a project's subroutines and bookmarks.

struct DispatchCase {
  std::string value;
  std::string subOrLabel;
  std::string parameters;
  std::string line;
};

// The fields that are the user's own batch syntax keep it, but on one line and without a
// caret that joins the next line; every other value is quoted or escaped.
TEST(ControlOfFlowItems, HostileValuesNeverStartACommand) {
  // Line breaks become blanks, and a trailing caret is doubled so it cannot join the next line.
  // CMD's string keeps its & as the user's own syntax.
  ExpectBatchTexts({
      {Make<TCMDItem>([](auto& i) {
         i.ExecStr = true;
         i.Str = "ECHO a & ECHO b\r\nECHO c^";
       }),
       "CMD /T:07 /C ECHO a & ECHO b ECHO c^^"},
      {Make<TCallItem>([](auto& i) {
         // Quotes inside the file name are dropped before it is quoted, so its & characters stay
         // inside the quotes. The parameters' caret is doubled.
         i.BatchFileName = "x\" & ECHO INJ & \".cmd";
         i.BatchFileParams = "a\r\nECHO INJ^";
       }),
       "CALL \"x & ECHO INJ & .cmd\" a ECHO INJ^^"},
      {Make<TRunProgramItem>([](auto& i) {
         // Percent signs in the program path are doubled. The argument keeps its quotes and inner
         // caret, and its line break becomes a blank.
         i.Path = "%~x\"&.exe";
         AddRunParam(i.RunParams, "\"a ^\" b\nc", "");
       }),
       "\"%%~x&.exe\" \"a ^\" b c"},
      {Make<TStartItem>([](auto& i) {
         // Title and folder lose their inner quotes before being quoted. The affinity is quoted
         // for its &, and the parameters' trailing caret is doubled.
         i.Title = "t\" & ECHO INJ & \"";
         i.DPath = "D:\\w\" & \"x";
         i.Affinity = "0x3&x";
         i.ExePath = "x.exe";
         i.Params = "-a\r\n-b^";
       }),
       "START \"t & ECHO INJ & \" /D \"D:\\w & x\" /AFFINITY \"0x3&x\" x.exe -a -b^^"},
      {Make<TExitItem>([](auto& i) { i.ErrorCode = "1 & ECHO INJ>canary"; }),
       "EXIT /B 1 ^& ECHO INJ^>canary"},
      {Make<TGotoItem>([](auto& i) { i.LabelName = "x & ECHO INJ %~"; }), "GOTO :x ^& ECHO INJ %%~"},
      {Make<TGotoLabelItem>([](auto& i) { i.Name = "a%~b^"; }), ":a%%~b^^"},
      // A "%" in the variable's name would end the test's reference early.
      {Make<TSubroutineDispatcherItem>([](auto& i) {
         // The percent signs are dropped from the name, in both the REM line and the reference,
         // which leaves Mode 50 & ~x.
         i.VarName = "Mode 50% & %~x";
         TDispatcherItem& row = i.Dispatcher.Add();
         row.Value = "b";
         row.SubOrLabel = "S";
       }),
       "REM -------------------------\r\nREM Subroutine dispatcher based on variable Mode 50 & ~x\r\n"
       "IF \"%Mode 50 & ~x%\"==\"b\" GOTO :S"},
  });
}

// Each case is checked alone in its own dispatcher, then all together in one, against the
// subroutines and bookmarks added here. Names are matched without regard to case.
TEST(SubroutineDispatcherItem, ChoosesCallGotoOrLeftOutPerRow) {
  TProject project;
  // A target naming an enabled subroutine gives a CALL with the parameters. One naming only
  // disabled items gives a left-out REM line. Anything else gives a GOTO, even a name the project
  // does not hold.
  AddSubroutine(project, "Backup", true);
  AddSubroutine(project, "Old", false);
  AddBookmark(project, "Done", true);
  AddBookmark(project, "Skipped", false);
  AddSubroutine(project, "Both", false);  // a disabled subroutine beside an enabled bookmark
  AddBookmark(project, "both", true);
  AddSubroutine(project, "Twin", true);  // an enabled subroutine wins over the bookmark
  AddBookmark(project, "Twin", true);
  AddSubroutine(project, "Mixed", false);  // only disabled items of either kind
  AddBookmark(project, "Mixed", false);
  AddSubroutine(project, "Again", false);  // one enabled subroutine of the name suffices
  AddSubroutine(project, "again", true);
  AddSubroutine(project, "\xC3\x84pfel", true);  // Äpfel: folded beyond ASCII

  // The CALL keeps the row's spelling of the target, so backup calls :backup. Parameters are
  // trimmed of trailing blanks, and a GOTO drops them.
  const DispatchCase cases[] = {
      {"b", "backup", "C:\\x 1", "IF \"%Mode%\"==\"b\" CALL :backup C:\\x 1"},
      {"c", "Backup", "", "IF \"%Mode%\"==\"c\" CALL :Backup"},
      {"t", "Twin", "p \t ", "IF \"%Mode%\"==\"t\" CALL :Twin p"},
      {"a", "AGAIN", "", "IF \"%Mode%\"==\"a\" CALL :AGAIN"},
      {"u", "\xC3\xA4PFEL", "", "IF \"%Mode%\"==\"u\" CALL :\xC3\xA4PFEL"},
      {"o", "Old", "x", "REM Left out: value o goes to Old, which is disabled"},
      {"s", "skipped", "", "REM Left out: value s goes to skipped, which is disabled"},
      {"m", "Mixed", "", "REM Left out: value m goes to Mixed, which is disabled"},
      {"d", "Done", "ignored", "IF \"%Mode%\"==\"d\" GOTO :Done"},
      {"x", "Both", "p", "IF \"%Mode%\"==\"x\" GOTO :Both"},
      {"n", "Nowhere", "p", "IF \"%Mode%\"==\"n\" GOTO :Nowhere"},
      {"Two Words", "Done", "", "IF \"%Mode%\"==\"Two Words\" GOTO :Done"},
      {"e", " \t ", "p", "REM Left out: value e has no subroutine or bookmark to go to"},
      // Stray blanks around the target are no part of it: still a CALL, not a GOTO.
      {"bl", " Backup  ", "", "IF \"%Mode%\"==\"bl\" CALL :Backup"},
      {"ol", "Old ", "", "REM Left out: value ol goes to Old, which is disabled"},
      {"", "", "", "REM Left out: value  has no subroutine or bookmark to go to"},
      // A value stands in the test's quotes, which it cannot end; the parameters and the
      // target are escaped, so neither can start a command or close a block.
      // CALL expands the parameters once more: a literal "%" is written for both expansions.
      {"v\" & ECHO INJ & \"", "Backup", "a&b %~ c)", "IF \"%Mode%\"==\"v & ECHO INJ &\" CALL :Backup a^&b %%%%~ c^)"},
      {"p", "Backup", "a%b 50%% %Target% %1 x^y", "IF \"%Mode%\"==\"p\" CALL :Backup a%%%%b 50%%%% %Target% %1 x^^y"},
      {"w\r\nECHO INJ", "N&x", "", "IF \"%Mode%\"==\"w ECHO INJ\" GOTO :N^&x"},
      {"50%", "Done", "", "IF \"%Mode%\"==\"50%%\" GOTO :Done"},
      {"%~", "", "", "REM Left out: value %%~ has no subroutine or bookmark to go to"},
  };
  // The header every dispatcher writes before its rows.
  const std::string header =
      "REM -------------------------\r\nREM Subroutine dispatcher based on variable Mode";

  // all collects every row, so its text is the header followed by each case's line, in order.
  auto& all = project.Add<TSubroutineDispatcherItem>();
  all.VarName = "Mode";
  std::string allText = header;
  for (const auto& c : cases) {
    // A failing check names its case by the expected line.
    SCOPED_TRACE(c.line);
    // single holds only this case's row, so its text is the header plus that one line.
    auto& single = project.Add<TSubroutineDispatcherItem>();
    single.VarName = "Mode";
    for (auto* dispatcher : {&single, &all}) {
      TDispatcherItem& row = dispatcher->Dispatcher.Add();
      row.Value = c.value;
      row.SubOrLabel = c.subOrLabel;
      row.Parameters = c.parameters;
    }
    // Checking each row alone first pins a failure to its case, where the combined text would hide
    // which row differs.
    EXPECT_EQ(single.GetBatchText(), header + "\r\n" + c.line);
    allText += "\r\n" + c.line;
  }
  // Rows keep their order, and no line keeps a trailing blank.
  EXPECT_EQ(all.GetBatchText(), allText);
  // The readable text names the variable and does not depend on the rows.
  EXPECT_EQ(all.GetHumanReadableText(), "Check variable Mode and go to corresponding SUB or LABEL");
}

// The items with the generator.

// The project's lists, counting the items' requests before passing them on.
class TCountingLists : public IProjectLists {
 public:
  // Wraps a project's lists and passes each request on unchanged, after counting it.
  explicit TCountingLists(IProjectLists& project) : FProject(project) {}
  // The number of requests of any kind that reached the wrapper.
  int Requests = 0;

  void GetLabelsList(TItemList& list) override {
    ++Requests;
    FProject.GetLabelsList(list);
  }
  void GetSubroutinesList(TItemList& list) override {
    ++Requests;
    FProject.GetSubroutinesList(list);
  }
  void GetVarList(TStrings& list) override {
    ++Requests;
    FProject.GetVarList(list);
  }
  int PositionAmong(const TCustomProjectItem& item, const TClass& cls) override {
    ++Requests;
    return FProject.PositionAmong(item, cls);
  }

 private:
  // Held by reference, so the wrapped lists must outlive the wrapper.
  IProjectLists& FProject;
};

// Were each dispatcher to look through the project for its targets, a project's batch
// file would take time that grows with the square of its size; a run finds the names
// once for all of them.
TEST(SubroutineDispatcherItem, ARunFindsTheTargetsWithoutAskingTheProjectForEachDispatcher) {
  // Three dispatchers share the same three rows, each resolving differently: backup to an enabled
  // subroutine, Done to an enabled bookmark, Old to a disabled one.
  TProject project;
  AddSubroutine(project, "Backup", true);
  project.Add<TSubroutineEndItem>();
  AddBookmark(project, "Done", true);
  AddBookmark(project, "Old", false);
  std::vector<TSubroutineDispatcherItem*> dispatchers;
  for (int n = 0; n < 3; ++n) {
    auto& dispatcher = project.Add<TSubroutineDispatcherItem>();
    dispatcher.VarName = "Mode";
    for (const char* target : {"backup", "Done", "Old"}) {
      TDispatcherItem& row = dispatcher.Dispatcher.Add();
      row.Value = target;
      row.SubOrLabel = target;
    }
    dispatchers.push_back(&dispatcher);
  }
  // A dispatcher's ProjectLists reaches the project, and the wrapper forwards to it.
  TCountingLists lists(*dispatchers.front()->ProjectLists());
  // Every dispatcher now asks the wrapper, so any lookup made through an item during the run is
  // counted.
  for (auto* dispatcher : dispatchers) dispatcher->SetProjectLists(&lists);

  const std::string rows =
      "REM -------------------------\r\nREM Subroutine dispatcher based on variable Mode\r\n"
      "IF \"%Mode%\"==\"backup\" CALL :backup\r\nIF \"%Mode%\"==\"Done\" GOTO :Done\r\n"
      "REM Left out: value Old goes to Old, which is disabled\r\n";
  // The subroutine and its end move after the main part, behind an EXIT /B. The enabled bookmark
  // stays where it is, and the disabled one writes nothing.
  EXPECT_EQ(testing::GenerateBatch(project),
            "@ECHO OFF\r\n:Done\r\n" + rows + rows + rows +
                "EXIT /B\r\nREM -----------------------\r\nREM SUBroutine Backup\r\n\r\n"
                ":Backup\r\nEXIT /B\r\nREM End of subroutine Backup\r\nREM ----------------- \r\n");
  // No request reached the wrapper, so the targets were found without going through the
  // dispatchers' lists.
  EXPECT_EQ(lists.Requests, 0);
}

// Only EXIT and POPD, commands standing on their own line, get >> log.txt. The label, IF, ELSE and
// end-of-IF lines are written without it.
TEST(ControlOfFlowItems, BlockLinesAndLabelsTakeNoRedirection) {
  TProject project;
  // Sets a redirection on the item and returns it, so one line can add, redirect and fill an item.
  auto redirect = [](TCustomProjectItem& item) -> TCustomProjectItem& {
    item.RedirectTo = "log.txt";
    return item;
  };
  static_cast<TGotoLabelItem&>(redirect(project.Add<TGotoLabelItem>())).Name = "Top";
  static_cast<TIfItem&>(redirect(project.Add<TIfItem>())).Condition = "x==y";
  static_cast<TExitItem&>(redirect(project.Add<TExitItem>())).ErrorCode = "2";
  redirect(project.Add<TElseItem>());
  redirect(project.Add<TPopdItem>());
  redirect(project.Add<TIfEndItem>());
  EXPECT_EQ(testing::GenerateBatch(project),
            "@ECHO OFF\r\n:Top\r\nIF x==y (\r\nEXIT /B 2 >> log.txt\r\n) ELSE (\r\n"
            "POPD >> log.txt\r\n)\r\n");
}

// cmd.exe takes "Skip A" for "Skip": a project holding such a bookmark still loads and
// keeps the name, but makes no batch file, and the message names the bookmark.
TEST(ControlOfFlowItems, ABookmarkNameCmdCannotTellApartLoadsButMakesNoBatchFile) {
  TProject project;
  // Skip B comes first, so it is the bookmark the message names.
  project.Add<TGotoLabelItem>().Name = "Skip B";
  project.Add<TGotoLabelItem>().Name = "Skip A";
  TProject loaded;
  TProjectReaderWriter reader(testing::TestClasses());
  reader.Project = &loaded;
  // The round trip through saved bytes keeps the name with its blank, so loading does not refuse
  // it.
  reader.LoadFromBytes(testing::SaveProject(project));
  ASSERT_EQ(loaded.Count(), 2);
  EXPECT_EQ(static_cast<TGotoLabelItem&>(loaded.Items(1)).Name, "Skip A");

  // MakeBatchFile must throw; reaching ADD_FAILURE means a batch file was made.
  TBatchGenerator maker;
  maker.Project = &loaded;
  try {
    maker.MakeBatchFile();
    ADD_FAILURE() << "made a batch file";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "The bookmark " + LabelNameFault("Skip B"));
  }
  // Names without inner blanks are accepted. The blanks around Skip_A stay after the colon.
  static_cast<TGotoLabelItem&>(loaded.Items(0)).Name = "Skip_B";
  static_cast<TGotoLabelItem&>(loaded.Items(1)).Name = " Skip_A ";
  EXPECT_EQ(testing::GenerateBatch(loaded), "@ECHO OFF\r\n:Skip_B\r\n: Skip_A\r\n");
}

// One of each item, with values that would write a line if enabled. Once all are disabled, the
// file is only its @ECHO OFF header.
TEST(ControlOfFlowItems, DisabledItemsWriteNothing) {
  TProject project;
  project.Add<TGotoLabelItem>().Name = "L";
  project.Add<TGotoItem>().LabelName = "L";
  project.Add<TIfItem>().Condition = "1==1";
  project.Add<TElseItem>();
  project.Add<TIfEndItem>();
  project.Add<TCallItem>().BatchFileName = "b.cmd";
  project.Add<TExitItem>().ErrorCode = "1";
  project.Add<TRunProgramItem>().Path = "x.exe";
  project.Add<TPushdItem>().Path = "C:\\";
  project.Add<TPopdItem>();
  project.Add<TSetLocalItem>();
  project.Add<TEndLocalItem>();
  project.Add<TStartItem>().ExePath = "x.exe";
  project.Add<TCMDItem>();
  auto& dispatcher = project.Add<TSubroutineDispatcherItem>();
  dispatcher.VarName = "V";
  dispatcher.Dispatcher.Add().SubOrLabel = "S";
  project.Add<TSubroutineItem>().Name = "S";
  project.Add<TSubroutineEndItem>();
  project.Add<TSubroutineEndItem>();  // one that closes no subroutine
  for (int i = 0; i < project.Count(); ++i) project.Items(i).Enabled = false;
  EXPECT_EQ(testing::GenerateBatch(project), "@ECHO OFF\r\n");
}

}  // namespace
}  // namespace palvetta
