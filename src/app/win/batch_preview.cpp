#include "app/win/batch_preview.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <array>
#include <optional>

#include "base/code_page.h"
#include "base/utf.h"
#include "base/win/wide.h"
#include "gui/theme_palettes.h"
#include "gui/win/theme_painter.h"

namespace palvetta {
namespace {

constexpr const wchar_t* kEditorFont = L"Consolas";
constexpr UINT_PTR kRetokenizeTimer = 1;
// How long typing pauses before the colours follow the text.
constexpr UINT kTypingPauseMs = 300;
// The window's size at 96 dpi with the default font of 12 pixels; it grows with both.
constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 480;
constexpr int kDesignFontPixels = 12;
constexpr DWORD kStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

enum class TEnabledWhen { ewSelection, ewCanPaste, ewCanUndo, ewHasText };

// The standard edit commands, each one message to the editor.
struct TEditCommand {
  const char* Name;
  const char* Caption;
  const char* Hint;
  const char* Shortcut;
  WORD Key;
  bool Control;
  UINT Message;
  LPARAM LParam;
  TEnabledWhen When;
};

constexpr TEditCommand kEditCommands[] = {
    {"actEditCut", "Cu&t", "Cuts the selection and puts it on the Clipboard", "Ctrl+X", 'X', true,
     WM_CUT, 0, TEnabledWhen::ewSelection},
    {"actEditCopy", "&Copy", "Copies the selection and puts it on the Clipboard", "Ctrl+C", 'C',
     true, WM_COPY, 0, TEnabledWhen::ewSelection},
    {"actEditPaste", "&Paste", "Inserts Clipboard contents", "Ctrl+V", 'V', true, WM_PASTE, 0,
     TEnabledWhen::ewCanPaste},
    {"actEditSelectAll", "Select &All", "Selects the entire document", "Ctrl+A", 'A', true,
     EM_SETSEL, -1, TEnabledWhen::ewHasText},
    {"actEditUndo", "&Undo", "Reverts the last action", "Ctrl+Z", 'Z', true, EM_UNDO, 0,
     TEnabledWhen::ewCanUndo},
    {"actEditDelete", "&Delete", "Erases the selection", "Del", VK_DELETE, false, WM_CLEAR, 0,
     TEnabledWhen::ewSelection},
};

constexpr const char* kCopy = "actEditCopy";

bool IsWithin(HWND window, HWND ancestor) {
  return window == ancestor || IsChild(ancestor, window);
}

bool CommandAvailable(const TTextEditor& editor, TEnabledWhen when) {
  switch (when) {
    case TEnabledWhen::ewSelection:
      return !editor.Document().Selection().Empty();
    case TEnabledWhen::ewCanPaste:
      return editor.CanPaste();
    case TEnabledWhen::ewCanUndo:
      return editor.Document().CanUndo();
    case TEnabledWhen::ewHasText:
      return editor.Document().Text().Length() > 0;
  }
  return false;
}

// The batch code page's table when it has one byte per character: created files hold
// their bytes in it, and the editor reads a big text straight from them, without a copy.
const std::array<char16_t, 256>* BatchCodePageUnits() {
  static const std::optional<std::array<char16_t, 256>> table = [] {
    std::optional<std::array<char16_t, 256>> units;
    const UINT codePage = BatchCodePage().Id();
    CPINFO info = {};
    if (!GetCPInfo(codePage, &info) || info.MaxCharSize != 1) return units;
    std::array<char, 256> all = {};
    for (std::size_t b = 0; b < all.size(); ++b) all[b] = static_cast<char>(b);
    units.emplace();
    if (MultiByteToWideChar(codePage, 0, all.data(), 256, reinterpret_cast<wchar_t*>(units->data()),
                            256) != 256)
      units.reset();
    return units;
  }();
  return table ? &*table : nullptr;
}

constexpr TRgb ToRgb(COLORREF color) {
  return (static_cast<TRgb>(GetRValue(color)) << 16) | (static_cast<TRgb>(GetGValue(color)) << 8) |
         GetBValue(color);
}

// The theme's highlighter colours; a theme keeping the system look still has them, and
// before any theme is chosen (or without a painter) the system look's row ("Default")
// stands in.
const THighlighterColors& HighlighterColors(const TThemePainter* painter) {
  const TThemePalette* palette = painter ? painter->CurrentPalette() : nullptr;
  if (!palette) palette = FindThemePalette(ThemeTable.front().DisplayName);
  return palette->Colors.Highlighter;
}

// The background every other edit of the theme has.
TRgb EditorBackground(const TThemePainter* painter) {
  return ToRgb(painter ? painter->ControlColor() : GetSysColor(COLOR_WINDOW));
}

// The tool bar lies on the themed window colour, so its button texts take the theme's text
// colours; with the system look it draws itself.
LRESULT PaintToolbarButton(const TThemePainter* painter, NMTBCUSTOMDRAW& draw) {
  if (!painter || painter->UsesSystemColors()) return CDRF_DODEFAULT;
  if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  const bool disabled = (draw.nmcd.uItemState & (CDIS_DISABLED | CDIS_GRAYED)) != 0;
  draw.clrText = disabled ? painter->DisabledTextColor() : painter->TextColor();
  draw.clrBtnFace = painter->WindowColor();
  // Some tool bars etch a disabled caption, a copy in the highlight colour behind it, even
  // when told not to: on the window's own colour the etching does not show.
  if (disabled) draw.clrBtnHighlight = painter->WindowColor();
  return TBCDRF_USECDCOLORS | TBCDRF_NOETCHEDEFFECT;
}

}  // namespace

TfrmBatchPreview::TfrmBatchPreview(const TFormEnvironment& environment) : TForm(environment) {
  BindActions(FBinding);
  TWindowArgs args;
  args.ClassName = L"PalvettaBatchPreview";
  args.Title = "Preview Batch File";
  args.Style = kStyle;
  args.Pos = {static_cast<int>(CW_USEDEFAULT), static_cast<int>(CW_USEDEFAULT), kDesignWidth,
              kDesignHeight};
  Create(args);
  FormCreated();
  AddEditActions();
  CreateControls();
  const int scale = Dpi() * FontSizeToPixels(FontPoints());
  const int unit = 96 * kDesignFontPixels;
  // Sizing a window costs a round trip even to its own size.
  if (scale != unit) {
    SetWindowPos(Handle(), nullptr, 0, 0, MulDiv(kDesignWidth, scale, unit),
                 MulDiv(kDesignHeight, scale, unit), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FScale = scale;
  ApplyFonts();
  LayoutControls();
}

TfrmBatchPreview::~TfrmBatchPreview() = default;

void TfrmBatchPreview::AddEditActions() {
  for (const TEditCommand& command : kEditCommands) {
    TAction action;
    action.Name = command.Name;
    action.Caption = command.Caption;
    action.Hint = command.Hint;
    action.Shortcut = command.Shortcut;
    action.OnExecute = [this, &command] {
      SendMessageW(FEditor->Handle(), command.Message, 0, command.LParam);
    };
    action.OnUpdate = [this, &command](TAction& self) {
      self.Enabled = CommandAvailable(*FEditor, command.When);
    };
    FActions.Add(std::move(action));
  }
}

void TfrmBatchPreview::CreateControls() {
  TControlArgs toolbar;
  toolbar.Parent = Handle();
  toolbar.ClassName = TOOLBARCLASSNAMEW;
  toolbar.Style = TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NODIVIDER;
  FToolbar = CreateControl(toolbar);
  SendMessageW(FToolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
  // A text button: the preview does not depend on an image list.
  FBinding.AddToolbarButton(FToolbar, kCopy, I_IMAGENONE);
  const std::wstring caption = Widen(StripAccelerator(FActions.Get(kCopy).Caption));
  TBBUTTONINFOW info = {};
  info.cbSize = sizeof(info);
  info.dwMask = TBIF_TEXT | TBIF_STYLE;
  info.fsStyle = BTNS_BUTTON | BTNS_AUTOSIZE | BTNS_SHOWTEXT;
  info.pszText = const_cast<wchar_t*>(caption.c_str());
  SendMessageW(FToolbar, TB_SETBUTTONINFOW, FBinding.CommandId(kCopy),
               reinterpret_cast<LPARAM>(&info));
  FBinding.BindToolbar(FToolbar);

  FEditor = std::make_unique<TTextEditor>(Handle());
  FColourer = std::make_unique<TPreviewColourer>(FEditor->Document().Text());
  FEditor->SetColourer([this](int line, std::u16string_view text, std::vector<TEditorColourRun>& runs) {
    FColourer->Colour(FEditor->Document().Version(), line, text, runs);
  });
  FEditor->OnChange = [this] { SetTimer(Handle(), kRetokenizeTimer, kTypingPauseMs, nullptr); };
}

// Made for the first run with several files: a run of one file, the common case, shows sooner
// without it.
void TfrmBatchPreview::CreateTabs() {
  TControlArgs tabs;
  tabs.Parent = Handle();
  tabs.ClassName = WC_TABCONTROLW;
  tabs.Style = WS_CLIPSIBLINGS | WS_TABSTOP;
  tabs.Hidden = true;
  tabs.Font = FFont.Get();
  FTabs = CreateControl(tabs);
}

void TfrmBatchPreview::Init(const TCreatedFiles& createdFiles) {
  FCreatedFiles = &createdFiles;
  SendMessageW(FToolbar, TB_HIDEBUTTON, FBinding.CommandId(kCopy), MAKELPARAM(FALSE, 0));
  if (FTabs) TabCtrl_DeleteAllItems(FTabs);
  if (createdFiles.Count() > 1) {
    if (!FTabs) CreateTabs();
    for (int i = 0; i < createdFiles.Count(); ++i) {
      std::wstring name = Widen(createdFiles.Items(i).Name);
      TCITEMW item = {};
      item.mask = TCIF_TEXT;
      item.pszText = name.data();
      TabCtrl_InsertItem(FTabs, i, &item);
    }
    TabCtrl_SetCurSel(FTabs, 0);
  }
  LayoutControls();
  LoadFile(0);
  FBinding.OnIdle();
}

void TfrmBatchPreview::SelectTab(int index) {
  if (FTabs) TabCtrl_SetCurSel(FTabs, index);
  LoadFile(index);
}

void TfrmBatchPreview::LoadFile(int index) {
  KillTimer(Handle(), kRetokenizeTimer);
  if (!FCreatedFiles || index < 0 || index >= FCreatedFiles->Count()) {
    FEditor->Load(std::u16string());
    return;
  }
  const TThemePainter* painter = Environment().ThemePainter;
  const THighlighterColors& colors = HighlighterColors(painter);
  FEditor->SetColours(
      {ToColorRef(EditorBackground(painter)), ToColorRef(colors.PlainText),
       painter ? painter->SelectionBackground(true) : GetSysColor(COLOR_HIGHLIGHT),
       painter ? painter->SelectionText(true) : GetSysColor(COLOR_HIGHLIGHTTEXT)});
  // Read straight from the bytes in a single-byte code page; any other is converted whole.
  const std::string& bytes = FCreatedFiles->Items(index).Stream;
  if (const std::array<char16_t, 256>* units = BatchCodePageUnits()) {
    FEditor->Load(TSingleByteText{bytes, units});
  } else {
    FEditor->Load(Utf8ToUtf16(BatchCodePage().ToUtf8(bytes)));
  }
  // The editor asks for the colours of the lines it draws, the first screen's first.
  FColourer->SetColors(colors);
  FColourer->TextChanged(FEditor->Document().Version(), 0);
  FEditor->ColoursChanged();
}

void TfrmBatchPreview::Retokenize() {
  KillTimer(Handle(), kRetokenizeTimer);
  const TEditorDocument& document = FEditor->Document();
  if (FColourer->IsCurrent(document.Version())) return;
  FColourer->TextChanged(document.Version(), document.FirstLineChangedSince(FColourer->Version()));
  FEditor->ColoursChanged();
}

void TfrmBatchPreview::ShowModal(HWND owner) {
  RunModal(owner, 0, [this] {
    SetFocus(FEditor->Handle());
    if (OnShown) OnShown(*this);
  });
  // The text and its edits are dropped with the window's showing, not kept hidden.
  KillTimer(Handle(), kRetokenizeTimer);
  FEditor->Load(std::u16string());
}

void TfrmBatchPreview::ApplyFonts() {
  FFont = CreateMessageFont(FontPoints(), Dpi());
  for (HWND control : {FToolbar, FTabs}) {
    if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FFont.Get()), TRUE);
  }
  FEditorFont = TScopedFont(CreateFontW(FontHeightFor(FontPoints(), Dpi()), 0, 0, 0, FW_NORMAL,
                                        FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                        FIXED_PITCH | FF_MODERN, kEditorFont));
  SendMessageW(FEditor->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FEditorFont.Get()), TRUE);
}

void TfrmBatchPreview::Rescale(const TRect* suggested) {
  ApplyFonts();
  const int scale = Dpi() * FontSizeToPixels(FontPoints());
  if (suggested) {
    SetWindowPos(Handle(), nullptr, suggested->Left, suggested->Top, suggested->Width,
                 suggested->Height, SWP_NOZORDER | SWP_NOACTIVATE);
  } else if (scale != FScale && !IsZoomed(Handle())) {
    // The window grows and shrinks with its text.
    RECT r = {};
    GetWindowRect(Handle(), &r);
    SetWindowPos(Handle(), nullptr, 0, 0, MulDiv(r.right - r.left, scale, FScale),
                 MulDiv(r.bottom - r.top, scale, FScale),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FScale = scale;
  LayoutControls();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TfrmBatchPreview::LayoutControls() {
  if (!FEditor) return;  // sized while being created
  RECT client = {};
  GetClientRect(Handle(), &client);
  SendMessageW(FToolbar, TB_AUTOSIZE, 0, 0);
  const TRect bar = RectInParent(FToolbar);
  RECT area = {0, bar.Bottom(), client.right,
               std::max(bar.Bottom(), static_cast<int>(client.bottom))};
  RECT editor = area;
  const bool tabbed = FTabs && TabCtrl_GetItemCount(FTabs) > 1;
  if (tabbed) {
    MoveWindow(FTabs, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    RECT display = {0, 0, area.right - area.left, area.bottom - area.top};
    TabCtrl_AdjustRect(FTabs, FALSE, &display);
    editor = {display.left, area.top + display.top, display.right, area.top + display.bottom};
  }
  if (FTabs) ShowWindow(FTabs, tabbed ? SW_SHOWNA : SW_HIDE);
  // Above the tab control, which clips itself around it.
  SetWindowPos(FEditor->Handle(), HWND_TOP, editor.left, editor.top,
               std::max(0, static_cast<int>(editor.right - editor.left)),
               std::max(0, static_cast<int>(editor.bottom - editor.top)), SWP_NOACTIVATE);
}

// A shortcut runs its action only when the action is enabled; otherwise the key is the
// editor's (Del without a selection deletes the next character).
bool TfrmBatchPreview::RunShortcut(const MSG& message) {
  if (message.message != WM_KEYDOWN || !IsWithin(message.hwnd, Handle())) return false;
  if (GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0) return false;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  for (const TEditCommand& command : kEditCommands) {
    if (command.Key != message.wParam || command.Control != control) continue;
    return FActions.Execute(command.Name) == TExecuteResult::erExecuted;
  }
  return false;
}

bool TfrmBatchPreview::PreTranslateModal(const MSG& message) { return RunShortcut(message); }

LRESULT TfrmBatchPreview::HandleFormMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (FTabs && header->hwndFrom == FTabs && header->code == TCN_SELCHANGE) {
        LoadFile(TabCtrl_GetCurSel(FTabs));
        return 0;
      }
      if (header->hwndFrom == FToolbar && header->code == NM_CUSTOMDRAW) {
        return PaintToolbarButton(Environment().ThemePainter,
                                  *reinterpret_cast<NMTBCUSTOMDRAW*>(lParam));
      }
      break;
    }
    case WM_CONTEXTMENU: {
      if (reinterpret_cast<HWND>(wParam) != FEditor->Handle()) break;
      POINT at = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (at.x == -1 && at.y == -1) {
        // From the keyboard: at the editor's top left corner.
        at = {4, 4};
        ClientToScreen(FEditor->Handle(), &at);
      }
      FBinding.ShowContextMenu(Handle(), at, {kCopy});
      return 0;
    }
    case WM_CLOSE:
      // Closing ends the showing; the window stays for the next one.
      Close();
      if (!IsRunning()) ShowWindow(Handle(), SW_HIDE);
      return 0;
    case WM_SIZE:
      LayoutControls();
      return 0;
    case WM_TIMER:
      if (wParam != kRetokenizeTimer) break;
      Retokenize();
      return 0;
    default:
      break;
  }
  return TForm::HandleFormMessage(message, wParam, lParam);
}

}  // namespace palvetta
