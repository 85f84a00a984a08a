/*
 * Tests the batch tokenizer through TokenizeBatchText. Each sample text's tokens are turned into
 * kind-and-text pieces and compared with an expected list. The cases are grouped by comments and
 * labels, variables, strings and operators, escapes, blocks, and line and UTF-8 handling.
 * ExpectExactCover then checks the rules every tokenization must keep, whatever the input:
 * contiguous non-empty tokens, neighbours of differing kind, and no token starting inside a UTF-8
 * character. It is run over a golden generated batch file, over random texts built from batch
 * fragments, and over random bytes.
 */
#include "app/batch_highlighter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "batch_text_tokens.h"

namespace palvetta {
namespace {

using enum TBatchTokenKind;

// A token with its text copied out of the input, so that expected results can be written as
// literal kind and text pairs and compared with the defaulted equality.
struct TPiece {
  TBatchTokenKind Kind;
  std::string Text;
  friend bool operator==(const TPiece&, const TPiece&) = default;
};

std::string KindName(TBatchTokenKind kind) {
  // Indexed by the kind's numeric value, so these names must stay in the same order as the
  // enumerators of TBatchTokenKind, or failure messages print the wrong kind.
  static const char* const names[] = {"Comment", "Command", "Label",    "Variable",
                                      "String",  "Number",  "Operator", "PlainText"};
  return names[static_cast<int>(kind)];
}

// Prints as Kind[text], so that a failing case shows where the colours went wrong.
void PrintTo(const TPiece& piece, std::ostream* out) {
  *out << KindName(piece.Kind) << "[" << piece.Text << "]";
}

// Turns tokens into pieces, so a mismatch shows the text of each token rather than its offsets.
std::vector<TPiece> Pieces(std::string_view text) {
  std::vector<TPiece> pieces;
  for (const auto& token : TokenizeBatchText(text))
    pieces.push_back({token.Kind, std::string(text.substr(token.Start, token.Length))});
  return pieces;
}

// One input text and the exact token sequence it must produce, including every plain-text gap.
struct TCase {
  std::string Text;
  std::vector<TPiece> Expected;
};

void ExpectTokens(const std::vector<TCase>& cases) {
  for (const auto& c : cases) {
    // Many cases share one EXPECT_EQ, so the trace names the input text that failed.
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(Pieces(c.Text), c.Expected);
  }
}

// Expected here: REM or :: runs as one Comment to the line end, even over & and >. REMARK is not
// REM. GOTO and CALL colour their target as a Label with or without the colon, but CALL's target
// only when it starts with ':'.
TEST(BatchHighlighter, CommentsAndLabels) {
  ExpectTokens({
      {"REM Copies a folder & more > x", {{Comment, "REM Copies a folder & more > x"}}},
      {"  rem. note", {{PlainText, "  "}, {Comment, "rem. note"}}},
      {"REM:x", {{Comment, "REM:x"}}},
      {"@REM quiet", {{Command, "@"}, {Comment, "REM quiet"}}},
      {"ECHO a & REM b & c",
       {{Command, "ECHO"},
        {PlainText, " a "},
        {Operator, "&"},
        {PlainText, " "},
        {Comment, "REM b & c"}}},
      // Not REM: a program of that name.
      {"REMARK x", {{PlainText, "REMARK x"}}},
      {":: a comment (with) %x%", {{Comment, ":: a comment (with) %x%"}}},
      {":USAGEHINT", {{Label, ":USAGEHINT"}}},
      {"  :Done", {{PlainText, "  "}, {Label, ":Done"}}},
      {"GOTO :USAGEHINT", {{Command, "GOTO"}, {PlainText, " "}, {Label, ":USAGEHINT"}}},
      {"goto End", {{Command, "goto"}, {PlainText, " "}, {Label, "End"}}},
      {"GOTO %Target%", {{Command, "GOTO"}, {PlainText, " "}, {Variable, "%Target%"}}},
      {"CALL :Show decoy",
       {{Command, "CALL"}, {PlainText, " "}, {Label, ":Show"}, {PlainText, " decoy"}}},
      {"CALL other.bat %1", {{Command, "CALL"}, {PlainText, " other.bat "}, {Variable, "%1"}}},
      {"call echo x", {{Command, "call"}, {PlainText, " "}, {Command, "echo"}, {PlainText, " x"}}},
  });
}

// Covers %name%, substring and replace forms, %digit, %*, tilde modifiers, FOR's %%x, and delayed
// !x!. A lone %, a doubled %%, or an unpaired ! stays plain text.
TEST(BatchHighlighter, VariablesOfEveryForm) {
  ExpectTokens({
      {"ECHO %Name%-%name:~1,2%-%x:a=b%",
       {{Command, "ECHO"},
        {PlainText, " "},
        {Variable, "%Name%"},
        {PlainText, "-"},
        {Variable, "%name:~1,2%"},
        {PlainText, "-"},
        {Variable, "%x:a=b%"}}},
      {"ECHO %1 %9 %* %~1 %~dp0 %~$PATH:1",
       {{Command, "ECHO"},
        {PlainText, " "},
        {Variable, "%1"},
        {PlainText, " "},
        {Variable, "%9"},
        {PlainText, " "},
        {Variable, "%*"},
        {PlainText, " "},
        {Variable, "%~1"},
        {PlainText, " "},
        {Variable, "%~dp0"},
        {PlainText, " "},
        {Variable, "%~$PATH:1"}}},
      // %%~a: 'a' is a path modifier letter, yet here it names the variable.
      {"ECHO %%i %%~ni %%~a %%~dpnxI",
       {{Command, "ECHO"},
        {PlainText, " "},
        {Variable, "%%i"},
        {PlainText, " "},
        {Variable, "%%~ni"},
        {PlainText, " "},
        {Variable, "%%~a"},
        {PlainText, " "},
        {Variable, "%%~dpnxI"}}},
      {"ECHO !count! and !x:~0,1!",
       {{Command, "ECHO"},
        {PlainText, " "},
        {Variable, "!count!"},
        {PlainText, " and "},
        {Variable, "!x:~0,1!"}}},
      // A doubled percent sign is a literal one and starts no variable.
      {"ECHO 100%% done %x%", {{Command, "ECHO"}, {PlainText, " 100%% done "}, {Variable, "%x%"}}},
      {"ECHO Hello! How are you!", {{Command, "ECHO"}, {PlainText, " Hello! How are you!"}}},
      {"ECHO 50% off", {{Command, "ECHO"}, {PlainText, " 50% off"}}},
      {"ECHO %", {{Command, "ECHO"}, {PlainText, " %"}}},
      {"ECHO %Target (folder)%",
       {{Command, "ECHO"}, {PlainText, " "}, {Variable, "%Target (folder)%"}}},
      {"%~dp0tool.exe /x", {{Variable, "%~dp0"}, {PlainText, "tool.exe /x"}}},
      {"ECHO 1=[%1]", {{Command, "ECHO"}, {PlainText, " 1=["}, {Variable, "%1"}, {PlainText, "]"}}},
  });
}

// Redirections such as 2>&1 and 2> are single Operator tokens. A quote inside a string can split
// around a variable. Digits count as a Number only when standing alone, as in "x1" and "2x", which
// stay plain.
TEST(BatchHighlighter, StringsNumbersAndOperators) {
  ExpectTokens({
      {"TYPE \"%%L\" >> out.txt 2>&1",
       {{Command, "TYPE"},
        {PlainText, " "},
        {String, "\""},
        {Variable, "%%L"},
        {String, "\""},
        {PlainText, " "},
        {Operator, ">>"},
        {PlainText, " out.txt "},
        {Operator, "2>&1"}}},
      {"DIR>nul 2>nul <in.txt",
       {{Command, "DIR"},
        {Operator, ">"},
        {PlainText, "nul "},
        {Operator, "2>"},
        {PlainText, "nul "},
        {Operator, "<"},
        {PlainText, "in.txt"}}},
      {"DIR | FIND \"x\" && ECHO ok || ECHO failed",
       {{Command, "DIR"},
        {PlainText, " "},
        {Operator, "|"},
        {PlainText, " "},
        {Command, "FIND"},
        {PlainText, " "},
        {String, "\"x\""},
        {PlainText, " "},
        {Operator, "&&"},
        {PlainText, " "},
        {Command, "ECHO"},
        {PlainText, " ok "},
        {Operator, "||"},
        {PlainText, " "},
        {Command, "ECHO"},
        {PlainText, " failed"}}},
      {"COPY \"C:\\My Files\\a&b.txt\" x&CLS",
       {{Command, "COPY"},
        {PlainText, " "},
        {String, "\"C:\\My Files\\a&b.txt\""},
        {PlainText, " x"},
        {Operator, "&"},
        {Command, "CLS"}}},
      // An unclosed quote ends at the line end.
      {"DEL \"a b\nCLS",
       {{Command, "DEL"},
        {PlainText, " "},
        {String, "\"a b"},
        {PlainText, "\n"},
        {Command, "CLS"}}},
      {"EXIT /B 1", {{Command, "EXIT"}, {PlainText, " /B "}, {Number, "1"}}},
      {"SET /A n=15", {{Command, "SET"}, {PlainText, " /A n="}, {Number, "15"}}},
      {"7z.exe a x1 2x", {{PlainText, "7z.exe a x1 2x"}}},
      {"START \"\" /WAIT CMD /C EXIT 7",
       {{Command, "START"},
        {PlainText, " "},
        {String, "\"\""},
        {PlainText, " /WAIT CMD /C EXIT "},
        {Number, "7"}}},
  });
}

// A caret-escaped character stays plain text. In ECHO's text, quotes and keywords are printed, so
// only unquoted operators end it. ON and OFF are commands only as ECHO's whole argument.
TEST(BatchHighlighter, EscapesAndEchoText) {
  ExpectTokens({
      {"ECHO a ^> b ^| c ^& d ^^", {{Command, "ECHO"}, {PlainText, " a ^> b ^| c ^& d ^^"}}},
      {"SET Title=Tom ^& Jerry", {{Command, "SET"}, {PlainText, " Title=Tom ^& Jerry"}}},
      {"ECHO Target ^(folder^) ^<it^>",
       {{Command, "ECHO"}, {PlainText, " Target ^(folder^) ^<it^>"}}},
      // In ECHO's text quotes are printed, and operators inside them are text.
      {"ECHO \"a & b\" & CLS",
       {{Command, "ECHO"},
        {PlainText, " \"a & b\" "},
        {Operator, "&"},
        {PlainText, " "},
        {Command, "CLS"}}},
      {"ECHO first > file.txt",
       {{Command, "ECHO"}, {PlainText, " first "}, {Operator, ">"}, {PlainText, " file.txt"}}},
      {"ECHO IF x GOTO y", {{Command, "ECHO"}, {PlainText, " IF x GOTO y"}}},
      {"ECHO Source (required) - x", {{Command, "ECHO"}, {PlainText, " Source (required) - x"}}},
      {"@ECHO OFF", {{Command, "@ECHO"}, {PlainText, " "}, {Command, "OFF"}}},
      {"echo on", {{Command, "echo"}, {PlainText, " "}, {Command, "on"}}},
      {"ECHO ON and on", {{Command, "ECHO"}, {PlainText, " ON and on"}}},
      {"ECHO.", {{Command, "ECHO"}, {PlainText, "."}}},
      {"ECHO:%x%", {{Command, "ECHO"}, {PlainText, ":"}, {Variable, "%x%"}}},
      // A '^' at the line end joins the next line and escapes its first character.
      {"COPY a ^\r\n&CLS", {{Command, "COPY"}, {PlainText, " a ^\r\n&CLS"}}},
      {"ECHO x ^\nCLS", {{Command, "ECHO"}, {PlainText, " x ^\nCLS"}}},
  });
}

// Parentheses are Operators when they open or close a block. Block depth carries across lines, so
// the ')' three lines below still closes the block. IF and FOR keywords are Commands wherever they
// appear.
TEST(BatchHighlighter, ConditionsLoopsAndBlocks) {
  ExpectTokens({
      {"IF \"%~1\"==\"\" (",
       {{Command, "IF"},
        {PlainText, " "},
        {String, "\""},
        {Variable, "%~1"},
        {String, "\""},
        {Operator, "=="},
        {String, "\"\""},
        {PlainText, " "},
        {Operator, "("}}},
      {"IF /I NOT EXIST \"%~1\" GOTO :EOF",
       {{Command, "IF"},
        {PlainText, " /I "},
        {Command, "NOT"},
        {PlainText, " "},
        {Command, "EXIST"},
        {PlainText, " "},
        {String, "\""},
        {Variable, "%~1"},
        {String, "\""},
        {PlainText, " "},
        {Command, "GOTO"},
        {PlainText, " "},
        {Label, ":EOF"}}},
      {"if errorlevel 1 exit /b 2",
       {{Command, "if"},
        {PlainText, " "},
        {Command, "errorlevel"},
        {PlainText, " "},
        {Number, "1"},
        {PlainText, " "},
        {Command, "exit"},
        {PlainText, " /b "},
        {Number, "2"}}},
      {"IF %x% GEQ 10 ECHO big",
       {{Command, "IF"},
        {PlainText, " "},
        {Variable, "%x%"},
        {PlainText, " "},
        {Command, "GEQ"},
        {PlainText, " "},
        {Number, "10"},
        {PlainText, " "},
        {Command, "ECHO"},
        {PlainText, " big"}}},
      {"IF DEFINED Mode CALL :Run",
       {{Command, "IF"},
        {PlainText, " "},
        {Command, "DEFINED"},
        {PlainText, " Mode "},
        {Command, "CALL"},
        {PlainText, " "},
        {Label, ":Run"}}},
      {"for /F \"usebackq tokens=*\" %%L in (\"C:\\list.txt\") do (",
       {{Command, "for"},
        {PlainText, " /F "},
        {String, "\"usebackq tokens=*\""},
        {PlainText, " "},
        {Variable, "%%L"},
        {PlainText, " "},
        {Command, "in"},
        {PlainText, " "},
        {Operator, "("},
        {String, "\"C:\\list.txt\""},
        {Operator, ")"},
        {PlainText, " "},
        {Command, "do"},
        {PlainText, " "},
        {Operator, "("}}},
      {"FOR /L %%i IN (1,1,5) DO ECHO %%i",
       {{Command, "FOR"},
        {PlainText, " /L "},
        {Variable, "%%i"},
        {PlainText, " "},
        {Command, "IN"},
        {PlainText, " "},
        {Operator, "("},
        {Number, "1"},
        {PlainText, ","},
        {Number, "1"},
        {PlainText, ","},
        {Number, "5"},
        {Operator, ")"},
        {PlainText, " "},
        {Command, "DO"},
        {PlainText, " "},
        {Command, "ECHO"},
        {PlainText, " "},
        {Variable, "%%i"}}},
      {"IF x==y (\r\n  ECHO one\r\n) ELSE (\r\n  ECHO two\r\n) >> log.txt",
       {{Command, "IF"}, {PlainText, " x"},     {Operator, "=="},  {PlainText, "y "},
        {Operator, "("}, {PlainText, "\r\n  "}, {Command, "ECHO"}, {PlainText, " one\r\n"},
        {Operator, ")"}, {PlainText, " "},      {Command, "ELSE"}, {PlainText, " "},
        {Operator, "("}, {PlainText, "\r\n  "}, {Command, "ECHO"}, {PlainText, " two\r\n"},
        {Operator, ")"}, {PlainText, " "},      {Operator, ">>"},  {PlainText, " log.txt"}}},
      // Inside a block the first unescaped ')' ends it, even in ECHO's text.
      {"(ECHO a ^) (b) & CLS",
       {{Operator, "("},
        {Command, "ECHO"},
        {PlainText, " a ^) (b"},
        {Operator, ")"},
        {PlainText, " "},
        {Operator, "&"},
        {PlainText, " "},
        {Command, "CLS"}}},
      // Outside a block a ')' is just a character.
      {")", {{PlainText, ")"}}},
      {"Setlocal enabledelayedexpansion EnableExtensions",
       {{Command, "Setlocal"},
        {PlainText, " "},
        {Command, "enabledelayedexpansion"},
        {PlainText, " "},
        {Command, "EnableExtensions"}}},
  });
}

// Empty text gives no tokens. A line break on its own is plain text. The \r, \n and \r\n breaks
// all split lines. A line starting with a non-ASCII letter is not a command.
TEST(BatchHighlighter, LinesAndUtf8) {
  ExpectTokens({
      {"", {}},
      {"\r\n", {{PlainText, "\r\n"}}},
      {"ECHO a\nECHO b",
       {{Command, "ECHO"}, {PlainText, " a\n"}, {Command, "ECHO"}, {PlainText, " b"}}},
      {"CLS\rCLS\r\n",
       {{Command, "CLS"}, {PlainText, "\r"}, {Command, "CLS"}, {PlainText, "\r\n"}}},
      {"REM été\r\n:Über\r\nGOTO Über",
       {{Comment, "REM été"},
        {PlainText, "\r\n"},
        {Label, ":Über"},
        {PlainText, "\r\n"},
        {Command, "GOTO"},
        {PlainText, " "},
        {Label, "Über"}}},
      {"ECHO Grüße ^é 😀 %Größe%",
       {{Command, "ECHO"}, {PlainText, " Grüße ^é 😀 "}, {Variable, "%Größe%"}}},
      {"SET \"x=ö\"", {{Command, "SET"}, {PlainText, " "}, {String, "\"x=ö\""}}},
      {"ÄCHO x", {{PlainText, "ÄCHO x"}}},
  });
}

// What every tokenization must satisfy, whatever the text.
void ExpectExactCover(std::string_view text, bool validUtf8) {
  // Tokens must tile the text from offset 0 with no gap or overlap. next holds the offset where
  // the following token has to begin.
  const auto tokens = TokenizeBatchText(text);
  std::size_t next = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const auto& token = tokens[i];
    ASSERT_EQ(token.Start, next) << "token " << i;
    // A zero-length token would colour nothing and could repeat forever at one offset.
    ASSERT_GT(token.Length, 0u) << "token " << i;
    if (i > 0) {
      // Two neighbours of the same kind should have been merged into one token.
      ASSERT_NE(token.Kind, tokens[i - 1].Kind) << "token " << i;
    }
    if (validUtf8) {
      // A byte of the form 10xxxxxx continues a UTF-8 character. For "é" (C3 A9), a token starting
      // at A9 gives A9 & C0 = 80 and fails here.
      ASSERT_NE(static_cast<unsigned char>(text[token.Start]) & 0xC0, 0x80)
          << "token " << i << " splits UTF-8";
    }
    next = token.Start + token.Length;
  }
  // The last token must end exactly at the text's end, so no trailing text is left uncoloured.
  ASSERT_EQ(next, text.size());
}

std::string ReadFile(const char* path) {
  // Read in binary so that CR LF line breaks reach the tokenizer unchanged. A missing file yields
  // an empty string.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(BatchHighlighterCover, GeneratedBatchFile) {
  // The path comes from a macro so the test reads the same generated file wherever it runs.
  const std::string text = ReadFile(PALVETTA_GOLDEN_BATCH);
  // Checks that the file really is a batch file before its content is trusted for the checks
  // below.
  ASSERT_NE(text.find("@ECHO OFF"), std::string::npos);
  ExpectExactCover(text, true);
  // Its labels and GOTO targets, in order, and nothing else in label colour.
  const auto pieces = Pieces(text);
  // Gathers every Label-coloured piece, so that a stray label anywhere in the file also fails the
  // comparison.
  std::vector<std::string> labels;
  for (const auto& piece : pieces)
    if (piece.Kind == Label) labels.push_back(piece.Text);
  // The one label definition and the GOTO and CALL targets, in file order. The same name appears
  // four times because each jump to it is a separate piece.
  EXPECT_EQ(labels, (std::vector<std::string>{":USAGEHINT", ":USAGEHINT", ":USAGEHINT", ":Done",
                                              ":Show", ":USAGEHINT"}));
  // Relies on TPiece's equality: the comment must come out as one Comment token with exactly this
  // text.
  EXPECT_NE(std::find(pieces.begin(), pieces.end(), TPiece{Comment, "REM Usage hint"}),
            pieces.end());
}

TEST(BatchHighlighterCover, RandomTextsFromBatchFragments) {
  // Fragments that open or close tokens, such as quotes, carets, percent signs, parentheses and
  // keywords, are mixed with whole multi-byte characters. Concatenating them therefore always
  // gives valid UTF-8.
  static const char* const fragments[] = {
      "ECHO", "echo.", "REM", "::",    ":",  "%",    "%%",  "%%~", "!",     "\"", "^",
      "(",    ")",     "&",   "&&",    "|",  "||",   ">",   ">>",  "<",     "2",  "1",
      ">&",   " ",     "\t",  "\r\n",  "\n", "\r",   "IF",  "NOT", "EXIST", "==", "EQU",
      "GOTO", "CALL",  "FOR", "IN",    "DO", "ELSE", "SET", "é",   "😀",     "€",  "x",
      "Name", "~",     "$",   ":~1,2", "=",  ",",    "@",   "dp0", "a",     "7",
  };
  // A fixed seed makes every run generate the same texts, so a failure can be reproduced.
  std::mt19937 random(20261210);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(fragments) - 1);
  // Up to 40 fragments per text. A draw of zero leaves the text empty, which must yield no tokens.
  std::uniform_int_distribution<int> length(0, 40);
  for (int run = 0; run < 5000; ++run) {
    std::string text;
    for (int n = length(random); n > 0; --n) text += fragments[pick(random)];
    SCOPED_TRACE(text);
    ExpectExactCover(text, true);
    // An ASSERT inside ExpectExactCover only returns from that helper. This stops the loop at the
    // first broken text instead of repeating the failure thousands of times.
    if (HasFatalFailure()) return;
  }
}

TEST(BatchHighlighterCover, RandomBytes) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int run = 0; run < 2000; ++run) {
    // Lengths run from 0 to 63 bytes. For example, a draw of 200 gives 200 % 64 = 8 bytes.
    std::string text(static_cast<std::size_t>(byte(random) % 64), '\0');
    for (char& c : text) c = static_cast<char>(byte(random));
    // Random bytes are usually not valid UTF-8, so only the character-boundary check is skipped.
    // The cover, length and neighbour rules still apply.
    ExpectExactCover(text, false);
    // Stops at the first fatal failure for the same reason as in the fragment test.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace palvetta
