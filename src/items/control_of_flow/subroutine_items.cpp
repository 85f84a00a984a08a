/*
 * Turns subroutine, subroutine-end and dispatcher project items into readable text, batch-file
 * lines and dialog values. Each field table binds a stored member to its persisted name and, when
 * a second text is given, to the dialog control that shows it; PALVETTA_DEFINE_CLASS registers
 * each class with its table. A subroutine writes a REM header, a blank line, its label and, when
 * it has parameters, argument checks, while the end item writes a fixed marker comment. The
 * dispatcher asks the project which names are declared subroutines or bookmarks and writes one IF
 * line per row: CALL for an enabled subroutine, GOTO otherwise. The
 * SpecialToEditor/SpecialFromEditor pairs fill and read back the grids and choice lists.
 */
#include "items/control_of_flow/subroutine_items.h"

#include "items/control_of_flow/bookmark_items.h"
#include "items/control_of_flow/run_param_rows.h"
#include "items/text_helpers.h"
#include "model/declared_names.h"
#include "model/field_table.h"
#include "model/quoting.h"

namespace palvetta {

namespace {

using namespace fields;

// Line separator for the dispatcher's output, the CR LF that batch files use.
const char* const kCrLf = "\r\n";

constexpr TField kSubroutineFields[] = {
    Text<&TSubroutineItem::Name>("Name", "edtName"),
    Memo<&TSubroutineItem::Descr>("Descr", "memDescr"),
    Grid<&TSubroutineItem::RunParams>("RunParams", "vstParams"),
};
// These row fields name no control; rows reach the dialog as grid rows built in SpecialToEditor.
constexpr TField kDispatcherRowFields[] = {
    Text<&TDispatcherItem::Value>("Value"),
    Text<&TDispatcherItem::SubOrLabel>("SubOrLabel"),
    Text<&TDispatcherItem::Parameters>("Parameters"),
};
constexpr TField kDispatcherFields[] = {
    Choice<&TSubroutineDispatcherItem::VarName>("VarName", "cmbVarName"),
    Grid<&TSubroutineDispatcherItem::Dispatcher>("Dispatcher", "vstDispatcher"),
};

}  // namespace

PALVETTA_DEFINE_CLASS(TSubroutineItem, TCustomProjectItem, kSubroutineFields);
PALVETTA_DEFINE_CLASS(TSubroutineEndItem, TCustomProjectItem);
PALVETTA_DEFINE_CLASS(TDispatcherItem, TPersistent, kDispatcherRowFields);
PALVETTA_DEFINE_CLASS(TSubroutineDispatcherItem, TCustomProjectItem, kDispatcherFields);

// Subroutine

std::string TSubroutineItem::GetHumanReadableText() const {
  // A blank name shows the underlined placeholder instead.
  return "Subroutine: " + OrPlaceholder(Name, "<u>unnamed</u>");
}

// Example: Name "Init", blank Descr and no parameters give the dash line, "REM SUBroutine Init",
// an empty line and ":Init"; description and parameter blocks only appear when they have content.
std::string TSubroutineItem::GetBatchText() const {
  constexpr std::string_view kDashes = "REM -----------------------";
  TJoinedLines lines;
  lines.NewLine() += kDashes;
  AppendCommentText(lines.NewLine() += "REM SUBroutine ", Name);
  if (!IsBlank(Descr)) {
    lines.NewLine() += kDashes;
    lines.NewLine() += "REM Description:";
    // Each description line gets its own "REM " prefix, so a multi-line description stays wholly
    // commented.
    ForEachLine(Descr, [&](std::string_view line) { AppendCommentText(lines.NewLine() += "REM ", line); });
  }
  if (!RunParams.Empty()) {
    lines.NewLine() += kDashes;
    lines.NewLine() += "REM Parameters:";
    for (const TRunParam& entry : RunParams) {
      AppendCommentText(lines.NewLine() += "REM Name: ", entry.Param);
      AppendCommentText(lines.NewLine() += "REM Description: ", entry.Descr);
    }
  }
  // Empty line between the comment block and the label.
  lines.NewLine();
  AppendCommentText(lines.NewLine() += ":", Name);
  // A failed argument check returns from the subroutine with an error.
  static const TStrings kReturnWithError{"EXIT /B 1"};
  // Checks are written only when there are parameters; each failing check runs kReturnWithError.
  if (!RunParams.Empty()) RunParams.GetParamCheckCode(lines, kReturnWithError, true);
  // Trailing blanks are trimmed off the joined text.
  return lines.TakeTrimmedRight();
}

void TSubroutineItem::SpecialToEditor(TEditorValues& values) const {
  // The same true flag is passed here and in SpecialFromEditor, so the grid is read back the way
  // it was filled.
  values.SetRows("vstParams", RunParamRows(RunParams, true));
}

void TSubroutineItem::SpecialFromEditor(const TEditorValues& values) {
  RunParamsFromRows(values.Rows("vstParams"), RunParams, true);
}

// Subroutine end

std::string TSubroutineEndItem::GetHumanReadableText() const { return "End of subroutine"; }

std::string TSubroutineEndItem::GetBatchText() const { return "REM End of Subroutine -----"; }

// Dispatcher

std::string TSubroutineDispatcherItem::GetHumanReadableText() const {
  // A blank variable name is shown as an underlined placeholder.
  return "Check " +
         (IsBlank(VarName) ? std::string("<u>unknown variable</u> ") : "variable " + VarName + " ") +
         "and go to corresponding SUB or LABEL";
}

std::string TSubroutineDispatcherItem::GetBatchText() const {
  // The two lambdas ask the declared names whether a target is declared with the given role and
  // enabled state.
  const std::shared_ptr<const TDeclaredNames> names = DoNeedDeclaredNames();
  const auto subroutine = [&](const std::string& name, bool enabled) {
    return names->Declares(TItemRole::irSubroutine, enabled, name);
  };
  const auto bookmark = [&](const std::string& name, bool enabled) {
    return names->Declares(TItemRole::irBookmark, enabled, name);
  };

  // The variable's name and each value stand between the double quotes of the test, so
  // neither can hold one, and the name no "%"; the parameters are text, escaped for the
  // CALL that expands them once more.
  const std::string var = VariableName(VarName);
  TStrings lines{"REM -------------------------",
                 "REM Subroutine dispatcher based on variable " + CommentText(var)};
  // One output line per row, in row order.
  for (const TDispatcherItem& row : Dispatcher) {
    // Trimmed so blanks around a name typed in the grid still match a declared name.
    const std::string target = Trim(row.SubOrLabel);
    const std::string value = EscapeArgumentPercents(PathValue(row.Value));
    const std::string test = "IF \"%" + var + "%\"==\"" + value + "\" ";
    // A row with no target becomes a comment rather than a jump.
    if (target.empty()) {
      lines.push_back("REM Left out: value " + CommentText(row.Value) +
                      " has no subroutine or bookmark to go to");
    } else if (subroutine(target, true)) {
      // TrimRight drops the trailing blank left when Parameters is empty.
      lines.push_back(TrimRight(test + "CALL :" + LabelReference(target) + " " +
                                EscapeCallArguments(row.Parameters)));
    } else if ((subroutine(target, false) || bookmark(target, false)) &&
               !bookmark(target, true)) {
      lines.push_back("REM Left out: value " + CommentText(row.Value) + " goes to " +
                      CommentText(target) + ", which is disabled");
    } else {
      lines.push_back(TrimRight(test + "GOTO :" + LabelReference(target)));
    }
  }
  return TrimRight(JoinWith(lines, kCrLf));
}

// Fills the variable choices, then the target choices (subroutine names first, then label names),
// then the current rows.
void TSubroutineDispatcherItem::SpecialToEditor(TEditorValues& values) const {
  TStrings variables;
  DoNeedVarList(variables);
  values.SetChoices("cmbVarName", variables);

  TItemList subroutines;
  TItemList labels;
  DoNeedSubroutinesList(subroutines);
  DoNeedLabelsList(labels);
  TStrings targets;
  // Each listed item is cast to a subroutine item, and below each label to a label item, to read
  // its Name.
  for (auto* item : subroutines) targets.push_back(static_cast<const TSubroutineItem*>(item)->Name);
  for (auto* item : labels) targets.push_back(static_cast<const TGotoLabelItem*>(item)->Name);
  values.SetChoices("vstDispatcher", targets);

  TGridRows rows;
  for (const TDispatcherItem& row : Dispatcher) rows.push_back({row.Value, row.SubOrLabel, row.Parameters});
  values.SetRows("vstDispatcher", std::move(rows));
}

void TSubroutineDispatcherItem::SpecialFromEditor(const TEditorValues& values) {
  // The rows are rebuilt from scratch: those with no cells or a blank first cell are dropped, and
  // missing second or third cells become empty strings.
  Dispatcher.Clear();
  for (const TStrings& cells : values.Rows("vstDispatcher")) {
    if (cells.empty() || IsBlank(cells[0])) continue;
    TDispatcherItem& row = Dispatcher.Add();
    row.Value = cells[0];
    row.SubOrLabel = cells.size() > 1 ? cells[1] : std::string();
    row.Parameters = cells.size() > 2 ? cells[2] : std::string();
  }
}

}  // namespace palvetta
