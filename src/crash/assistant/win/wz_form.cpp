/*
 * Builds one assistant page from a page model as a Win32 popup, lays its items out top to bottom,
 * owner-draws its buttons, check boxes, edit frames and images, and runs its own modal message
 * loop; TWzAssistant shows its forms one after another. TWzForm::ShowModal disables the owner, and
 * CreatePage creates the window, sizes the three page buttons, works out the page width, places
 * the body items, places the page buttons against the resulting height and then centres the page.
 * Handlers learn of events through Notify: nvaFormShow once before the page appears, nvaItemEvent
 * for edit changes, clicks, image clicks and timer ticks (with a null item), and nvaFormClose from
 * ClosePage. Once a page closes, every item's window handle is nulled, so later reads fall back to
 * the cached values.
 */
#include "crash/assistant/win/wz_form.h"

#include <algorithm>

#include "crash/assistant/wz_layout.h"
#include "crash/report/win/guarded_window_message.h"
#include "crash/screenshot/win/wz_bitmap.h"

namespace palvetta {
namespace {

// One class is registered and shared by every page window.
constexpr wchar_t kPageClass[] = L"swWzAssistantWnd";
// Lets WM_TIMER ignore any other timer and lets ClosePage kill exactly this one.
constexpr UINT_PTR kTimerId = 777;
// Items 0 to 2 are the Continue, Skip and Cancel page buttons, sized and placed by CreatePage
// apart from the body. Body layout starts here, and so does the test that decides whether a click
// closes the page.
constexpr int kFirstItem = 3;

// On Windows char16_t and wchar_t are both UTF-16 units of the same size, so every text reaches
// the W functions through this cast.
const wchar_t* WidePtr(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

bool RegisterPageClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = CS_CLASSDC | CS_PARENTDC;
  // CreatePage swaps in WindowProc through GWLP_WNDPROC right after creation, so messages sent
  // during CreateWindowExW itself go to DefWindowProcW.
  windowClass.lpfnWndProc = DefWindowProcW;  // each page puts its own procedure in place
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // By Win32 convention a system colour index plus one stands for that colour's brush in a class.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kPageClass;
  // From the second page on, registration fails with ERROR_CLASS_ALREADY_EXISTS; that counts as
  // success so that later pages can still be created.
  return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// A negative height asks for that character height rather than cell height. If the face cannot be
// made, the call is retried with MS Sans Serif.
HFONT MakeFont(const wchar_t* face, int height, bool bold) {
  HFONT font = CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  if (!font) font = CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                L"MS Sans Serif");
  return font;
}

// Restores the DC's previous font, so the caller's DC is left unchanged.
SIZE TextSize(HDC dc, HFONT font, const std::u16string& text) {
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, WidePtr(text), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  return size;
}

// One channel shifted by step, clamped.
COLORREF Shifted(COLORREF colour, int step) {
  auto channel = [step](int value) { return std::clamp(value + step, 0, 255); };
  const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  const int clipped = (r + step > 255 || r + step < 0) + (g + step > 255 || g + step < 0) + (b + step > 255 || b + step < 0);
  if (clipped >= 2) step = -step;  // the other direction keeps the shade visible
  return RGB(channel(r), channel(g), channel(b));
}

// The brush is made and deleted within the call, so no GDI object outlives it.
void FillRectColour(HDC dc, const RECT& rect, COLORREF colour) {
  const HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// Draws nested one-pixel frames and shrinks the rectangle by one pixel on each side per pass:
// thickness 2 on a 100×20 rect frames 100×20 and then 98×18.
void FrameColour(HDC dc, RECT rect, COLORREF colour, int thickness) {
  const HBRUSH brush = CreateSolidBrush(colour);
  for (int i = 0; i < thickness; ++i) {
    FrameRect(dc, &rect, brush);
    InflateRect(&rect, -1, -1);
  }
  DeleteObject(brush);
}

// Each channel lies midway between the button face and white, since 128 + c/2 equals (c + 256)/2;
// a face channel of 240 gives 248.
COLORREF HalfTone() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  return RGB(128 + GetRValue(face) / 2, 128 + GetGValue(face) / 2, 128 + GetBValue(face) / 2);
}

// Text with a one-pixel white halo.
void HaloText(HDC dc, int x, int y, const std::u16string& text, COLORREF colour) {
  // The white copy is drawn eight times, offset one pixel in every direction, and the coloured
  // text is then drawn on top of it.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  for (int dx = -1; dx <= 1; ++dx) {
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx || dy) TextOutW(dc, x + dx, y + dy, WidePtr(text), static_cast<int>(text.size()));
    }
  }
  SetTextColor(dc, colour);
  TextOutW(dc, x, y, WidePtr(text), static_cast<int>(text.size()));
}

RECT AsRect(const TWzRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// The tint of each page button's focused look: greenish for Continue, bluish for Skip, reddish for
// any other index.
COLORREF RoleColour(int index) {
  switch (index) {
    case pbContinue: return RGB(128, 160, 128);
    case pbSkip: return RGB(128, 128, 160);
    default: return RGB(160, 128, 128);
  }
}

}  // namespace

// step and steps are the page's 1-based position and the step count, shown as numbers at the top
// right. A form without an assistant keeps an empty title and no exception.
TWzForm::TWzForm(TWzPageModel model, TWzAssistant* assistant, int step, int steps)
    : FModel(std::move(model)), FAssistant(assistant), FStep(step), FSteps(steps) {
  if (FAssistant) {
    FTitle = FAssistant->ReadTitle();
    FException = FAssistant->ReadException();
  }
}

// The form is detached from the window's user data, where CreatePage stored it, before the window
// is destroyed. Any of the three fonts may still be null if the page was never created.
TWzForm::~TWzForm() {
  if (FHandle) {
    SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
    DestroyWindow(FHandle);
  }
  for (HFONT font : {FFont, FButtonFont, FPlainFont}) {
    if (font) DeleteObject(font);
  }
}

IWzAssistant* TWzForm::ReadAssistant() const { return FAssistant; }

// An index out of range gives null rather than failing.
TWzItem* TWzForm::ReadItem(int index) const {
  if (index < 0 || index >= ReadItemCount()) return nullptr;
  return FModel.Items[static_cast<size_t>(index)].get();
}

// Finds the first item whose name matches exactly, case included, and that is of type T; an item
// of that name but of another kind is passed over and the search goes on.
template <class T>
static T* FindKind(const std::vector<std::shared_ptr<TWzItem>>& items, std::u16string_view name) {
  for (const auto& item : items) {
    if (item->FName == name) {
      if (auto* found = dynamic_cast<T*>(item.get())) return found;
    }
  }
  return nullptr;
}

TWzEdit* TWzForm::FindEdit(std::u16string_view name) const { return FindKind<TWzEdit>(FModel.Items, name); }
TWzCheckBox* TWzForm::FindCheckBox(std::u16string_view name) const { return FindKind<TWzCheckBox>(FModel.Items, name); }
TWzImage* TWzForm::FindImage(std::u16string_view name) const { return FindKind<TWzImage>(FModel.Items, name); }

// The page's own handler runs first and gets the exception the form took at construction; the
// assistant-wide handler runs next and gets the assistant's current exception. The handler is
// copied first, so a handler that replaces FOnAction does not change the call already under way.
void TWzForm::Notify(TWzAction action, TWzItem* item) {
  const auto handler = FOnAction;
  if (handler) handler(*this, action, item, FException);
  const auto assistantHandler = FAssistant ? FAssistant->ReadOnAction() : nullptr;
  if (assistantHandler) assistantHandler(*this, action, item, FAssistant->ReadException());
}

// While the control exists, its live text is read and cached in FText. After ClosePage has nulled
// the handles, the cached text is what callers get. The buffer is one longer than the text, for
// the terminator that GetWindowTextW writes, and is then trimmed.
std::u16string TWzForm::ReadText(TWzEdit& edit) {
  const HWND window = static_cast<HWND>(edit.FHandle);
  if (window && IsWindow(window)) {
    const int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(static_cast<size_t>(length));
    edit.FText = text;
  }
  return edit.FText;
}

// If the control exists and shows other text, only SetWindowTextW runs, and the EN_CHANGE it
// causes notifies the handlers through Handle. With no window or unchanged text, the handlers are
// notified directly. ReadText overwrites FText with the window's text before the comparison.
void TWzForm::WriteText(TWzEdit& edit, std::u16string text) {
  const std::u16string shown = text;
  const HWND window = static_cast<HWND>(edit.FHandle);
  if (window && IsWindow(window) && ReadText(edit) != shown) {
    edit.FText = shown;
    // The window's change message tells the handlers.
    SetWindowTextW(window, WidePtr(shown));
    return;
  }
  edit.FText = shown;
  Notify(nvaItemEvent, &edit);
}

// FNValid holds the inverse of valid. WM_CTLCOLOREDIT paints an invalid edit's text dark red and a
// valid one's green. The continue rule is applied again because it may depend on validity.
void TWzForm::WriteValid(TWzEdit& edit, bool valid) {
  edit.FNValid = !valid;
  ApplyContinueRule();
  if (edit.FHandle) InvalidateRect(static_cast<HWND>(edit.FHandle), nullptr, TRUE);
}

// Only stores the value and repaints, without calling Notify, so a handler can call it from its
// own event.
void TWzForm::WriteChecked(TWzCheckBox& check, bool checked) {
  check.FChecked = checked;
  if (check.FHandle) InvalidateRect(static_cast<HWND>(check.FHandle), nullptr, TRUE);
}

// Before placement the bitmap is stored as given, and PlaceItem scales it later. After placement,
// a bitmap larger than the area inside the image's margins is zoomed to fit. A smaller bitmap is
// not enlarged, and a failed zoom keeps the original.
void TWzForm::WriteBitmap(TWzImage& image, std::shared_ptr<IWzBitmap> bitmap) {
  if (!FPlaced) {
    image.FBitmap = std::move(bitmap);
    return;
  }
  const int margin = image.Margin();
  const int areaWidth = image.FRect.Width() - 2 * margin;
  const int areaHeight = image.FRect.Height() - 2 * margin;
  if (bitmap && (bitmap->GetWidth() > areaWidth || bitmap->GetHeight() > areaHeight)) {
    if (auto zoomed = bitmap->Zoom(areaWidth, areaHeight)) bitmap = zoomed;
  }
  image.FBitmap = std::move(bitmap);
  if (FHandle) {
    const RECT rect = AsRect(image.FRect);
    InvalidateRect(FHandle, &rect, TRUE);
  }
}

// The model-level rule is decided in the shared layout code. This step copies each item's
// resulting enabled state onto its window, if it has one.
void TWzForm::ApplyContinueRule() {
  palvetta::ApplyContinueRule(FModel);
  for (const auto& item : FModel.Items) {
    if (item->FHandle) EnableWindow(static_cast<HWND>(item->FHandle), item->WindowEnabled());
  }
}

// The control ID is the item index plus 100, the same ID that WM_COMMAND passes to DM_SETDEFID. An
// item that is disabled in the model is created already disabled.
HWND TWzForm::CreateChild(const wchar_t* windowClass, const std::u16string& text, DWORD style, const TWzRect& rect,
                          TWzItem& item) {
  if (!item.FEnabled) style |= WS_DISABLED;
  const HWND window = CreateWindowExW(0, windowClass, WidePtr(text), WS_CHILD | style, rect.Left, rect.Top,
                                      rect.Width(), rect.Height(), FHandle, reinterpret_cast<HMENU>(
                                          static_cast<INT_PTR>(item.FIndex + 100)),
                                      GetModuleHandleW(nullptr), nullptr);
  if (window) {
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
    ShowWindow(window, SW_SHOW);
  }
  item.FHandle = window;
  return window;
}

// Places one body item at y, inside fixed margins of 21 px on the left and FWidth - 46 wide. The
// caller advances y from item.FRect, so every case must set FRect.
void TWzForm::PlaceItem(TWzItem& item, int& y, HDC dc) {
  const int x = 21;
  const int width = FWidth - 46;
  switch (item.Kind()) {
    case ikLabel: {
      auto& label = static_cast<TWzLabel&>(item);
      const std::u16string caption = label.ShownCaption();
      const HGDIOBJ old = SelectObject(dc, FFont);
      RECT measure{0, 0, width, 0};
      DrawTextW(dc, WidePtr(caption), -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      SelectObject(dc, old);
      // A label counts as one line when its word-wrapped height fits within the height of one
      // "Gg".
      label.FOneLine = measure.bottom <= TextSize(dc, FFont, u"Gg").cy;
      label.FRect = {x, y - 2, x + width, y - 2 + measure.bottom};
      CreateChild(L"Static", caption, SS_NOPREFIX, label.FRect, label);
      break;
    }
    case ikEdit: {
      auto& edit = static_cast<TWzEdit&>(item);
      int lineHeight = TextSize(dc, FFont, u"Gg").cy;
      // Falls back to 13 px if measuring fails. The height is lines × line height + 2, so three
      // lines of 13 px give 41. Two or more lines make a scrolling multi-line edit that keeps
      // Return.
      if (lineHeight <= 0) lineHeight = 13;
      const int height = std::max(edit.FLines, 1) * lineHeight + 2;
      DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
      if (edit.FLines >= 2) style = WS_TABSTOP | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN;
      const TWzRect window{x + 2, y + 2, x + 2 + width, y + 2 + height};
      CreateChild(L"Edit", edit.FText, style, window, edit);
      // FRect is the edit window grown 2 px on each side: the band that PaintEditFrame draws.
      edit.FRect = {window.Left - 2, window.Top - 2, window.Right + 2, window.Bottom + 2};
      break;
    }
    case ikCheckBox: {
      auto& check = static_cast<TWzCheckBox&>(item);
      const SIZE caption = TextSize(dc, FFont, check.FCaption);
      // The box is square and at least 13 px, and the whole control is caption + box + 8 wide.
      const int box = std::max<int>(caption.cy, 13);
      check.FRect = {x, y, x + caption.cx + box + 8, y + box};
      CreateChild(L"Button", check.FCaption, BS_OWNERDRAW | BS_NOTIFY | WS_TABSTOP, check.FRect, check);
      break;
    }
    // The image size comes from its own rect, else from its bitmap, else 32 px. It must fit the
    // page width less the margins and a third of the screen height, keeping the aspect ratio. For
    // example, a 1280×1024 bitmap with a limit of 400×320 gives a scale of 0.3125 and a size of
    // 400×320. No child window is made: Paint draws the image and ImageAt hit-tests it.
    case ikImage: {
      auto& image = static_cast<TWzImage&>(item);
      const int margin = image.Margin();
      int w = image.FRect.Width(), h = image.FRect.Height();
      if (image.FBitmap) {
        if (w <= 0) w = image.FBitmap->GetWidth();
        if (h <= 0) h = image.FBitmap->GetHeight();
      }
      if (w <= 0) w = 32;
      if (h <= 0) h = 32;
      const int maxWidth = FWidth - 42 - 2 * margin;
      const int maxHeight = GetSystemMetrics(SM_CYSCREEN) / 3;
      if (w > maxWidth || h > maxHeight) {
        const double scale = std::min(static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h);
        w = std::max(1, static_cast<int>(w * scale));
        h = std::max(1, static_cast<int>(h * scale));
      }
      if (image.FBitmap && (image.FBitmap->GetWidth() != w || image.FBitmap->GetHeight() != h)) {
        if (auto zoomed = image.FBitmap->Zoom(w, h)) {
          image.FBitmap = zoomed;
          w = zoomed->GetWidth();
          h = zoomed->GetHeight();
        }
      }
      image.FRect = {x, y, x + w + 2 * margin, y + h + 2 * margin};
      break;
    }
    case ikButton: {
      auto& button = static_cast<TWzButton&>(item);
      const SIZE caption = TextSize(dc, FFont, button.ShownCaption());
      // A button is the widest of its caption plus 32, 70 px and FMinWidth.
      const int w = std::max({static_cast<int>(caption.cx) + 32, 70, button.FMinWidth});
      button.FRect = {x, y, x + w, y + caption.cy + 10};
      CreateChild(L"Button", button.ShownCaption(), BS_NOTIFY | WS_TABSTOP, button.FRect, button);
      break;
    }
  }
}

void TWzForm::PlaceItems(HDC dc) {
  // Body items start at y 40, below the header message. Each item is followed by the gap that
  // GapAfter chooses, and the page height is the last y plus the Continue button's height plus 33.
  int y = 40;
  for (size_t i = kFirstItem; i < FModel.Items.size(); ++i) {
    TWzItem& item = *FModel.Items[i];
    PlaceItem(item, y, dc);
    y = item.FRect.Bottom + GapAfter(FModel.Items, i);
  }
  FHeight = ReadContinueBtn().FRect.Height() + y + 33;
}

// Order matters here. The page buttons get their sizes before PageWidth and the layout run. They
// get their positions only after PlaceItems has fixed FHeight, which PlacePageButtons needs.
bool TWzForm::CreatePage(HWND parent) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!RegisterPageClass(instance)) return false;
  FHandle = CreateWindowExW(0, kPageClass, WidePtr(FTitle), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                            WS_DLGFRAME, 0, 0, 100, 100, parent, nullptr, instance, nullptr);
  if (!FHandle) return false;
  // The form pointer is stored before the procedure is switched, so the first message that
  // WindowProc gets can already find the form.
  SetWindowLongPtrW(FHandle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(FHandle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WindowProc));
  // Removing these commands keeps the page at its computed size.
  if (const HMENU menu = GetSystemMenu(FHandle, FALSE)) {
    for (const UINT command : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_SIZE}) DeleteMenu(menu, command, MF_BYCOMMAND);
  }
  FFont = MakeFont(L"Tahoma", 11, false);
  FButtonFont = MakeFont(L"Arial", 15, false);
  // FPlainFont is used for buttons marked FNoOwnerDraw, and FButtonFont for the owner-drawn ones.
  FPlainFont = MakeFont(L"Tahoma", 11, false);
  const HDC dc = GetDC(FHandle);
  for (int i = pbContinue; i <= pbCancel; ++i) {
    TWzButton& button = FModel.PageButton(static_cast<TPageButton>(i));
    const SIZE caption = TextSize(dc, button.FNoOwnerDraw ? FPlainFont : FButtonFont, button.ShownCaption());
    button.FRect = {0, 0, PageButtonWidth(caption.cx, button.FNoOwnerDraw), PageButtonHeight(button.FNoOwnerDraw)};
  }
  // This bold font only measures the header message, which Paint draws in the same bold Arial 15.
  const HFONT bold = MakeFont(L"Arial", 15, true);
  const int messageWidth = TextSize(dc, bold, FModel.Message).cx;
  DeleteObject(bold);
  FWidth = PageWidth(FModel, messageWidth, FSteps);
  PlaceItems(dc);
  ReleaseDC(FHandle, dc);
  PlacePageButtons(FModel, FWidth, FHeight);
  for (int i = pbContinue; i <= pbCancel; ++i) {
    TWzButton& button = FModel.PageButton(static_cast<TPageButton>(i));
    if (button.FInvisible) continue;
    const DWORD style = BS_NOTIFY | WS_TABSTOP | (button.FNoOwnerDraw ? 0 : BS_OWNERDRAW);
    const HWND window = CreateChild(L"Button", button.ShownCaption(), style, button.FRect, button);
    // CreateChild gave the button FFont; this replaces it with the button font.
    if (window) SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(button.FNoOwnerDraw ? FPlainFont : FButtonFont), FALSE);
  }
  // From here on, WriteBitmap fits new bitmaps into the placed rects.
  FPlaced = true;
  ApplyContinueRule();

  RECT frame{0, 0, FWidth, FHeight};
  // The client size FWidth×FHeight is grown by the caption and frame, and the page is then centred
  // on the primary screen.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(FHandle, GWL_STYLE)), FALSE, 0);
  const int w = frame.right - frame.left, h = frame.bottom - frame.top;
  SetWindowPos(FHandle, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w,
               h, SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

// Focus goes to the control named by ActiveControl if it is enabled. Otherwise it goes to the
// first tab stop after Cancel, which is normally the first body item, wrapping around to the page
// buttons.
void TWzForm::FocusFirst() {
  if (!FModel.ActiveControl.empty()) {
    for (const auto& item : FModel.Items) {
      if (item->FName == FModel.ActiveControl && item->FHandle && IsWindowEnabled(static_cast<HWND>(item->FHandle))) {
        SetFocus(static_cast<HWND>(item->FHandle));
        return;
      }
    }
  }
  MoveFocus(*FModel.Items[pbCancel], true);
}

void TWzForm::MoveFocus(TWzItem& from, bool forwards) {
  const int count = ReadItemCount();
  for (int step = 1; step < count; ++step) {
    // The double modulo keeps backward steps in range: from index 0 going back among 7 items, ((0
    // - 1) % 7 + 7) % 7 = 6. Every other item is tried once; if none can take focus, focus stays
    // where it is.
    const int index = ((from.FIndex + (forwards ? step : -step)) % count + count) % count;
    TWzItem& item = *FModel.Items[static_cast<size_t>(index)];
    const HWND window = static_cast<HWND>(item.FHandle);
    if (item.FEnabled && item.FTabStop && window && IsWindowEnabled(window)) {
      SetFocus(window);
      // Entering an edit selects all of its text.
      if (item.Kind() == ikEdit) SendMessageW(window, EM_SETSEL, 0, -1);
      return;
    }
  }
}

TWzItem* TWzForm::ItemOfWindow(HWND window) const {
  if (!window) return nullptr;
  for (const auto& item : FModel.Items) {
    if (item->FHandle == window) return item.get();
  }
  return nullptr;
}

// The timer is killed first, so no tick reaches the handlers during or after the close. Only an OK
// close reads the final edit texts. Handles are nulled after nvaFormClose, so close handlers can
// still read the windows, and no item keeps a handle to a destroyed control. A second call returns
// at once because FHandle is then null.
void TWzForm::ClosePage(TWzModalResult result) {
  if (!FHandle) return;
  KillTimer(FHandle, kTimerId);
  FModalResult = result;
  if (result == nvmOk) {
    for (const auto& item : FModel.Items) {
      if (item->Kind() == ikEdit) ReadText(static_cast<TWzEdit&>(*item));
    }
  }
  Notify(nvaFormClose, nullptr);
  for (const auto& item : FModel.Items) item->FHandle = nullptr;
  const HWND window = FHandle;
  FHandle = nullptr;
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  // Enabled before the page goes, the owner gets the activation and the keyboard back;
  // a disabled one would leave them to another of the program's windows.
  EnableOwner();
  DestroyWindow(window);
}

void TWzForm::EnableOwner() {
  if (!FDisabledOwner) return;
  EnableWindow(FDisabledOwner, TRUE);
  FDisabledOwner = nullptr;
}

TWzModalResult TWzForm::ShowModal(HWND parent) {
  // A page marked to skip is never created. The owner is disabled only if it was enabled, and only
  // then enabled again.
  if (FSkip) return FModalResult = nvmSkip;
  const bool parentWasEnabled = parent && IsWindowEnabled(parent);
  if (parentWasEnabled) {
    EnableWindow(parent, FALSE);
    FDisabledOwner = parent;
  }
  FModalResult = nvmCancel;
  if (CreatePage(parent)) {
    Notify(nvaFormShow, nullptr);
    // A handler may set FSkip during nvaFormShow. The page is then destroyed unseen, with no
    // nvaFormClose sent.
    if (FSkip) {
      FModalResult = nvmSkip;
      for (const auto& item : FModel.Items) item->FHandle = nullptr;
      SetWindowLongPtrW(FHandle, GWLP_USERDATA, 0);
      DestroyWindow(FHandle);
      FHandle = nullptr;
    } else {
      ShowWindow(FHandle, SW_SHOW);
      ShowWindow(FHandle, SW_RESTORE);
      BringWindowToTop(FHandle);
      SetForegroundWindow(FHandle);
      FocusFirst();
      // The model's period is in milliseconds. Each tick arrives as an item event with a null
      // item; the screenshot handler, for one, uses it to reload its file.
      if (FModel.Timer > 0) SetTimer(FHandle, kTimerId, static_cast<UINT>(FModel.Timer), nullptr);
      RunLoop();
    }
  }
  if (parentWasEnabled) {
    EnableOwner();
    SetActiveWindow(parent);
  }
  return FModalResult;
}

// Runs until ClosePage nulls FHandle or the window is gone. On WM_QUIT the quit is posted again,
// so the enclosing loop ends too; an error (-1) also ends the loop.
void TWzForm::RunLoop() {
  MSG message{};
  while (FHandle && IsWindow(FHandle)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (got == -1) break;
    if (message.message == WM_KEYDOWN || message.message == WM_CHAR) {
      TWzItem* item = ItemOfWindow(message.hwnd);
      const bool keyDown = message.message == WM_KEYDOWN;
      // Escape closes the page as Cancel only while the Cancel button is enabled; the key is
      // swallowed either way.
      if (keyDown && message.wParam == VK_ESCAPE) {
        if (FModel.PageButton(pbCancel).WindowEnabled()) ClosePage(nvmCancel);
        continue;
      }
      // Tab moves focus in the model's item order, and Shift reverses it. Both WM_KEYDOWN and
      // WM_CHAR are swallowed, so an edit never receives a tab character.
      if (message.wParam == VK_TAB && item) {
        if (keyDown) MoveFocus(*item, GetKeyState(VK_SHIFT) >= 0);
        continue;
      }
      // Return on anything but a button moves focus on like Tab, except in a multi-line edit,
      // where it makes a line break. On a button it reaches IsDialogMessageW, which presses the
      // button.
      if (message.wParam == VK_RETURN && item && item->Kind() != ikButton) {
        const bool multiLine = item->Kind() == ikEdit && static_cast<TWzEdit*>(item)->FLines > 1;
        if (!multiLine) {
          if (keyDown) MoveFocus(*item, true);
          continue;
        }
      }
    }
    if (IsDialogMessageW(FHandle, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Returns the first clickable image whose rect holds the point, given in client coordinates;
// images that are not clickable are ignored.
TWzImage* TWzForm::ImageAt(POINT point) const {
  for (const auto& item : FModel.Items) {
    if (item->Kind() != ikImage) continue;
    auto* image = static_cast<TWzImage*>(item.get());
    const RECT rect = AsRect(image->FRect);
    if (image->FClickable && PtInRect(&rect, point)) return image;
  }
  return nullptr;
}

LRESULT CALLBACK TWzForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return GuardedWindowMessage(window, message, wParam, lParam, &TWzForm::Handle);
}

LRESULT TWzForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The focused control is remembered when the page loses activation and restored when it
    // regains it. Returning 0 keeps DefWindowProc from moving the focus elsewhere.
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        FLastFocus = GetFocus();
      } else if (FLastFocus && IsWindow(FLastFocus)) {
        SetFocus(FLastFocus);
        return 0;
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      const HDC dc = BeginPaint(FHandle, &paint);
      Paint(dc);
      EndPaint(FHandle, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      PaintBackground(reinterpret_cast<HDC>(wParam));
      // Returning 1 tells Windows that the background has been erased.
      return 1;
    case WM_CLOSE:
      ClosePage(nvmCancel);
      return 0;
    case WM_SETCURSOR: {
      POINT point{};
      GetCursorPos(&point);
      ScreenToClient(FHandle, &point);
      // Shows the hand cursor over clickable images, but only while the page itself is enabled.
      if (IsWindowEnabled(FHandle) && ImageAt(point)) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      TWzItem* item = ItemOfWindow(draw.hwndItem);
      if (item && item->Kind() == ikButton) DrawButton(draw, static_cast<TWzButton&>(*item));
      if (item && item->Kind() == ikCheckBox) DrawCheckBox(draw, static_cast<TWzCheckBox&>(*item));
      return TRUE;
    }
    // An edit's text is black when FNColored is set, and otherwise dark red when invalid or green
    // when valid. The returned brush is a system brush, which is never deleted.
    case WM_CTLCOLOREDIT: {
      TWzItem* item = ItemOfWindow(reinterpret_cast<HWND>(lParam));
      const HDC dc = reinterpret_cast<HDC>(wParam);
      if (item && item->Kind() == ikEdit) {
        const auto& edit = static_cast<TWzEdit&>(*item);
        SetTextColor(dc, edit.FNColored ? RGB(0, 0, 0) : edit.FNValid ? RGB(128, 0, 0) : RGB(0, 128, 0));
      }
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    case WM_COMMAND: {
      TWzItem* item = ItemOfWindow(reinterpret_cast<HWND>(lParam));
      if (!item) break;
      const WORD code = HIWORD(wParam);
      // The frame area is repainted one pixel larger, so the focus ring drawn by PaintEditFrame
      // appears or disappears.
      if (item->Kind() == ikEdit && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
        RECT frame = AsRect(item->FRect);
        InflateRect(&frame, 1, 1);
        InvalidateRect(FHandle, &frame, TRUE);
      } else if (item->Kind() == ikEdit && code == EN_CHANGE) {
        ReadText(static_cast<TWzEdit&>(*item));
        Notify(nvaItemEvent, item);
        ApplyContinueRule();
      } else if (code == BN_SETFOCUS && item->Kind() == ikButton) {
        SendMessageW(FHandle, DM_SETDEFID, static_cast<WPARAM>(item->FIndex + 100), 0);
      } else if (code == BN_CLICKED) {
        if (item->Kind() == ikCheckBox) WriteChecked(static_cast<TWzCheckBox&>(*item), !static_cast<TWzCheckBox&>(*item).FChecked);
        Notify(nvaItemEvent, item);
        if (item->FIndex < kFirstItem) {
          const TWzModalResult results[] = {nvmOk, nvmSkip, nvmCancel};
          ClosePage(results[item->FIndex]);
        }
      }
      return 0;
    }
    case WM_TIMER:
      if (wParam == kTimerId) Notify(nvaItemEvent, nullptr);
      return 0;
    case WM_LBUTTONDOWN: {
      // The casts to short keep coordinates left of or above the client area negative while the
      // mouse is captured. A press on a clickable image captures the mouse; the event fires only
      // if the button is released over the same image, so dragging off cancels the click.
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      FCap = ImageAt(point);
      if (FCap) SetCapture(FHandle);
      return 0;
    }
    case WM_LBUTTONUP: {
      ReleaseCapture();
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      TWzImage* image = FCap;
      FCap = nullptr;
      if (image && ImageAt(point) == image) Notify(nvaItemEvent, image);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(FHandle, message, wParam, lParam);
}

// The whole client area is filled with a shifted face colour, then a face-coloured panel from the
// header down to 10 px above the page buttons, with a darker 2 px frame.
void TWzForm::PaintBackground(HDC dc) {
  RECT client{0, 0, FWidth, FHeight};
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  FillRectColour(dc, client, Shifted(face, 8));
  const RECT panel{8, 25, FWidth - 9, ReadContinueBtn().FRect.Top - 10};
  FillRectColour(dc, panel, face);
  FrameColour(dc, panel, Shifted(face, -16), 2);
}

// A focused edit gets a shadow ring one pixel outside FRect plus a face-coloured band. An
// unfocused edit gets a 2 px half-tone band.
void TWzForm::PaintEditFrame(HDC dc, const TWzEdit& edit) {
  RECT frame = AsRect(edit.FRect);
  if (edit.FHandle && GetFocus() == edit.FHandle) {
    InflateRect(&frame, 1, 1);
    FrameColour(dc, frame, GetSysColor(COLOR_BTNSHADOW), 1);
    InflateRect(&frame, -1, -1);
    FrameColour(dc, frame, GetSysColor(COLOR_BTNFACE), 2);
  } else {
    FrameColour(dc, frame, HalfTone(), 2);
  }
}

// A clickable image gets a 2 px half-tone frame and a 6 px inset. A bordered image gets a 1 px
// text-coloured line and a 2 px inset. The bitmap is then drawn at scale 1.0 from the top-left of
// what remains.
void TWzForm::PaintImage(HDC dc, const TWzImage& image) {
  RECT rect = AsRect(image.FRect);
  if (image.FClickable) {
    FrameColour(dc, rect, HalfTone(), 2);
    InflateRect(&rect, -6, -6);
  }
  if (image.FBorder) {
    FrameColour(dc, rect, GetSysColor(COLOR_WINDOWTEXT), 1);
    InflateRect(&rect, -2, -2);
  }
  FillRectColour(dc, rect, GetSysColor(COLOR_BTNFACE));
  if (image.FBitmap) image.FBitmap->Draw(dc, rect.left, rect.top, 1.0f);
}

void TWzForm::Paint(HDC dc) {
  const HFONT bold = MakeFont(L"Arial", 15, true);
  const HGDIOBJ old = SelectObject(dc, bold);
  HaloText(dc, 11, 6, FModel.Message, GetSysColor(COLOR_3DDKSHADOW));
  if (FSteps > 1) {
    // The white box sits behind the current step's number. With FWidth 500, 4 steps and step 2,
    // the box spans 433 to 453 and number 2 is drawn at x 440.
    const int box = FWidth - (FSteps - FStep) * 19 - 29;
    const RECT current{box, 2, box + 20, 22};
    FillRectColour(dc, current, GetSysColor(COLOR_WINDOW));
    FrameColour(dc, current, GetSysColor(COLOR_BTNSHADOW), 1);
    for (int i = 1; i <= FSteps; ++i) {
      // Only the last digit is shown, so step 10 shows as 0.
      const std::u16string number(1, static_cast<char16_t>(u'0' + i % 10));
      const int x = FWidth - FSteps * 19 - 3 + (i - 1) * 19;
      if (i == FStep) {
        HaloText(dc, x, 4, number, GetSysColor(COLOR_WINDOWTEXT));
      } else {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        TextOutW(dc, x, 4, WidePtr(number), 1);
      }
    }
  }
  SelectObject(dc, old);
  DeleteObject(bold);
  for (const auto& item : FModel.Items) {
    if (item->Kind() == ikEdit) PaintEditFrame(dc, static_cast<TWzEdit&>(*item));
    if (item->Kind() == ikImage) PaintImage(dc, static_cast<TWzImage&>(*item));
  }
}

// A disabled button gets a lighter inner fill. A focused button gets a role-tinted gradient that
// darkens downwards and a role-coloured inner frame: with a height of 30, the top row is 90/255 of
// the tint and the bottom row 3/255. Any other button is a framed light-grey face.
void TWzForm::DrawButton(const DRAWITEMSTRUCT& draw, const TWzButton& button) {
  const HDC dc = draw.hDC;
  RECT rect = draw.rcItem;
  const COLORREF role = RoleColour(button.FIndex);
  COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
  if (draw.itemState & ODS_DISABLED) {
    FillRectColour(dc, rect, GetSysColor(COLOR_BTNFACE));
    InflateRect(&rect, -2, -2);
    FillRectColour(dc, rect, Shifted(GetSysColor(COLOR_BTNFACE), 16));
    textColour = RGB(255, 255, 255);
  } else if (draw.itemState & ODS_FOCUS) {
    const int height = rect.bottom - rect.top;
    for (int line = 0; line < height; ++line) {
      const int up = std::min(255, 3 * (height - line));
      const COLORREF shade = RGB(GetRValue(role) * up / 255, GetGValue(role) * up / 255, GetBValue(role) * up / 255);
      FillRectColour(dc, RECT{rect.left, rect.top + line, rect.right, rect.top + line + 1}, shade);
    }
    RECT dotted = rect;
    InflateRect(&dotted, -3, -3);
    FrameColour(dc, dotted, role, 2);
    textColour = GetSysColor(COLOR_WINDOW);
  } else {
    FrameColour(dc, rect, GetSysColor(COLOR_BTNSHADOW), 1);
    InflateRect(&rect, -1, -1);
    FrameColour(dc, rect, GetSysColor(COLOR_BTNFACE), 1);
    InflateRect(&rect, -1, -1);
    FillRectColour(dc, rect, RGB(240, 240, 240));
  }
  const HGDIOBJ old = SelectObject(dc, FButtonFont);
  SetBkMode(dc, TRANSPARENT);
  RECT text = draw.rcItem;
  const std::u16string caption = button.ShownCaption();
  constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  // The shadow-coloured copy is drawn first, and the white text is drawn over it, offset by one
  // pixel.
  if (draw.itemState & ODS_DISABLED) {
    // White alone would vanish on the light face: embossed over the shadow colour.
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawTextW(dc, WidePtr(caption), -1, &text, kFormat);
    OffsetRect(&text, 1, 1);
  }
  SetTextColor(dc, textColour);
  DrawTextW(dc, WidePtr(caption), -1, &text, kFormat);
  SelectObject(dc, old);
}

void TWzForm::DrawCheckBox(const DRAWITEMSTRUCT& draw, const TWzCheckBox& check) {
  const HDC dc = draw.hDC;
  const RECT all = draw.rcItem;
  // The square's side equals the control's height. Its inside is left unlit while pressed or
  // disabled.
  const int box = all.bottom - all.top;
  FillRectColour(dc, all, GetSysColor(COLOR_BTNFACE));
  RECT square{all.left, all.top, all.left + box, all.bottom};
  FillRectColour(dc, square, HalfTone());
  InflateRect(&square, -2, -2);
  const bool disabled = draw.itemState & ODS_DISABLED;
  FillRectColour(dc, square, GetSysColor((draw.itemState & ODS_SELECTED) || disabled ? COLOR_BTNFACE : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  if (check.FChecked) {
    // Drawn, not taken from a symbol font, which a system may lack.
    const HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(disabled ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const int w = square.right - square.left, h = square.bottom - square.top;
    // The tick is three points placed in proportion to the square, so it scales with the font
    // height.
    const POINT mark[] = {{square.left + w / 5, square.top + h / 2},
                          {square.left + w * 2 / 5, square.top + h * 3 / 4},
                          {square.left + w * 4 / 5, square.top + h / 4}};
    Polyline(dc, mark, 3);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
  }
  const HGDIOBJ old = SelectObject(dc, FFont);
  SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
  RECT caption{all.left + box + 4, all.top, all.right, all.bottom};
  DrawTextW(dc, WidePtr(check.FCaption), -1, &caption, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  // The focus rectangle surrounds only the caption, not the box.
  if (draw.itemState & ODS_FOCUS) DrawFocusRect(dc, &caption);
  SelectObject(dc, old);
}

void TWzAssistant::WriteTitle(std::u16string title) {
  FTitle = std::move(title);
  // The new title also reaches every form already added.
  for (const auto& form : FForms) form->WriteTitle(FTitle);
}

TWzForm* TWzAssistant::ReadForm(int index) const {
  if (index < 0 || index >= ReadFormCount()) return nullptr;
  return FForms[static_cast<size_t>(index)].get();
}

// Compares names ignoring case. If several forms share a name, the last one added is returned.
TWzForm* TWzAssistant::FindForm(std::u16string_view name) const {
  TWzForm* found = nullptr;
  for (const auto& form : FForms) {
    const std::u16string& own = form->ReadName();
    if (own.size() == name.size() &&
        std::equal(own.begin(), own.end(), name.begin(), [](char16_t a, char16_t b) {
          return towlower(a) == towlower(b);
        })) {
      found = form.get();
    }
  }
  return found;
}

TWzForm& TWzAssistant::AddForm(TWzPageModel model, TWzActionHandler handler, int steps) {
  // The form's step number is its 1-based position at the time it is added; the caller gives the
  // total step count.
  FForms.push_back(std::make_unique<TWzForm>(std::move(model), this, ReadFormCount() + 1, steps));
  FForms.back()->WriteOnAction(handler);
  return *FForms.back();
}

// Each page disables the parent while it shows and enables it again before it goes, so
// that the parent has the activation back when the last page closed or one was cancelled.
TWzModalResult TWzAssistant::ShowModal(HWND parent) {
  // Pages run in order. Skip and OK both go on to the next page, and only Cancel stops the run and
  // becomes the result.
  FModalResult = nvmOk;
  for (const auto& form : FForms) {
    if (form->ShowModal(parent) == nvmCancel) {
      FModalResult = nvmCancel;
      break;
    }
  }
  return FModalResult;
}

}  // namespace palvetta
