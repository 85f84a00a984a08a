/*
 * Validates the values of four item editor dialogs when OK is pressed. Each check tests its
 * conditions in turn and stops at the first one that fails, returning the message and the field to
 * focus. The exit-code and bookmark checks also write the accepted value back in tidied form.
 */
#include "editors/editor_checks.h"

#include <algorithm>
#include <string>
#include <utility>

#include "base/text.h"
#include "model/quoting.h"

namespace palvetta {
namespace {

constexpr int kMaxBatchParameters = 9;  // %1 to %9

bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Every byte of a non-ASCII UTF-8 character is above 127, so such characters are refused.
bool IsParameterNameCharacter(char c) {
  return IsAsciiLetterOrDigit(c) || c == ' ' || c == '_' || c == '-' || c == '.';
}

// The comparison ignores ASCII case, so Path and path both match PATH.
bool IsReservedVariableName(std::string_view name) {
  return std::any_of(ReservedVariableNames.begin(), ReservedVariableNames.end(),
                     [name](std::string_view reserved) { return SameTextAscii(name, reserved); });
}

// Every name failure puts the focus on edtName.
std::optional<TCheckFailure> NameFailure(std::string message) {
  return TCheckFailure{std::move(message), "edtName"};
}

// Up to three decimal digits with a value below 256, in canonical form.
std::optional<std::string> ExitCodeNumber(std::string_view code) {
  // At most three digits keep the value at or below 999, so it cannot overflow. "256" passes the
  // digit test but is refused below, and "007" is read as 7 and returned as "7".
  if (code.empty() || code.size() > 3) return std::nullopt;
  int value = 0;
  for (char c : code) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 255) return std::nullopt;
  return IntToStr(value);
}

// %NAME% with at least one character between the percent signs, none of which would
// end the reference or be taken by cmd.exe as an operator. Bytes of non-ASCII UTF-8
// characters never match these, so such characters pass.
bool IsVariableReference(std::string_view code) {
  // "%%" is refused for its size and "%A B%" for its space, while "%PATH%" is accepted.
  if (code.size() <= 2 || code.front() != '%' || code.back() != '%') return false;
  constexpr std::string_view forbidden = " \"%&<>^|";
  return code.substr(1, code.size() - 2).find_first_of(forbidden) == std::string_view::npos;
}

}  // namespace

std::optional<TCheckFailure> CheckParameterName(const TEditorValues& values,
                                                const TEnvironmentLookup& environmentHas) {
  // An absent ParamNumber reads as 0, which always passes this test.
  const int number = values.Has("ParamNumber") ? values.Index("ParamNumber") : 0;
  if (number > kMaxBatchParameters) {
    return NameFailure("A batch file can read only nine parameters, %1 to %9, and this is "
                       "Parameter task number " + IntToStr(number) +
                       " of the project. Delete this task, or another Parameter task.");
  }
  // The name is checked in trimmed form but is not written back.
  const std::string name = Trim(values.Text("edtName"));
  if (name.empty()) return NameFailure("Please enter a name for the parameter.");
  if (!std::all_of(name.begin(), name.end(), IsParameterNameCharacter)) {
    return NameFailure("Use only letters (A to Z), digits, spaces, _, - and . in the name.");
  }
  if (StartsWithAscii(name, "KWJ_")) {
    return NameFailure(
        "Names that start with KWJ_ are used by Palvetta itself. Please choose another name.");
  }
  // This runs after the character check, so the name compared here holds only letters, digits,
  // spaces, _, - and . characters.
  if (IsReservedVariableName(name) || environmentHas(name)) {
    return NameFailure(name + " is the name of a Windows environment variable: every %" + name +
                       "% in the batch file would become this parameter. "
                       "Please choose another name.");
  }
  return std::nullopt;
}

std::optional<TCheckFailure> CheckExitCode(TEditorValues& values) {
  if (!values.Checked("cbxSetExitCode")) return std::nullopt;
  const std::string code = Trim(values.Text("edtExitCode"));
  // A number goes back in canonical form and a variable reference goes back trimmed; anything else
  // fails.
  if (std::optional<std::string> number = ExitCodeNumber(code)) {
    values.SetText("edtExitCode", std::move(*number));
    return std::nullopt;
  }
  if (IsVariableReference(code)) {
    values.SetText("edtExitCode", code);
    return std::nullopt;
  }
  return TCheckFailure{
      "Type the exit code as a number from 0 to 255, or as a variable such as %ERRORLEVEL%.",
      "edtExitCode"};
}

std::optional<TCheckFailure> CheckBookmarkName(TEditorValues& values) {
  // An empty fault text means the name is acceptable; otherwise the text is appended to "The
  // bookmark ".
  const std::string fault = LabelNameFault(values.Text("edtName"));
  if (!fault.empty()) return NameFailure("The bookmark " + fault);
  values.SetText("edtName", TrimmedLabelName(values.Text("edtName")));
  return std::nullopt;
}

std::optional<TCheckFailure> CheckForFileName(const TEditorValues& values) {
  // Whether the field counts as blank is up to IsBlank; the value is neither trimmed nor written
  // back.
  if (IsBlank(values.Text("edtFileName"))) {
    return TCheckFailure{"Please enter the name of the file to read.", "edtFileName"};
  }
  return std::nullopt;
}

}  // namespace palvetta
