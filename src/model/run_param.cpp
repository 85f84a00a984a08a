#include "model/run_param.h"

#include "model/field_table.h"
#include "model/quoting.h"

namespace palvetta {

namespace {
constexpr TField kRunParamFields[] = {
    fields::Text<&TRunParam::Param>("Param"),
    fields::Text<&TRunParam::Descr>("Descr"),
    fields::Enum<&TRunParam::ParamCheck>("ParamCheck"),
};
}  // namespace

PALVETTA_DEFINE_CLASS(TRunParam, TPersistent, kRunParamFields);

bool TRunParams::GetParamCheckCode(TJoinedLines& lines, const TStrings& errorLines,
                                   bool emptyMayNotExist) const {
  bool wroteCheck = false;
  int number = 0;
  for (const TRunParam& entry : *this) {
    ++number;
    if (entry.ParamCheck == TParamCheck::pcNoCheck) continue;
    const std::string name = OneLine(entry.Param);
    // A "%~" in the name would stop the batch file even in a REM line.
    if (number > 9) {
      std::string& line = lines.NewLine() += "REM Parameter ";
      AppendCommentText(line, name);
      line += " is not checked: only the first nine parameters can be read by number";
      continue;
    }
    const std::string arg = "\"%~" + IntToStr(number) + "\"";
    // The argument is named through a FOR variable, which cmd expands after it has read
    // the block: a ")" or "&" in the argument can neither close the block nor start a
    // command. (Expanded as %n, "a).txt" would end the IF block at its ")".)
    const auto pathLine = [&](std::string_view ending) {
      lines.NewLine().append("FOR /F \"delims=\" %%P IN (").append(arg).append(") DO ECHO Path %%P").append(ending);
    };
    // After a block's test and message: the error lines and the block's end.
    const auto blockEnd = [&] {
      for (const auto& errorLine : errorLines) {
        lines.NewLine() += ReplaceAllIgnoreCase(errorLine, "%PARAMNAME%", name);
      }
      lines.NewLine() += ")";
    };
    AppendCommentText(lines.NewLine() += "REM Check parameter ", name);
    const bool mustNotExist = entry.ParamCheck == TParamCheck::pcPathMustNOTExist;
    if (!(mustNotExist && emptyMayNotExist)) {
      lines.NewLine().append("IF ").append(arg).append("==\"\" (");
      lines.NewLine().append("ECHO Parameter ").append(EscapeEchoText(name)).append(" can not be empty!");
      blockEnd();
    }
    if (entry.ParamCheck == TParamCheck::pcPathMustExist) {
      lines.NewLine().append("IF NOT EXIST ").append(arg).append(" (");
      pathLine(" must exist!");
      blockEnd();
    }
    if (mustNotExist) {
      std::string& test = lines.NewLine();
      if (emptyMayNotExist) test.append("IF NOT ").append(arg).append("==\"\" ");
      test.append("IF EXIST ").append(arg).append(" (");
      pathLine(" must NOT exist!");
      blockEnd();
    }
    wroteCheck = true;
  }
  return wroteCheck;
}

}  // namespace palvetta
