// The dialogs of the control-of-flow items: bookmarks and GOTO, IF, running programs,
// subroutines and their dispatcher, PUSHD, SETLOCAL, START, CMD, CALL and EXIT.

#include "items/control_of_flow/control_of_flow_dialogs.h"

#include "items/console/console_colours.h"
#include "items/control_of_flow/control_of_flow_items.h"

namespace palvetta {
namespace {

// The text before "|" is what the file dialog shows, and the pattern after it selects the files.
const char* const kExecutables = "Executables (*.exe)|*.exe";

// Both lists put the leave-alone choice first, then Enable and Disable. SETLOCAL's combos use the
// first list and CMD's three switches use the second.
TStrings NoChangeEnableDisable() { return {"No Change", "Enable", "Disable"}; }
TStrings DefaultEnableDisable() { return {"Default", "Enable", "Disable"}; }

// Gives a dialog with a title and one field only, with no browse, enabling or checks; callers that
// need those set them on the result, as the bookmark and GOTO specs do.
TEditorSpec Simple(std::string title, TLayoutNode field) {
  return {.Title = std::move(title), .Layout = Dialog({std::move(field)})};
}

// The browse button fills edtPath from a file dialog limited to executables, with exe as the
// default extension.
TEditorSpec RunProgram() {
  return {.Title = "Launch program",
          .Layout = Dialog({
              FieldWithBrowse("Executable name (path):", "edtPath", "btnBrowse"),
              LabelAbove("Parameters:",
                         Stretched(Grid("vstParams", {"Parameter", "Description"}, 8, 50))),
          }),
          .Browse = {{.Button = "btnBrowse",
                      .Field = "edtPath",
                      .Filter = kExecutables,
                      .DefaultExt = "exe"}}};
}

// The Check column picks by index, so the place of each label in this list is the value it stands
// for; reordering the labels changes what stored values mean.
TEditorSpec Subroutine() {
  return {.Title = "Subroutine",
          .Layout = Dialog({
              LabelAbove("Name:", Edit("edtName", 30)),
              LabelAbove("Description:", Memo("memDescr", 3, 40)),
              LabelAbove("Parameters:",
                         Stretched(Grid("vstParams",
                                        {TGridColumn::Text("Name"), TGridColumn::Text("Description"),
                                         TGridColumn::PickIndex(
                                             "Check", {"No Check", "Required", "Path must exist",
                                                       "Path must be empty or must not exist"})},
                                        8, 60))),
          })};
}

// The Sub/label column picks text rather than an index, and the variable combo starts empty and is
// listed in TypedCombos, like the GOTO dialog's cmbLabel.
TEditorSpec Dispatcher() {
  return {.Title = "Subroutine Dispatcher",
          .Layout = Dialog({
              LabelAbove("Variable:", Combo("cmbVarName", {}, 30)),
              LabelAbove("Values and subroutines/labels to go to:",
                         Stretched(Grid("vstDispatcher",
                                        {TGridColumn::Text("Value"), TGridColumn::PickText("Sub/label"),
                                         TGridColumn::Text("Parameters")},
                                        8, 60))),
          }),
          .TypedCombos = {"cmbVarName"}};
}

// Two browse entries serve the two path fields: one picks an executable file, the other a folder.
// The Enabling entry makes cbxNode govern sbnNode.
TEditorSpec Start() {
  return {.Title = "Start a separate window to run a specified program or command",
          .Layout = Dialog({
              FieldWithBrowse("Command / path to a program:", "edtExePath", "btnBrowseExe"),
              LabelAbove("Parameters:", Edit("edtParams", 40)),
              FieldWithBrowse("Starting directory:", "edtDPath", "btnBrowseDir"),
              LabelAbove("Window title:", Edit("edtTitle", 40)),
              Check("cbxB", "Start application without creating a new window"),
              Check("cbxI",
                    "The new environment will be the original environment passed to the cmd.exe "
                    "and not the current environment"),
              Check("cbxWait", "Start application and wait for it to terminate"),
              Form({
                  LabelBeside("Window size:", Combo("cmbMinMax", {"Default", "Minimized", "Maximized"})),
                  LabelBeside("Priority:",
                              Combo("cmbPriority", {"Default", "LOW", "NORMAL", "HIGH", "REALTIME",
                                                    "ABOVENORMAL", "BELOWNORMAL"})),
                  LabelBeside("16-bit memory space:",
                              Combo("cmbSeparateShared", {"Default", "Separate", "Shared"})),
              }),
              Row({Check("cbxNode", "Preferred NUMA (non-uniform memory architecture) node:"),
                   Number("sbnNode", 5, 0, 255)}),
              LabelAbove("Affinity:", Edit("edtAffinity", 20)),
          }),
          .Browse = {{.Button = "btnBrowseExe",
                      .Field = "edtExePath",
                      .Filter = kExecutables,
                      .DefaultExt = "exe"},
                     {.Button = "btnBrowseDir",
                      .Field = "edtDPath",
                      .Kind = TBrowseKind::bkFolder,
                      .Title = "Select folder"}},
          .Enabling = {{"cbxNode", {"sbnNode"}}}};
}

// Both colour combos take the same ConsoleColours list. The Enabling entry ties only the two radio
// buttons to cbxExecStr; cbxS and edtStr are not in it.
TEditorSpec Cmd() {
  return {.Title = "Start a new instance of the Windows command interpreter",
          .Layout = Dialog({
              Form({
                  LabelBeside("Output encoding:",
                              Combo("cmbOutputEncoding", {"Default", "ANSI", "Unicode"})),
                  LabelBeside("Text color:", Combo("cmbTextColor", ConsoleColours())),
                  LabelBeside("Background color:", Combo("cmbBGColor", ConsoleColours())),
                  LabelBeside("Enable command extensions:",
                              Combo("cmbCommandExtensions", DefaultEnableDisable())),
                  LabelBeside("File and directory name completion characters:",
                              Combo("cmbNameCompletion", DefaultEnableDisable())),
                  LabelBeside("Delayed environment variable expansion:",
                              Combo("cmbEnvVarExpansion", DefaultEnableDisable())),
              }),
              Check("cbxQ", "Echo off"),
              Check("cbxD", "Disable execution of AutoRun commands from registry"),
              Row({Check("cbxExecStr", "Execute string:"), Stretched(Edit("edtStr", 30))}),
              Indented(Column({
                  Check("cbxS", "Strip down quotes (first and last)"),
                  Radio("rbnTerminate", "Execute and terminate"),
                  Radio("rbnRemain", "Execute and remain"),
              })),
          }),
          .Enabling = {{"cbxExecStr", {"rbnTerminate", "rbnRemain"}}}};
}

// The edit is enabled only with its check box, matching TExitItem::SpecialFromEditor, which
// discards the code when the box is clear. CheckExitCode runs on the dialog's values as its only
// check.
TEditorSpec Exit() {
  return {.Title = "Exit this batch file",
          .Layout = Dialog({
              Row({Check("cbxSetExitCode", "Set an exit code:"), Edit("edtExitCode", 16)}),
              Note("lblCodeHint", "A number from 0 to 255, or a variable such as %ERRORLEVEL%.", 45),
              Note("lblKeepHint", "Without an exit code, EXIT /B keeps the last command's exit code.",
                   45),
          }),
          .Enabling = {{"cbxSetExitCode", {"edtExitCode"}}},
          .Checks = {[](TEditorValues& values) { return CheckExitCode(values); }}};
}

}  // namespace

// Builds one spec per item class in the order pushed. Bookmark and GOTO start from Simple and then
// gain a check or a typed combo.
std::vector<TItemEditorSpec> ControlOfFlowEditorSpecs() {
  std::vector<TItemEditorSpec> specs;
  // CheckBookmarkName gives the dialog-side warning for names that TGotoLabelItem::GetBatchText
  // refuses when writing the batch file.
  TEditorSpec bookmark = Simple("Bookmark", LabelAbove("Name:", Edit("edtName", 30)));
  bookmark.Checks = {[](TEditorValues& values) { return CheckBookmarkName(values); }};
  specs.push_back({&TGotoLabelItem::Class, std::move(bookmark)});
  // cmbLabel starts with no items; TGotoItem::SpecialToEditor fills it with the project's named
  // bookmarks.
  TEditorSpec gotoSpec = Simple("Go to bookmark", LabelAbove("Bookmark:", Combo("cmbLabel", {}, 30)));
  gotoSpec.TypedCombos = {"cmbLabel"};
  specs.push_back({&TGotoItem::Class, std::move(gotoSpec)});
  specs.push_back(
      {&TIfItem::Class, Simple("IF condition", LabelAbove("Condition:", Edit("edtCondition", 50)))});
  specs.push_back({&TRunProgramItem::Class, RunProgram()});
  specs.push_back({&TSubroutineItem::Class, Subroutine()});
  specs.push_back({&TSubroutineDispatcherItem::Class, Dispatcher()});
  // PUSHD's single field is filled from a folder dialog.
  specs.push_back({&TPushdItem::Class,
                   {.Title = "Store the current directory",
                    .Layout = Dialog(
                        {FieldWithBrowse("Switch current directory to:", "edtPath", "btnBrowse")}),
                    .Browse = {{.Button = "btnBrowse",
                                .Field = "edtPath",
                                .Kind = TBrowseKind::bkFolder,
                                .Title = "Select dir"}}}});
  specs.push_back(
      {&TSetLocalItem::Class,
       {.Title = "Begin localization of environment changes in a batch file. ",
        .Layout = Dialog({
            LabelAbove("Enable or disable command processor extensions:",
                       Combo("cmbEnableExtensions", NoChangeEnableDisable())),
            LabelAbove("Enable or disable delayed environment variable expansion:",
                       Combo("cmbEnableDelayedExpansion", NoChangeEnableDisable())),
        })}});
  specs.push_back({&TStartItem::Class, Start()});
  specs.push_back({&TCMDItem::Class, Cmd()});
  specs.push_back(
      {&TCallItem::Class,
       {.Title = "Call external batch file",
        .Layout = Dialog({
            FieldWithBrowse("Path to batch file:", "edtBatchFileName", "btnBrowse"),
            LabelAbove("Parameters:", Edit("edtBatchFileParams", 40)),
        }),
        .Browse = {{.Button = "btnBrowse",
                    .Field = "edtBatchFileName",
                    .Filter = "Batch files (*.bat, *.cmd)|*.bat;*.cmd",
                    .DefaultExt = "bat"}}}});
  specs.push_back({&TExitItem::Class, Exit()});
  return specs;
}

// constinit forces the family to be initialised at compile time, so it is ready before any dynamic
// initialisation runs. The lambda ignores the environment lookup and builds fresh specs on each
// call.
constinit const TItemFamily kControlOfFlowFamily{kControlOfFlowItemClasses, [](const TEnvironmentLookup&) { return ControlOfFlowEditorSpecs(); }};

}  // namespace palvetta
