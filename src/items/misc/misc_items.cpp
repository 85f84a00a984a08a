/*
 * Writes comment, parameter, SET, parameter-check and variable-declaration items. A parameter item
 * writes nothing itself: the check item gathers every parameter item from the project, writes
 * checks that jump to a usage hint, and hands that hint block to DoNeedToAppendLines rather than
 * returning it. Comments and declarations become REM lines, and SET escapes its assignment.
 */
#include "items/misc/misc_items.h"

#include "items/text_helpers.h"
#include "model/field_table.h"
#include "model/quoting.h"
#include "model/run_param.h"

namespace palvetta {

namespace {

using namespace fields;

constexpr TField kREMFields[] = {Lines<&TREMItem::Text>("Text", "memText")};
constexpr TField kParamFields[] = {
    Text<&TParamItem::Name>("Name", "edtName").ByCode(),
    Lines<&TParamItem::Descr>("Descr", "memDescr"),
    Enum<&TParamItem::ParamCheck>("ParamCheck", "cmbCheck"),
};
constexpr TField kSetVarValFields[] = {
    Text<&TSetVarValItem::Name>("Name", "edtName"),
    Text<&TSetVarValItem::Value>("Value", "edtValue"),
};
constexpr TField kVariableFields[] = {
    Text<&TVariableItem::Name>("Name", "edtName"),
    Text<&TVariableItem::Descr>("Descr", "edtDescr"),
};

// Any check other than pcNoCheck counts as required.
std::string RequiredOrOptional(TParamCheck check) {
  return check == TParamCheck::pcNoCheck ? " (optional)" : " (required)";
}

}  // namespace

PALVETTA_DEFINE_CLASS(TREMItem, TCustomProjectItem, kREMFields);
PALVETTA_DEFINE_CLASS(TParamItem, TCustomProjectItem, kParamFields);
PALVETTA_DEFINE_CLASS(TSetVarValItem, TCustomProjectItem, kSetVarValFields);
PALVETTA_DEFINE_CLASS(TCheckParamsItem, TCustomProjectItem);
PALVETTA_DEFINE_CLASS(TVariableItem, TCustomProjectItem, kVariableFields);

// Comment

std::string TREMItem::GetHumanReadableText() const {
  if (IsBlank(Text)) return "<i>Comment</i>";
  // Line breaks become "<br>" so a multi-line comment keeps its lines when displayed.
  return "<i>" + ReplaceLineBreaks(Text, "<br>") + "</i>";
}

// Each line gets "REM " and lines are joined with CR LF; the separator is added only between
// lines.
std::string TREMItem::GetBatchText() const {
  std::string text;
  text.reserve(Text.size() + 16);
  ForEachLine(Text, [&](std::string_view line) {
    if (!text.empty()) text += "\r\n";
    text += "REM ";
    AppendCommentText(text, line);
  });
  return text;
}

// Parameter

std::string TParamItem::GetHumanReadableText() const {
  const std::string name = IsBlank(Name) ? "<u>Unnamed</u> parameter" : "Parameter: " + Name;
  return name + RequiredOrOptional(ParamCheck);
}

// It writes no batch text; its name, description and check are read by the parameter check item.
std::string TParamItem::GetBatchText() const { return {}; }

void TParamItem::SpecialToEditor(TEditorValues& values) const {
  values.SetText("edtName", Name);
  // Its number among the project's parameters: the dialog refuses one past the ninth.
  values.SetIndex("ParamNumber",
                  ProjectLists() ? ProjectLists()->PositionAmong(*this, TParamItem::Class) : 0);
}

// The name is stored trimmed, so blanks typed around it are dropped.
void TParamItem::SpecialFromEditor(const TEditorValues& values) { Name = Trim(values.Text("edtName")); }

// SET

std::string TSetVarValItem::GetHumanReadableText() const {
  const std::string variable = IsBlank(Name) ? "<u>unnamed variable</u> " : "variable " + Name + " ";
  const std::string value = IsBlank(Value) ? "to <u>empty value</u>" : "to " + Value;
  return "Set " + variable + value;
}

// The value is what the variable gets: its & | < > ( ) ^ are text, not batch syntax.
std::string TSetVarValItem::GetBatchText() const {
  std::string text;
  text.reserve(Name.size() + Value.size() + 16);
  text += "SET ";
  AppendEscapedSetAssignment(text, Name, Value);
  return text;
}

// Parameter check

std::string TCheckParamsItem::GetHumanReadableText() const {
  return "Check required parameters of this batch file";
}

// Copies each parameter item's name, description and check into run parameters, then writes check
// code whose failure jumps to :USAGEHINT.
std::string TCheckParamsItem::GetBatchText() const {
  TItemList params;
  DoNeedParamList(params);
  TRunParams runParams;
  for (auto* item : params) {
    const auto& param = static_cast<const TParamItem&>(*item);
    TRunParam& entry = runParams.Add();
    entry.Param = param.Name;
    entry.Descr = param.Descr;
    entry.ParamCheck = param.ParamCheck;
  }
  TJoinedLines lines;
  lines.NewLine() += "REM Check parameters";
  // When no check code is written, the whole item writes nothing and no usage hint is appended.
  if (!runParams.GetParamCheckCode(lines, {"GOTO :USAGEHINT"}, false)) return {};

  TStrings names;
  for (const TRunParam& entry : runParams) names.push_back(entry.Param);
  // A blank join leaves an empty entry in the hint instead of a usage line.
  const std::string joined = JoinWith(names, " ");
  // With delayed expansion on (after a SETLOCAL item that enables it) cmd.exe would eat
  // every "!" of the names and descriptions; the hint switches it off before it speaks,
  // and its EXIT ends that again.
  TStrings usage{"EXIT /B", "REM Usage hint", ":USAGEHINT", "SETLOCAL DISABLEDELAYEDEXPANSION", "ECHO Usage:",
                 IsBlank(joined) ? std::string() : "ECHO %~nx0 " + EscapeEchoText(joined),
                 "ECHO Parameters:"};
  for (const TRunParam& entry : runParams) {
    // One hint line per parameter: name, required or optional, then its trimmed description.
    usage.push_back("ECHO " + EscapeEchoText(entry.Param) + RequiredOrOptional(entry.ParamCheck) +
                    " - " + EscapeEchoText(Trim(entry.Descr)));
  }
  // A failed check ends the batch file with an error, not with success.
  usage.push_back("EXIT /B 1");
  // The hint block goes to DoNeedToAppendLines, while only the check lines are returned.
  DoNeedToAppendLines(usage);
  return lines.TakeTrimmedRight();
}

// Variable declaration

std::string TVariableItem::GetHumanReadableText() const {
  return "Variable: " + OrPlaceholder(Name, "<u>noname</u> ");
}

std::string TVariableItem::GetBatchText() const {
  std::string text = "REM Declare a variable: ";
  AppendCommentText(text, Name);
  text += "\r\nREM Purpose: ";
  // The description is trimmed before it is written as a comment.
  AppendCommentText(text, Trimmed(Descr));
  return text;
}

}  // namespace palvetta
