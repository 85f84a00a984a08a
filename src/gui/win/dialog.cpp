/*
 * Builds a dialog's child controls from a layout description tree and drives them by name. The
 * constructor walks the tree once, giving each named node a control. FControls, FByName and
 * FGroupOf share one index per control. Layout state (panel collapsed, shown page, group scroll)
 * lives in the description's nodes: setters change a node, then Relayout or LayoutControls
 * recompute FRects and place every control. Child notifications reach HandleFormMessage, are
 * matched to a control by window handle and then go to the registered handler maps. Keys pass
 * through HandleKey before IsDialogMessageW, and OK runs the added checks in order.
 */
#include "gui/win/dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "gui/win/controls/check_box_control.h"
#include "gui/win/controls/combo_control.h"
#include "gui/win/controls/control_registry.h"
#include "gui/win/controls/date_control.h"
#include "gui/win/controls/icon_control.h"
#include "gui/win/controls/list_control.h"
#include "gui/win/controls/number_control.h"
#include "gui/win/controls/pages_control.h"
#include "gui/win/controls/panel_control.h"
#include "gui/win/controls/panel_group_control.h"
#include "gui/win/controls/progress_control.h"
#include "gui/win/controls/radio_button_control.h"
#include "gui/win/controls/three_state_grid_control.h"
#include "gui/win/controls/time_control.h"
#include "gui/win/theme_painter.h"
#include "gui/win/ui_seams.h"

namespace palvetta {
namespace {

// Controls other than btnOK and btnCancel get 100 plus their position in FControls, so the third
// control added gets 102; OK and Cancel still take a position, so ids can skip.
constexpr int kFirstControlId = 100;
// WindowSizeFor uses these same styles, so the frame it adds matches the window's real frame.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr DWORD kDialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// True for the window itself or a descendant at any depth, since IsChild also follows
// grandchildren.
bool IsWithin(HWND window, HWND ancestor) {
  return window == ancestor || IsChild(ancestor, window);
}

// Every bit of the mask must be set: with WS_TABSTOP | WS_VISIBLE, a visible window without a tab
// stop fails.
bool HasStyle(HWND window, LONG_PTR style) {
  return (GetWindowLongPtrW(window, GWL_STYLE) & style) == style;
}

// Depth-first and pre-order, so when two nodes share a name the earlier one in the tree is
// returned.
TLayoutNode* FindNode(TLayoutNode& node, std::string_view name) {
  if (node.Name == name) return &node;
  for (auto& child : node.Children) {
    if (TLayoutNode* found = FindNode(child, name)) return found;
  }
  return nullptr;
}

// Pre-order as well: a node is visited before any node inside it.
void ForEachNodeOf(TLayoutKind kind, TLayoutNode& node,
                   const std::function<void(TLayoutNode&)>& visit) {
  if (node.Kind == kind) visit(node);
  for (auto& child : node.Children) ForEachNodeOf(kind, child, visit);
}

// The class name is cut to 63 characters, which is enough for the "Edit" and "ComboBox"
// comparisons made with it.
std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

}  // namespace

// Order matters: the font must exist before the controls, whose sites hold it. ApplyFont computes
// FPreferred, which ResizeToPreferred then uses. The 200×100 size given at creation is replaced by
// that step.
TDialog::TDialog(TLayoutNode description, TDialogOptions options)
    : TForm(options.Environment, options.FontPoints),
      FDescription(std::move(description)),
      FOptions(std::move(options)) {
  TWindowArgs args;
  args.ClassName = L"PalvettaDialog";
  args.Title = FOptions.Title;
  args.Style = kDialogStyle;
  args.ExStyle = kDialogExStyle;
  args.Pos = {static_cast<int>(CW_USEDEFAULT), static_cast<int>(CW_USEDEFAULT), 200, 100};
  Create(args);
  FormCreated();
  SetDesignHelpContext(FOptions.HelpContext);
  FFont = CreateMessageFont(FontPoints(), Dpi());
  // Controls are created in pre-order, which fixes their ids, their order in Fill and Read, and
  // the order FirstFocus tries them.
  CreateControls(FDescription, std::make_shared<TRadioGroup>(), Handle(), {});
  ApplyFont();
  ResizeToPreferred();
}

TDialog::~TDialog() = default;

// An unnamed node gets no control, but its children still do, under the same parent. The children
// of each node share one new radio group, so radio buttons are exclusive only among siblings.
void TDialog::CreateControls(const TLayoutNode& node,
                             const std::shared_ptr<TRadioGroup>& radioGroup, HWND parent,
                             const std::string& group) {
  if (!node.Name.empty()) AddControl(node, radioGroup, parent, group);
  // Only a panel group that actually made a control becomes the parent window and group name of
  // its descendants; otherwise they stay with the outer parent and group.
  const bool panelGroup = node.Kind == TLayoutKind::lkPanelGroup && HasControl(node.Name);
  const HWND childParent = panelGroup ? Control(node.Name) : parent;
  const std::string& childGroup = panelGroup ? node.Name : group;
  // Radio buttons of one container form one group.
  const auto radios = std::make_shared<TRadioGroup>();
  for (const auto& child : node.Children) CreateControls(child, radios, childParent, childGroup);
}

void TDialog::AddControl(const TLayoutNode& node, const std::shared_ptr<TRadioGroup>& radioGroup,
                         HWND parent, const std::string& group) {
  // A duplicate throws before any window is made for it; a name whose node made no control is not
  // reserved.
  if (FByName.count(node.Name)) throw std::logic_error("Two controls named " + node.Name);
  TControlSite site;
  site.Parent = parent;
  site.Font = FFont.Get();
  // The dialog ids IDOK and IDCANCEL are taken by the buttons of these two names, so a command
  // carrying either id stands for them.
  site.Id = node.Name == "btnOK"       ? IDOK
            : node.Name == "btnCancel" ? IDCANCEL
                                       : kFirstControlId + static_cast<int>(FControls.size());
  site.Events = this;
  site.Typed = std::find(FOptions.TypedCombos.begin(), FOptions.TypedCombos.end(), node.Name) !=
               FOptions.TypedCombos.end();
  site.RadioGroup = radioGroup;
  std::unique_ptr<IDialogControl> control = MakeControl(node, site);
  // A node for which MakeControl gives nothing is left out of all three parallel containers.
  if (!control) return;
  // The index stored here is the control's position in FControls and in FGroupOf, both appended
  // right after.
  FByName.emplace(node.Name, FControls.size());
  FControls.push_back(std::move(control));
  FGroupOf.push_back(group);
}

IDialogControl& TDialog::Find(std::string_view name) const {
  const auto found = FByName.find(name);
  if (found == FByName.end()) {
    throw std::logic_error("The dialog has no control named " + std::string(name));
  }
  return *FControls[found->second];
}

// dynamic_cast also admits interfaces, so any control implementing IIndexedControl serves SetIndex
// and Index.
template <class T>
T& TDialog::FindAs(std::string_view name, const char* what) const {
  IDialogControl& control = Find(name);
  T* found = dynamic_cast<T*>(&control);
  if (!found) throw std::logic_error(control.Name() + " is not " + what);
  return *found;
}

// A linear scan that matches only each control's own main window; a window inside a control, such
// as a combo's edit, gives null.
IDialogControl* TDialog::FindByHandle(HWND handle) const {
  for (const auto& control : FControls) {
    if (control->Handle() == handle) return control.get();
  }
  return nullptr;
}

HWND TDialog::Control(std::string_view name) const { return Find(name).Handle(); }

void TDialog::SetText(std::string_view name, std::string_view text) { Find(name).SetText(text); }

// Reads the window's text directly, not through the control.
std::string TDialog::Text(std::string_view name) const { return WindowText(Control(name)); }

void TDialog::SetChecked(std::string_view name, bool checked) {
  FindAs<TCheckBoxControl>(name, "a check box or radio button").SetChecked(checked);
}

bool TDialog::Checked(std::string_view name) const {
  return FindAs<TCheckBoxControl>(name, "a check box or radio button").Checked();
}

void TDialog::SetIndex(std::string_view name, int index) {
  FindAs<IIndexedControl>(name, "a list or grid").SetIndex(index);
}

int TDialog::Index(std::string_view name) const {
  return FindAs<IIndexedControl>(name, "a list or grid").Index();
}

void TDialog::SetNumber(std::string_view name, int64_t value) {
  FindAs<TNumberControl>(name, "a number field").SetNumber(value);
}

int64_t TDialog::Number(std::string_view name) const {
  return FindAs<TNumberControl>(name, "a number field").Number();
}

void TDialog::SetEntries(std::string_view name, const TStrings& entries) {
  FindAs<TComboControl>(name, "a list").SetEntries(entries);
}

TStrings TDialog::Entries(std::string_view name) const {
  return FindAs<TComboControl>(name, "a list").Entries();
}

TEditGrid& TDialog::EditGrid(std::string_view name) const {
  return FindAs<TGridControl>(name, "a grid").Grid();
}

TListControl& TDialog::ListBox(std::string_view name) const {
  return FindAs<TListControl>(name, "a list box");
}

TProgressControl& TDialog::Progress(std::string_view name) const {
  return FindAs<TProgressControl>(name, "a progress bar");
}

TIconControl& TDialog::IconOf(std::string_view name) const {
  return FindAs<TIconControl>(name, "an icon");
}

void TDialog::SetVisible(std::string_view name, bool visible) {
  // Goes by the layout node rather than the control, so a named container's visibility can be
  // changed too.
  TLayoutNode* node = FindNode(FDescription, name);
  if (!node) throw std::logic_error(std::string(name) + " is no control of the dialog");
  // An unchanged state returns early and skips the relayout.
  if (node->Visible == visible) return;
  node->Visible = visible;
  Relayout();
}

void TDialog::SetLabelColor(std::string_view name, std::optional<COLORREF> color) {
  const HWND label = Control(name);
  if (color) {
    // Keyed by window handle, and found again through LabelTextColor. The invalidation below, with
    // erase, repaints the label in its new colour.
    FLabelColors[label] = *color;
  } else {
    FLabelColors.erase(label);
  }
  InvalidateRect(label, nullptr, TRUE);
}

std::optional<COLORREF> TDialog::LabelColor(std::string_view name) const {
  return LabelTextColor(Control(name));
}

std::optional<COLORREF> TDialog::LabelTextColor(HWND control) const {
  const auto found = FLabelColors.find(control);
  if (found == FLabelColors.end()) return std::nullopt;
  return found->second;
}

bool TDialog::IsVisible(std::string_view name) const {
  // FindNode takes only a non-const node; nothing is changed here.
  const TLayoutNode* node = FindNode(const_cast<TLayoutNode&>(FDescription), name);
  if (!node) throw std::logic_error(std::string(name) + " is no control of the dialog");
  return node->Visible;
}

TThreeStateGridControl& TDialog::ThreeStateGrid(std::string_view name) const {
  return FindAs<TThreeStateGridControl>(name, "a three-state grid");
}

void TDialog::SetDate(std::string_view name, double date) {
  FindAs<TDateControl>(name, "a date picker").SetDate(date);
}

double TDialog::Date(std::string_view name) const {
  return FindAs<TDateControl>(name, "a date picker").Date();
}

void TDialog::SetTime(std::string_view name, double time) {
  FindAs<TTimeControl>(name, "a time picker").SetTime(time);
}

double TDialog::Time(std::string_view name) const {
  return FindAs<TTimeControl>(name, "a time picker").Time();
}

void TDialog::SetRows(std::string_view name, const TGridRows& rows) {
  FindAs<TGridControl>(name, "a grid").SetRows(rows);
}

TGridRows TDialog::Rows(std::string_view name) const {
  return FindAs<TGridControl>(name, "a grid").Rows();
}

void TDialog::SetEnabled(std::string_view name, bool enabled) { Find(name).SetEnabled(enabled); }

void TDialog::ShowPage(std::string_view name, int page) {
  TLayoutNode* node = FindNode(FDescription, name);
  if (!node || node->Kind != TLayoutKind::lkPages) {
    throw std::logic_error(std::string(name) + " is not a pages control");
  }
  // A pages node with three children accepts pages 0 to 2.
  if (page < 0 || page >= static_cast<int>(node->Children.size())) {
    throw std::logic_error(std::string(name) + " has no page " + std::to_string(page));
  }
  node->Page = page;
  // Selects every pages control's node page, not only this one's, then lays out without
  // recomputing the preferred size.
  LayoutPages();
}

int TDialog::ShownPage(std::string_view name) const {
  // Asks the control, which can differ from the node's Page until a TCN_SELCHANGE has been
  // handled.
  return FindAs<TPagesControl>(name, "a pages control").Selected();
}

void TDialog::RevealControl(std::string_view name) {
  // Nothing happens when no page had to be turned to reach the control.
  if (!ShowPageOf(FDescription, name)) return;
  ForEachNodeOf(TLayoutKind::lkPages, FDescription, [this](TLayoutNode& pages) {
    FindAs<TPagesControl>(pages.Name, "a pages control").Select(pages.Page);
  });
  Relayout();
  ScrollIntoView(name);
}

void TDialog::LayoutPages() {
  ForEachNodeOf(TLayoutKind::lkPages, FDescription, [this](TLayoutNode& pages) {
    FindAs<TPagesControl>(pages.Name, "a pages control").Select(pages.Page);
  });
  LayoutControls();
}

TLayoutNode& TDialog::NodeOf(std::string_view name, TLayoutKind kind, const char* what) {
  TLayoutNode* node = FindNode(FDescription, name);
  if (!node || node->Kind != kind) throw std::logic_error(std::string(name) + " is not " + what);
  return *node;
}

const TLayoutNode& TDialog::NodeOf(std::string_view name, TLayoutKind kind,
                                   const char* what) const {
  // Reuses the non-const lookup; the node goes back const.
  return const_cast<TDialog*>(this)->NodeOf(name, kind, what);
}

void TDialog::SetPanelExpanded(std::string_view name, bool expanded) {
  NodeOf(name, TLayoutKind::lkPanel, "a panel").Collapsed = !expanded;
  Relayout();
}

bool TDialog::PanelExpanded(std::string_view name) const {
  return !NodeOf(name, TLayoutKind::lkPanel, "a panel").Collapsed;
}

void TDialog::CollapseAllPanels() {
  // Qualified so that it reaches the free function over the tree, not this member.
  palvetta::CollapseAllPanels(FDescription);
  Relayout();
}

void TDialog::ScrollPanels(std::string_view name, int position) {
  // The position is stored as given; LayoutControls then clamps it, so with 800 pixels of content
  // in a 300-pixel view, 900 becomes 500.
  NodeOf(name, TLayoutKind::lkPanelGroup, "a panel group").Scroll = position;
  LayoutControls();
}

int TDialog::PanelsScroll(std::string_view name) const {
  return NodeOf(name, TLayoutKind::lkPanelGroup, "a panel group").Scroll;
}

// The panel controls are told their node state first, so the preferred size is measured with the
// panels as they now are.
void TDialog::Relayout() {
  ForEachNodeOf(TLayoutKind::lkPanel, FDescription, [this](TLayoutNode& panel) {
    FindAs<TPanelControl>(panel.Name, "a panel").ShowExpanded(!panel.Collapsed);
  });
  const TGdiTextMeasurer measurer(FFont.Get());
  FPreferred = PreferredSize(FDescription, {measurer, Dpi()});
  RECT client = {};
  GetClientRect(Handle(), &client);
  // The window only grows, one dimension at a time: a 300×200 client with a preferred 280×260
  // becomes 300×260.
  if (client.right >= FPreferred.Width && client.bottom >= FPreferred.Height) {
    LayoutControls();
    return;
  }
  // Growing the window lays it out (WM_SIZE).
  const TSize size = WindowSizeFor({std::max<int>(client.right, FPreferred.Width),
                                    std::max<int>(client.bottom, FPreferred.Height)});
  SetWindowPos(Handle(), nullptr, 0, 0, size.Width, size.Height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutControls();
}

void TDialog::ScrollIntoView(std::string_view name) {
  const auto found = FByName.find(name);
  // Only controls inside a panel group can be scrolled to; others return here.
  if (found == FByName.end() || FGroupOf[found->second].empty()) return;
  const std::string& group = FGroupOf[found->second];
  // Both rectangles are in dialog client coordinates, as FRects keeps them before the group offset
  // is taken off in LayoutControls.
  const TRect& control = FRects.at(found->first);
  const TRect& view = FRects.at(group);
  int& scroll = NodeOf(group, TLayoutKind::lkPanelGroup, "a panel group").Scroll;
  // A control ending at 420 in a view ending at 400 scrolls the group down by 20; LayoutControls
  // then clamps the result.
  if (control.Bottom() > view.Bottom()) scroll += control.Bottom() - view.Bottom();
  if (control.Top < view.Top) scroll -= view.Top - control.Top;
  LayoutControls();
}

void TDialog::Clicked(std::string_view name) {
  // A panel's header click toggles it and lays out before the user's handler runs, so the handler
  // sees the new state.
  if (dynamic_cast<TPanelControl*>(&Find(name))) SetPanelExpanded(name, !PanelExpanded(name));
  Run(FClick, name);
}

void TDialog::Changed(std::string_view name) {
  if (auto* group = dynamic_cast<TPanelGroupControl*>(&Find(name))) {
    // The scroll the group's bar asks for is applied, and clamped, before the change handler runs.
    ScrollPanels(name, group->Requested());
  }
  Run(FChange, name);
}

void TDialog::OnClick(std::string_view name, std::function<void()> handler) {
  // The name is checked through Find, which throws for an unknown control, and the key is the
  // control's own name string.
  FClick[Find(name).Name()] = std::move(handler);
}

void TDialog::OnChange(std::string_view name, std::function<void()> handler) {
  FChange[Find(name).Name()] = std::move(handler);
}

void TDialog::OnDropDown(std::string_view name, std::function<void()> handler) {
  FDropDown[Find(name).Name()] = std::move(handler);
}

void TDialog::OnFocus(std::string_view name, std::function<void()> handler) {
  FFocus[Find(name).Name()] = std::move(handler);
}

void TDialog::Run(const std::map<std::string, std::function<void()>, std::less<>>& handlers,
                  std::string_view name) {
  const auto found = handlers.find(name);
  // A registered but empty function is skipped.
  if (found != handlers.end() && found->second) found->second();
}

void TDialog::Fill(const TEditorValues& values) {
  // In creation order; each control takes what it needs from the values.
  for (const auto& control : FControls) control->Fill(values);
}

void TDialog::Read(TEditorValues& values) const {
  for (const auto& control : FControls) control->Read(values);
}

void TDialog::StopEdits(bool accept) {
  for (const auto& control : FControls) control->EndEdit(accept);
}

void TDialog::PressOK() {
  // A click on OK may come while a cell is still being edited (and without the focus
  // moving, when it comes from a key or from code).
  StopEdits(true);
  // Every check that fails shows its message and moves the focus. If the first failure goes on, a
  // second one's field ends up with the focus, and any failure keeps the dialog open.
  bool failed = false;
  for (const auto& check : FChecks) {
    const std::optional<TCheckFailure> failure = check();
    if (!failure) continue;
    failed = true;
    if (!failure->Message.empty()) {
      ShowMessageBox(Handle(), failure->Message, FOptions.Title, MB_OK | MB_ICONWARNING);
    }
    if (!failure->Focus.empty()) {
      RevealControl(failure->Focus);
      const HWND field = Control(failure->Focus);
      SetFocus(field);
      // An edit's whole text is selected, so typing replaces the wrong value.
      if (ClassOf(field) == L"Edit") SendMessageW(field, EM_SETSEL, 0, -1);
    }
    if (!failure->GoOn) break;
  }
  if (!failed) EndModal(TModalResult::mrOK);
}

void TDialog::Cancel() {
  // Cell edits are dropped, not kept, before the dialog ends.
  StopEdits(false);
  EndModal(TModalResult::mrCancel);
}

// F1 opens the help page, Enter presses OK (or the focused push button), Esc cancels; a memo keeps its Enter and
// an open drop-down list its Esc and Enter, a grid its Enter and a cell editor both.
bool TDialog::HandleKey(const MSG& message) {
  // Only key-downs aimed at this dialog or a window inside it; other messages go on to
  // IsDialogMessageW.
  if (message.message != WM_KEYDOWN || !IsWithin(message.hwnd, Handle())) return false;
  for (const auto& control : FControls) {
    // The first control that claims the key ends the handling; none of the keys below is seen
    // then.
    if (control->PreTranslate(message)) return true;
  }
  if (message.wParam == VK_F1) {
    ShowContextHelp();
    return true;
  }
  if (message.wParam != VK_RETURN && message.wParam != VK_ESCAPE) return false;
  HWND target = message.hwnd;
  // A combo's edit box is a child of the combo, so the parent's class is checked to find the
  // combo.
  HWND combo = ClassOf(GetParent(target)) == L"ComboBox" ? GetParent(target) : target;
  if (ClassOf(combo) == L"ComboBox" && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
    // An open drop-down list keeps both Esc and Enter, to close its list.
    return false;
  }
  // Esc cancels even from a multi-line edit, since that edit is only checked further down.
  if (message.wParam == VK_ESCAPE) {
    Cancel();
    return true;
  }
  // Only an edit with both the multi-line and want-return styles keeps its Enter.
  if (ClassOf(target) == L"Edit" && HasStyle(target, ES_MULTILINE | ES_WANTRETURN)) return false;
  const IDialogControl* control = FindByHandle(target);
  if (control && control->ClicksOnEnter()) {
    SendMessageW(target, BM_CLICK, 0, 0);
    return true;
  }
  // With OK disabled, Enter is swallowed and does nothing.
  if (HasControl("btnOK") && !IsWindowEnabled(Control("btnOK"))) return true;
  PressOK();
  return true;
}

TModalResult TDialog::ShowModal(HWND owner, int helpContext) {
  return RunModal(owner, helpContext, [this] {
    // The focus is set before OnShown, so keys posted from there reach that window.
    if (const HWND focus = FirstFocus()) SetFocus(focus);
    if (OnShown) OnShown(*this);
  });
}

// The first control that takes the focus gets it; a dialog without a field to fill gives
// it to its default button, so that Enter closes it rather than pressing another button.
HWND TDialog::FirstFocus() const {
  // WS_VISIBLE here is the window's own style bit; a hidden parent is not looked at.
  const auto canFocus = [](HWND handle) {
    return HasStyle(handle, WS_TABSTOP | WS_VISIBLE) && IsWindowEnabled(handle);
  };
  HWND first = nullptr;
  for (const auto& control : FControls) {
    if (!canFocus(control->Handle())) continue;
    // Once any control takes input, the earliest focusable control of all is chosen: with
    // [btnHelp, edtName] that is btnHelp.
    if (control->TakesInput()) return first ? first : control->Handle();
    if (!first) first = control->Handle();
  }
  if (HasControl("btnOK") && canFocus(Control("btnOK"))) return Control("btnOK");
  return first;
}

bool TDialog::PreTranslateModal(const MSG& message) {
  // HandleKey comes first, so F1, Enter and Esc are this dialog's before default dialog navigation
  // sees them.
  return HandleKey(message) || IsDialogMessageW(Handle(), const_cast<MSG*>(&message));
}

void TDialog::ApplyFont() {
  for (const auto& control : FControls) {
    // FALSE asks for no redraw; the layout that follows repaints everything.
    SendMessageW(control->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Get()), FALSE);
  }
  const TGdiTextMeasurer measurer(FFont.Get());
  // Measured with the new font, since text sizes and so the preferred size depend on it.
  FPreferred = PreferredSize(FDescription, {measurer, Dpi()});
}

TSize TDialog::WindowSizeFor(TSize client) const {
  RECT r = {0, 0, client.Width, client.Height};
  // Adds the caption and frame of the dialog's styles at its DPI; FALSE because the dialog has no
  // menu.
  AdjustWindowRectExForDpi(&r, kDialogStyle, FALSE, kDialogExStyle, static_cast<UINT>(Dpi()));
  return {r.right - r.left, r.bottom - r.top};
}

void TDialog::ResizeToPreferred() {
  const TSize size = WindowSizeFor(FPreferred);
  SetWindowPos(Handle(), nullptr, 0, 0, size.Width, size.Height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutControls();
}

void TDialog::Rescale(const TRect* suggested) {
  // A new font for the new DPI; the controls get it in ApplyFont along with a new preferred size.
  FFont = CreateMessageFont(FontPoints(), Dpi());
  ApplyFont();
  if (suggested) {
    // The system's rectangle for the new DPI, but never below what the controls need.
    const TSize least = WindowSizeFor(FPreferred);
    // Each dimension separately takes the larger of the suggestion and the least size.
    SetWindowPos(Handle(), nullptr, suggested->Left, suggested->Top,
                 std::max(least.Width, suggested->Width), std::max(least.Height, suggested->Height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutControls();
  } else {
    ResizeToPreferred();
  }
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TDialog::LayoutControls() {
  if (FControls.empty()) return;
  RECT client = {};
  GetClientRect(Handle(), &client);
  const TGdiTextMeasurer measurer(FFont.Get());
  const TLayoutContext layoutContext{measurer, Dpi()};
  // A panel group's scroll stays within its panels, so that the layout and the scroll
  // bar agree.
  ForEachNodeOf(TLayoutKind::lkPanelGroup, FDescription, [&](TLayoutNode& group) {
    const TLayoutRects groupRects =
        Layout(FDescription, {0, 0, client.right, client.bottom}, layoutContext);
    const int page = groupRects.at(group.Name).Height;
    const int content = PanelGroupContentHeight(group, layoutContext);
    group.Scroll = std::clamp(group.Scroll, 0, std::max(0, content - page));
    FindAs<TPanelGroupControl>(group.Name, "a panel group").SetScrollRange(content, page, group.Scroll);
  });
  // The final layout, with every group's clamped scroll.
  FRects = Layout(FDescription, {0, 0, client.right, client.bottom}, layoutContext);
  const TPlaceContext context{Dpi(), measurer.LineHeight()};
  for (std::size_t i = 0; i < FControls.size(); ++i) {
    TRect rect = FRects.at(FControls[i]->Name());
    // A hidden control's empty rectangle is passed on unshifted.
    if (!FGroupOf[i].empty() && !rect.IsEmpty()) {
      // In the group window's client coordinates.
      const TRect& origin = FRects.at(FGroupOf[i]);
      // A group at (10, 50) with a control at (20, 80) places the control at (10, 30) in the group
      // window.
      rect.Left -= origin.Left;
      rect.Top -= origin.Top;
    }
    FControls[i]->Place(rect, context);
  }
  // Everything afresh, when the loop next paints: the dialog first, then its controls.
  // A control painted at once would be painted over by the dialog's background, and one
  // moved onto another's old place would keep pieces of it.
  RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT TDialog::HandleFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const HWND source = reinterpret_cast<HWND>(lParam);
      const int code = HIWORD(wParam);
      // A command without a control window; only the OK and Cancel ids are acted on.
      if (!source) {
        if (LOWORD(wParam) == IDOK) PressOK();
        if (LOWORD(wParam) == IDCANCEL) Cancel();
        return 0;
      }
      IDialogControl* control = FindByHandle(source);
      // A window that is no control's goes on to the base form.
      if (!control) break;
      if (code == BN_CLICKED) {
        // OK and Cancel never reach the click handlers; every other button is first told of the
        // user's click, then Clicked runs.
        if (control->Name() == "btnOK") {
          PressOK();
        } else if (control->Name() == "btnCancel") {
          Cancel();
        } else {
          control->ClickedByUser();
          Clicked(control->Name());
        }
      } else if (code == EN_CHANGE || code == CBN_SELCHANGE || code == CBN_EDITCHANGE) {
        Changed(control->Name());
      } else if (code == CBN_DROPDOWN) {
        Run(FDropDown, control->Name());
      } else if (code == CBN_SETFOCUS) {
        Run(FFocus, control->Name());
      }
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      const auto* pages = dynamic_cast<const TPagesControl*>(FindByHandle(header->hwndFrom));
      if (header->code == TCN_SELCHANGE && pages) {
        // Records the tab the user chose in the pages node and lays the dialog out for it.
        ShowPage(pages->Name(), pages->Selected());
        return 0;
      }
      if (header->code == UDN_DELTAPOS) {
        const auto buddy = reinterpret_cast<HWND>(SendMessageW(header->hwndFrom, UDM_GETBUDDY, 0, 0));
        auto* number = dynamic_cast<TNumberControl*>(FindByHandle(buddy));
        if (number && number->Wide()) {
          // Returning nonzero from UDN_DELTAPOS stops the up-down from changing its own position;
          // the wide number field steps its value itself.
          number->Step(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta);
          return TRUE;  // the spin buttons keep no position of their own
        }
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const auto* pages = dynamic_cast<const TPagesControl*>(FindByHandle(item.hwndItem));
      // Only owner-drawn tabs of a pages control are drawn here; anything else goes to the base
      // form.
      if (item.CtlType != ODT_TAB || !pages) break;
      // The theme's colours, or the system's for a tab strip without visual styles.
      const TThemePainter* painter = Environment().ThemePainter;
      pages->DrawTab(item, painter ? painter->WindowColor() : GetSysColor(COLOR_BTNFACE),
                     painter ? painter->TextColor() : GetSysColor(COLOR_BTNTEXT));
      return TRUE;
    }
    case WM_CLOSE:
      // Closing is cancelling; the window stays for the next use.
      Cancel();
      // Hidden only when the modal loop has already ended.
      if (!IsRunning()) ShowWindow(Handle(), SW_HIDE);
      return 0;
    case WM_SIZE:
      LayoutControls();
      return 0;
    case WM_GETMINMAXINFO: {
      // Skipped until a preferred size exists; before that, the window's minimum track size is
      // left as it is.
      if (FPreferred.Width > 0) {
        const TSize least = WindowSizeFor(FPreferred);
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The user cannot drag the window smaller than what the preferred client size needs with
        // its frame.
        info->ptMinTrackSize = {least.Width, least.Height};
      }
      return 0;
    }
    default:
      break;
  }
  return TForm::HandleFormMessage(message, wParam, lParam);
}

}  // namespace palvetta
