/*
 * Connects the editor dialogs' requests to a Windows dialog. Handlers are registered by control
 * name and event, list and grid requests go to the named control of FDialog, and pickers from
 * FSystem are shown over the dialog's window.
 */
#include "editors/win/editor_dialog_adapter.h"

#include "base/win/wide.h"
#include "gui/win/controls/list_control.h"
#include "gui/win/wait_cursor.h"

namespace palvetta {

// Calls the show handlers in the order they are stored.
void TEditorDialogAdapter::RunShowHandlers() const {
  for (const TDialogHandler& handler : FShowHandlers) handler();
}

// Click and change handlers are added with the extra flag set to true, while the drop-down and
// focus handlers below use Add's default.
void TEditorDialogAdapter::OnClick(std::string_view control, TDialogHandler handler) {
  FHandlers.Add(TControlEvent::ceClick, control, std::move(handler), true);
}

void TEditorDialogAdapter::OnChange(std::string_view control, TDialogHandler handler) {
  FHandlers.Add(TControlEvent::ceChange, control, std::move(handler), true);
}

void TEditorDialogAdapter::OnDropDown(std::string_view control, TDialogHandler handler) {
  FHandlers.Add(TControlEvent::ceDropDown, control, std::move(handler));
}

void TEditorDialogAdapter::OnFocus(std::string_view control, TDialogHandler handler) {
  FHandlers.Add(TControlEvent::ceFocus, control, std::move(handler));
}

TStrings TEditorDialogAdapter::ListEntries(std::string_view list) const {
  return FDialog.ListBox(list).Entries();
}

void TEditorDialogAdapter::SetListEntries(std::string_view list, const TStrings& entries) {
  FDialog.ListBox(list).SetEntries(entries);
}

void TEditorDialogAdapter::DeleteSelected(std::string_view list) {
  FDialog.ListBox(list).DeleteSelected();
}

std::string TEditorDialogAdapter::Cell(std::string_view grid, int column, int row) const {
  return FDialog.EditGrid(grid).GetCell(column, row);
}

void TEditorDialogAdapter::SetCellChoices(std::string_view grid, int column,
                                          std::function<TStrings(int row)> choices) {
  FDialog.EditGrid(grid).SetRowChoices(column, std::move(choices));
}

// The field keeps its selection while the button that asks for this has the focus.
void TEditorDialogAdapter::ReplaceSelection(std::string_view field, std::string_view text) {
  const HWND control = FDialog.Control(field);
  const std::wstring wide = Widen(text);
  // A wParam of TRUE makes the replacement undoable. The focus then goes back to the field, away
  // from the button.
  SendMessageW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
  SetFocus(control);
}

void TEditorDialogAdapter::WhileBusy(const std::function<void()>& work) {
  // The wait cursor is held for as long as work runs.
  const TWaitCursor busy;
  work();
}

std::optional<std::vector<size_t>> TEditorDialogAdapter::PickFields(TFilterDef fields) {
  // The picker is shown over the dialog's window, and its result is returned unchanged.
  return FSystem.FieldPicker.Execute(FDialog.Handle(), fields);
}

std::optional<TPickedDependencies> TEditorDialogAdapter::PickDependencies(const TStrings& services,
                                                                          const TStrings& groups) {
  return FSystem.ServicePicker.Execute(FDialog.Handle(), services, groups);
}

}  // namespace palvetta
