// The main window's document commands: new, open, save, make and preview the batch
// file, and the edits of the project list (add, move, delete, disable, redirect,
// snippets, the item editors).

#include "app/win/main_window.h"

#include <commctrl.h>

#include <optional>

#include "app/help_contexts.h"
#include "app/palette.h"
#include "app/win/batch_preview.h"
#include "app/win/redirect_dialog.h"
#include "app/win/settings_dialog.h"
#include "base/text.h"
#include "gui/win/input_box.h"
#include "gui/win/ui_seams.h"
#include "gui/win/wait_cursor.h"

namespace palvetta {
namespace {

// Description and pattern are separated by "|"; opening and saving projects share it, with "kwj"
// as the default extension.
constexpr const char* kProjectFilter = "Palvetta projects (*.kwj)|*.kwj";

}  // namespace

void TfrmMain::ShowError(const std::string& message) {
  ShowMessageBox(Handle(), message, "Palvetta", MB_OK | MB_ICONERROR);
}

// Returns whether the caller may go on and drop the current project: true when it is unmodified,
// when the user answers No, or when Yes leads to a successful save; Cancel, closing the box, or a
// save that fails or is cancelled give false.
bool TfrmMain::ConfirmSaving() {
  if (!FModified) return true;
  switch (ShowMessageBox(Handle(), "Save current project?", "Confirm",
                         MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return Save(false);
    case IDNO:
      return true;
    default:
      return false;
  }
}

void TfrmMain::NewProject() {
  // The current file name goes to the recent list before the model starts a new project, so New
  // keeps a way back to it.
  FRecent.Add(FApp->FileName);
  RebuildRecentMenu();
  FApp->New();
  RebuildList();
  SetModified(false);
}

bool TfrmMain::OpenProject(const std::string& fileName) {
  // Kept so that, once loading succeeds, the project being left is the one added to the recent
  // list.
  const std::string previous = FApp->FileName;
  std::string name = fileName;
  if (name.empty()) {
    const auto chosen = PickFileToOpen({Handle(), "", kProjectFilter, "kwj", ""});
    // A cancelled dialog ends with false and changes nothing.
    if (!chosen) return false;
    name = *chosen;
  }
  // The message, if any, shows once the wait cursor has gone.
  std::optional<std::string> failure;
  {
    const TWaitCursor wait;
    // Loading errors are caught and kept as text; the list is rebuilt only after a successful
    // load.
    try {
      FApp->LoadFromFile(name);
    } catch (const std::exception& error) {
      failure = error.what();
    }
    if (!failure) RebuildList();
  }
  if (failure) {
    ShowError("Error opening project " + name + ": " + *failure);
    return false;
  }
  // Reached only on success, so a failed open leaves the recent menu and the modified flag as they
  // were.
  FRecent.Add(previous);
  RebuildRecentMenu();
  SetModified(false);
  return true;
}

void TfrmMain::OpenRecent(int index) {
  // An index outside the list is ignored. The name is copied rather than referenced because the
  // Save that ConfirmSaving may run can add to the recent files.
  if (index < 0 || index >= FRecent.Count()) return;
  const std::string fileName = FRecent.Files()[static_cast<std::size_t>(index)];
  if (ConfirmSaving()) OpenProject(fileName);
}

// Save(false) reuses the project's file name and asks only when it has none, so a new project asks
// even on plain Save; Save(true) always asks, starting at the current name. false on cancel or
// error, leaving the modified flag set.
bool TfrmMain::Save(bool saveAs) {
  const std::string previous = FApp->FileName;
  std::string name = saveAs ? "" : previous;
  if (name.empty()) {
    TFileDialogArgs args{Handle(), "", kProjectFilter, "kwj", previous};
    args.OverwritePrompt = true;
    const auto chosen = PickFileToSave(args);
    if (!chosen) return false;
    name = *chosen;
  }
  try {
    const TWaitCursor wait;
    FApp->SaveToFile(name);
  } catch (const std::exception& error) {
    ShowError("Error saving file " + name + " : " + error.what());
    return false;
  }
  UpdateCaption();
  // Only a new name joins the recent list, so saving again under the same name does not reorder
  // it.
  if (name != previous) {
    FRecent.Add(name);
    RebuildRecentMenu();
  }
  SetModified(false);
  return true;
}

void TfrmMain::MakeBatchFile() {
  TFileDialogArgs args{Handle(), "", "Batch files (*.bat)|*.bat", "bat", ""};
  // The dialog does not ask before replacing an existing batch file.
  args.OverwritePrompt = false;
  const auto chosen = PickFileToSave(args);
  if (!chosen) return;
  try {
    const TWaitCursor wait;
    FApp->MakeBatchFile(*chosen);
  } catch (const std::exception& error) {
    ShowError("Error saving batch file " + *chosen + ": " + error.what());
    return;
  }
  // The file is written all the same; the user learns what became "?".
  if (const std::string lost = FApp->LostCharactersMessage(); !lost.empty()) {
    ShowMessageBox(Handle(), lost, "Palvetta", MB_OK | MB_ICONWARNING);
  }
}

// The text is generated in memory under the wait cursor, which ends before the modal dialog shows;
// an error in generating or showing is reported in one box.
void TfrmMain::PreviewBatchFile() {
  try {
    {
      const TWaitCursor wait;
      Preview().Init(FApp->MakeBatchFile());
    }
    Preview().ShowModal(Handle());
  } catch (const std::exception& error) {
    ShowError(std::string("Error generating the batch file: ") + error.what());
  }
}

TfrmBatchPreview& TfrmMain::Preview() {
  // Made with the window's environment on first use and kept, so every later preview reuses this
  // dialog.
  if (!FPreview) FPreview = std::make_unique<TfrmBatchPreview>(Environment());
  return *FPreview;
}

TfrmRedirectToFile& TfrmMain::RedirectDialog() {
  if (!FRedirect) FRedirect = std::make_unique<TfrmRedirectToFile>(Environment());
  return *FRedirect;
}

void TfrmMain::AddFromPalette(const TPaletteNode& node, int position) {
  const int count = FApp->Project().Count();
  // Positions below zero or past the end become the end: with 5 items, -1 or 9 gives 5 (append),
  // while 2 inserts before the third. Only snippet and entry nodes add anything; other kinds
  // return before the list is touched.
  const int at = position < 0 || position > count ? count : position;
  if (node.Kind == TPaletteNodeKind::pnSnippet) {
    FApp->InsertSnippetToProject(at, FApp->Snippets().Items(node.Snippet));
  } else if (node.Kind == TPaletteNodeKind::pnEntry) {
    const TRegistryItem& entry = FApp->Registry().Items(node.Category).Items(node.Entry);
    FApp->Project().AddItem(*entry.ItemClass, at);
  } else {
    return;
  }
  FList.Rebuild();
  // For a snippet this selects the first of its inserted rows.
  FList.SelectOnly(at);
  SetModified(true);
}

bool TfrmMain::DropOnList(HTREEITEM item, POINT listClient) {
  const TPaletteNode* node = FPalette.NodeOf(item);
  // Nodes that cannot be added give false, so the drag reports no drop; otherwise the row under
  // the point and whether the point is above it decide the position.
  if (!node || !node->CanAdd()) return false;
  bool above = false;
  const std::optional<int> row = FList.RowAt(listClient, above);
  AddFromPalette(*node, DropPosition(row, above, FApp->Project().Count()));
  return true;
}

void TfrmMain::EditRow(int row) {
  if (row < 0 || row >= FApp->Project().Count()) return;
  TCustomProjectItem& item = FApp->Project().Items(row);
  // Nothing happens for a missing editor; the project counts as modified only when Edit returns
  // true, and then just that row is redrawn.
  if (!FOptions.Editing || !FOptions.Editing->Edit(item, Handle(), HelpContextOf(&item))) return;
  SetModified(true);
  FList.RedrawRow(row);
}

void TfrmMain::MoveSelected(bool up) {
  const std::optional<int> row = FList.FirstSelected();
  if (!row) return;
  // Only the first selected row moves; the first row up or the last row down is ignored.
  const int target = up ? *row - 1 : *row + 1;
  if (target < 0 || target >= FApp->Project().Count()) return;
  TCustomProjectItem& item = FApp->Project().Items(*row);
  if (up) {
    FApp->Project().MoveUp(item);
  } else {
    FApp->Project().MoveDown(item);
  }
  FList.Rebuild();
  FList.SelectOnly(target);
  // After the rebuild the moved row is selected alone and the list gets the focus back.
  SetFocus(FList.Handle());
  SetModified(true);
}

void TfrmMain::DeleteSelected() {
  const std::optional<int> row = FList.FirstSelected();
  if (!row) return;
  FApp->Project().DeleteItem(FApp->Project().Items(*row));
  FList.Rebuild();
  // Index -1 clears the selection from every row, so no neighbour of the deleted row is left
  // selected.
  ListView_SetItemState(FList.Handle(), -1, 0, LVIS_SELECTED);
  SetModified(true);
}

void TfrmMain::DisableSelected() {
  const std::optional<int> row = FList.FirstSelected();
  if (!row) return;
  TCustomProjectItem& item = FApp->Project().Items(*row);
  // Toggles, so a second call enables the row again.
  item.Enabled = !item.Enabled;
  FList.RedrawRow(*row);
  SetModified(true);
}

void TfrmMain::RedirectSelected() {
  const std::optional<int> row = FList.FirstSelected();
  if (!row) return;
  TCustomProjectItem& item = FApp->Project().Items(*row);
  // Works on copies, so a cancelled dialog leaves the item unchanged.
  std::string fileName = item.RedirectTo;
  bool overwrite = item.Overwrite;
  if (!RedirectDialog().Execute(fileName, overwrite, Handle())) return;
  item.RedirectTo = fileName;
  item.Overwrite = overwrite;
  FList.Rebuild();
  SetModified(true);
}

void TfrmMain::CreateSnippet() {
  const std::string name =
      ShowInputBox("Create snippet", "New snippet name:", "", "", Handle(), OnInputBoxShown,
                   Environment());
  // Names that are blank after trimming, and names already used, are refused before any items are
  // collected.
  if (Trim(name).empty()) return;
  if (FApp->Snippets().SnippetByName(name)) {
    ShowMessageBox(Handle(), "Snippet " + name + " already exists!", "Palvetta",
                   MB_OK | MB_ICONWARNING);
    return;
  }
  TItemList items;
  for (int row : FList.SelectedRows()) items.push_back(&FApp->Project().Items(row));
  try {
    TSnippet& snippet = FApp->AddSnippet(name, items);
    TPaletteNode node(TPaletteNodeKind::pnSnippet, snippet.Name, SnippetImage);
    // The node refers to the new snippet by its index, the last in the snippet list.
    node.Snippet = FApp->Snippets().Count() - 1;
    FPalette.AddSnippetNode(std::move(node));
  } catch (const std::exception& error) {
    // This also reports AddSnippetNode's length error once too many snippets were added in one
    // session.
    ShowError("The snippet " + name + " could not be saved: " + error.what());
  }
}

void TfrmMain::OpenSettings() {
  // Without an Appearance there is nothing to edit; the dialog lives only for this call.
  if (!FOptions.Appearance) return;
  TfrmSettings dialog(Environment());
  dialog.Execute(*FOptions.Appearance, *FOptions.Settings, Handle());
}

}  // namespace palvetta
