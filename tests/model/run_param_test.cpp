/*
 * Checks the batch lines that TRunParams::GetParamCheckCode writes to test each parameter by its
 * position on the command line, and its result, which tells whether any check was written.
 * CheckCode builds the parameter list from name and check pairs, lets the method append to a
 * TJoinedLines, and returns the text split into lines. The errorLines are written inside each
 * failing IF block.
 */
#include "model/run_param.h"

#include <gtest/gtest.h>

namespace palvetta {
namespace {

struct Entry {
  const char* name;
  TParamCheck check;
};

// emptyMayNotExist is passed through unchanged. When wrote is given it receives the method's
// result, so one call can check both the output and the result.
TStrings CheckCode(std::initializer_list<Entry> entries, const TStrings& errorLines,
                   bool emptyMayNotExist, bool* wrote = nullptr) {
  TRunParams params;
  for (const auto& e : entries) {
    TRunParam& p = params.Add();
    p.Param = e.name;
    p.ParamCheck = e.check;
  }
  TJoinedLines lines;
  const bool result = params.GetParamCheckCode(lines, errorLines, emptyMayNotExist);
  if (wrote) *wrote = result;
  return SplitLines(lines.TakeTrimmedRight());
}

TEST(ParamCheckCode, NoChecksWriteNothing) {
  bool wrote = true;
  // wrote starts true so that the expectation below shows the method set it to false.
  EXPECT_TRUE(CheckCode({{"A", TParamCheck::pcNoCheck}}, {"EXIT /B"}, false, &wrote).empty());
  EXPECT_FALSE(wrote);
}

TEST(ParamCheckCode, Required) {
  bool wrote = false;
  EXPECT_EQ(CheckCode({{"Source", TParamCheck::pcRequired}}, {"GOTO :USAGEHINT"}, false, &wrote),
            (TStrings{"REM Check parameter Source", "IF \"%~1\"==\"\" (",
                      "ECHO Parameter Source can not be empty!", "GOTO :USAGEHINT", ")"}));
  EXPECT_TRUE(wrote);
}

TEST(ParamCheckCode, PathMustExist) {
  // The checked parameter is second, so it is read as %~2. A must-exist check writes the empty
  // test first and the existence test after it.
  EXPECT_EQ(CheckCode({{"A", TParamCheck::pcNoCheck}, {"Src", TParamCheck::pcPathMustExist}},
                      {"EXIT /B 1"}, false),
            (TStrings{"REM Check parameter Src", "IF \"%~2\"==\"\" (",
                      "ECHO Parameter Src can not be empty!", "EXIT /B 1", ")",
                      "IF NOT EXIST \"%~2\" (", "FOR /F \"delims=\" %%P IN (\"%~2\") DO ECHO Path %%P must exist!", "EXIT /B 1", ")"}));
}

TEST(ParamCheckCode, PathMustNotExist) {
  const auto entries = {Entry{"A", TParamCheck::pcNoCheck}, Entry{"Dst", TParamCheck::pcPathMustNOTExist}};
  // With emptyMayNotExist true an empty argument passes, because the EXIST test runs only behind a
  // NOT empty test. With false, the empty block of a required parameter comes first.
  EXPECT_EQ(CheckCode(entries, {"EXIT /B 1"}, true),
            (TStrings{"REM Check parameter Dst", "IF NOT \"%~2\"==\"\" IF EXIST \"%~2\" (",
                      "FOR /F \"delims=\" %%P IN (\"%~2\") DO ECHO Path %%P must NOT exist!", "EXIT /B 1", ")"}));
  EXPECT_EQ(CheckCode(entries, {"EXIT /B 1"}, false),
            (TStrings{"REM Check parameter Dst", "IF \"%~2\"==\"\" (",
                      "ECHO Parameter Dst can not be empty!", "EXIT /B 1", ")",
                      "IF EXIST \"%~2\" (", "FOR /F \"delims=\" %%P IN (\"%~2\") DO ECHO Path %%P must NOT exist!", "EXIT /B 1", ")"}));
}

TEST(ParamCheckCode, OnlyNineParametersCanBeChecked) {
  std::vector<Entry> entries(9, Entry{"x", TParamCheck::pcNoCheck});
  entries.push_back({"Tenth", TParamCheck::pcRequired});
  TRunParams params;
  for (const auto& e : entries) {
    TRunParam& p = params.Add();
    p.Param = e.name;
    p.ParamCheck = e.check;
  }
  TJoinedLines lines;
  // Only %~1 to %~9 can be read, so the tenth parameter gets a REM note instead of a check, and
  // the result stays false.
  EXPECT_FALSE(params.GetParamCheckCode(lines, {"EXIT /B"}, false));
  EXPECT_EQ(SplitLines(lines.TakeTrimmedRight()), (TStrings{"REM Parameter Tenth is not checked: only the first nine parameters "
                             "can be read by number"}));
}

TEST(ParamCheckCode, ErrorLinesNameTheParameterAndNamesStayText) {
  // Every spelling of %paramname% in the error line is replaced by the plain name, while the ECHO
  // of the message escapes the brackets with carets.
  EXPECT_EQ(CheckCode({{"Target (folder)", TParamCheck::pcRequired}},
                      {"ECHO %paramname% / %PARAMNAME% / %ParamName%"}, false),
            (TStrings{"REM Check parameter Target (folder)", "IF \"%~1\"==\"\" (",
                      "ECHO Parameter Target ^(folder^) can not be empty!",
                      "ECHO Target (folder) / Target (folder) / Target (folder)", ")"}));
}

// A "%~" would stop the batch file even in a REM line, a lone "%" pair with the next one.
TEST(ParamCheckCode, APercentInTheNameStaysText) {
  EXPECT_EQ(CheckCode({{"a%~ 50%", TParamCheck::pcRequired}}, {"EXIT /B 1"}, false),
            (TStrings{"REM Check parameter a%%~ 50%%", "IF \"%~1\"==\"\" (",
                      "ECHO Parameter a%%~ 50%% can not be empty!", "EXIT /B 1", ")"}));
}

}  // namespace
}  // namespace palvetta
