#include "gui/win/text_editor.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "base/win/wide.h"
#include "support/clipboard_text.h"
#include "support/png_file.h"
#include "support/ui_test_support.h"

namespace palvetta {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 200;

// The thread's key state says which modifiers are held while the key is handled.
void PressKey(HWND window, WPARAM key, bool control = false, bool shift = false) {
  BYTE saved[256] = {};
  GetKeyboardState(saved);
  BYTE held[256];
  std::memcpy(held, saved, sizeof(held));
  held[VK_CONTROL] = control ? 0x80 : 0;
  held[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(held);
  SendMessageW(window, WM_KEYDOWN, key, 1);
  SetKeyboardState(saved);
}

void Type(HWND window, std::wstring_view text) {
  for (wchar_t c : text) SendMessageW(window, WM_CHAR, c, 1);
}

class TextEditorTest : public ::testing::Test {
 protected:
  TextEditorTest() { MoveWindow(Editor.Handle(), 0, 0, kWidth, kHeight, TRUE); }

  HWND Window() const { return Editor.Handle(); }
  std::string Text() const { return WindowText(Window()); }
  void SetCaret(TTextPos at) { Editor.Select(at, at); }
  // The client point of a character's top left corner, a few pixels inside it.
  POINT PointOf(TTextPos at) const {
    const std::size_t offset = Editor.Document().Text().OffsetOf(at);
    const auto point = static_cast<DWORD>(SendMessageW(Window(), EM_POSFROMCHAR, offset, 0));
    return {static_cast<short>(LOWORD(point)) + 1, static_cast<short>(HIWORD(point)) + 2};
  }
  void Mouse(UINT message, TTextPos at, WPARAM keys = 0) {
    const POINT point = PointOf(at);
    SendMessageW(Window(), message, keys, MAKELPARAM(point.x, point.y));
  }
  // Client points on the bars, found from the system's metrics alone: the vertical bar along
  // the right edge and the horizontal one along the bottom, each as wide as the system's,
  // each arrow as long as its bar is wide.
  RECT Client() const {
    RECT client = {};
    GetClientRect(Window(), &client);
    return client;
  }
  static int BarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }
  static int BarHeight() { return GetSystemMetrics(SM_CYHSCROLL); }
  int VerticalLength() const { return Client().bottom - BarHeight(); }
  int HorizontalLength() const { return Client().right - BarWidth(); }
  POINT OnVertical(int along) const { return {Client().right - BarWidth() / 2, along}; }
  POINT OnHorizontal(int along) const { return {along, Client().bottom - BarHeight() / 2}; }
  POINT DownArrow() const { return OnVertical(VerticalLength() - BarWidth() / 2); }
  POINT UpArrow() const { return OnVertical(BarWidth() / 2); }
  void Send(UINT message, POINT at, WPARAM keys = 0) {
    SendMessageW(Window(), message, keys, MAKELPARAM(at.x, at.y));
  }
  void Click(POINT at) {
    Send(WM_LBUTTONDOWN, at, MK_LBUTTON);
    Send(WM_LBUTTONUP, at);
  }
  // In front and focused, so that the system's input reaches the editor.
  void FocusForTyping() {
    SetForegroundWindow(Owner.Handle());
    SetFocus(Window());
    ASSERT_EQ(GetFocus(), Window());
  }
  void ExpectSelection(TTextPos anchor, TTextPos caret) {
    EXPECT_EQ(Editor.Document().Selection().Anchor, anchor);
    EXPECT_EQ(Editor.Document().Selection().Caret, caret);
  }

  TOwnerWindow Owner;
  TTextEditor Editor{Owner.Handle()};
};

TEST_F(TextEditorTest, KeysMoveTheCaretAndShiftSelects) {
  Editor.Load(u"@echo off\r\nset target=%~1\r\n\r\ncopy a b c d e f");
  struct TKey {
    WPARAM Key;
    bool Control;
    bool Shift;
  };
  const struct {
    const char* name;
    TTextPos from;
    std::vector<TKey> keys;
    TTextPos anchor;
    TTextPos caret;
  } cases[] = {
      {"right", {0, 0}, {{VK_RIGHT, false, false}}, {0, 1}, {0, 1}},
      {"shift+right", {0, 0}, {{VK_RIGHT, false, true}}, {0, 0}, {0, 1}},
      {"right at a line end", {0, 9}, {{VK_RIGHT, false, false}}, {1, 0}, {1, 0}},
      {"ctrl+right: a sign is a word", {0, 0}, {{VK_RIGHT, true, false}}, {0, 1}, {0, 1}},
      {"ctrl+right: a word and its blanks", {0, 1}, {{VK_RIGHT, true, false}}, {0, 6}, {0, 6}},
      {"ctrl+shift+left", {1, 4}, {{VK_LEFT, true, true}}, {1, 4}, {1, 0}},
      {"left ends a selection at its start", {1, 4}, {{VK_LEFT, false, true}, {VK_LEFT, false, true}, {VK_LEFT, false, false}}, {1, 2}, {1, 2}},
      {"end", {1, 2}, {{VK_END, false, false}}, {1, 14}, {1, 14}},
      {"shift+home", {1, 5}, {{VK_HOME, false, true}}, {1, 5}, {1, 0}},
      {"ctrl+end", {0, 3}, {{VK_END, true, false}}, {3, 16}, {3, 16}},
      {"ctrl+shift+home", {2, 0}, {{VK_HOME, true, true}}, {2, 0}, {0, 0}},
      {"down keeps the column", {0, 5}, {{VK_DOWN, false, false}}, {1, 5}, {1, 5}},
      {"down over a short line and back to the column",
       {1, 12}, {{VK_DOWN, false, false}, {VK_DOWN, false, false}}, {3, 12}, {3, 12}},
      {"shift+up", {3, 2}, {{VK_UP, false, true}}, {3, 2}, {2, 0}},
  };
  // In a dialog, Tab and the arrows reach the editor.
  const auto code = SendMessageW(Window(), WM_GETDLGCODE, 0, 0);
  EXPECT_EQ(code & (DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS),
            DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetCaret(c.from);
    for (const TKey& key : c.keys) PressKey(Window(), key.Key, key.Control, key.Shift);
    ExpectSelection(c.anchor, c.caret);
  }
}

TEST_F(TextEditorTest, TypingAndDeletingKeysEditAndUndoTakesBackEachStep) {
  Editor.Load(u"ab\r\ncd");
  SetCaret({0, 1});
  Type(Window(), L"X\r\t");
  EXPECT_EQ(Text(), "aX\r\n\tb\r\ncd");
  PressKey(Window(), VK_BACK);
  PressKey(Window(), VK_BACK);
  EXPECT_EQ(Text(), "aXb\r\ncd");
  PressKey(Window(), VK_END);
  PressKey(Window(), VK_DELETE);
  EXPECT_EQ(Text(), "aXbcd");
  // A character beyond the Basic Multilingual Plane comes as two WM_CHARs and goes as one.
  Type(Window(), L"\U0001F600");
  EXPECT_EQ(Text(), "aXb\xF0\x9F\x98\x80" "cd");
  PressKey(Window(), VK_BACK);
  EXPECT_EQ(Text(), "aXbcd");
  // Control characters are no text.
  Type(Window(), L"\x01\x08\x7F");
  EXPECT_EQ(Text(), "aXbcd");

  for (const char* before : {"aXb\xF0\x9F\x98\x80" "cd", "aXbcd", "aXb\r\ncd", "aX\r\nb\r\ncd",
                             "aX\r\n\tb\r\ncd", "ab\r\ncd"}) {
    SCOPED_TRACE(before);
    PressKey(Window(), 'Z', true);
    EXPECT_EQ(Text(), before);
  }
  EXPECT_FALSE(SendMessageW(Window(), EM_CANUNDO, 0, 0));
}

TEST_F(TextEditorTest, ClipboardKeysAndMessagesCarryCrLfText) {
  Editor.Load(u"@echo off\nrem LF only\n");
  PressKey(Window(), 'A', true);
  PressKey(Window(), 'C', true);
  EXPECT_EQ(ClipboardText(), L"@echo off\r\nrem LF only\r\n");
  PressKey(Window(), 'X', true);
  EXPECT_EQ(Text(), "");
  ASSERT_TRUE(SetClipboardText(L"one\ntwo\rthree"));
  PressKey(Window(), 'V', true);
  EXPECT_EQ(Text(), "one\r\ntwo\r\nthree");
  ExpectSelection({2, 5}, {2, 5});
  PressKey(Window(), VK_INSERT, false, true);  // Shift+Insert pastes too
  EXPECT_EQ(Text(), "one\r\ntwo\r\nthreeone\r\ntwo\r\nthree");

  // Offsets count CR LF as two, as in the text WM_GETTEXT gives.
  SendMessageW(Window(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"ab\r\ncd"));
  EXPECT_FALSE(SendMessageW(Window(), EM_CANUNDO, 0, 0));
  EXPECT_EQ(SendMessageW(Window(), WM_GETTEXTLENGTH, 0, 0), 6);
  SendMessageW(Window(), EM_SETSEL, 1, 5);
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(Window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 5u);
  SendMessageW(Window(), WM_COPY, 0, 0);
  EXPECT_EQ(ClipboardText(), L"b\r\nc");
  SendMessageW(Window(), WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(), "ad");
  SendMessageW(Window(), EM_UNDO, 0, 0);
  EXPECT_EQ(Text(), "ab\r\ncd");
  SendMessageW(Window(), EM_SETSEL, 0, -1);
  SendMessageW(Window(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"new"));
  EXPECT_EQ(Text(), "new");
  wchar_t small[3] = {};
  EXPECT_EQ(SendMessageW(Window(), WM_GETTEXT, 3, reinterpret_cast<LPARAM>(small)), 2);
  EXPECT_STREQ(small, L"ne");

  // The copy stays on the clipboard when the editor goes.
  SendMessageW(Window(), EM_SETSEL, 0, -1);
  SendMessageW(Window(), WM_COPY, 0, 0);
  Editor.Destroy();
  EXPECT_EQ(ClipboardText(), L"new");
}

TEST_F(TextEditorTest, TheMouseSetsTheCaretAndSelects) {
  Editor.Load(u"set target=%~1\r\ncopy a b\r\n");
  Mouse(WM_LBUTTONDOWN, {0, 4});
  Mouse(WM_LBUTTONUP, {0, 4});
  ExpectSelection({0, 4}, {0, 4});
  EXPECT_EQ(GetFocus(), Window());
  Mouse(WM_LBUTTONDOWN, {1, 2}, MK_SHIFT);
  Mouse(WM_LBUTTONUP, {1, 2}, MK_SHIFT);
  ExpectSelection({0, 4}, {1, 2});
  // A drag selects from where it began.
  Mouse(WM_LBUTTONDOWN, {1, 5});
  Mouse(WM_MOUSEMOVE, {0, 11}, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, {0, 11});
  ExpectSelection({1, 5}, {0, 11});
  Mouse(WM_MOUSEMOVE, {0, 1});  // after the button went up: nothing
  ExpectSelection({1, 5}, {0, 11});
  // A click past a line's end is at its end.
  const POINT right = {kWidth - 30, PointOf({1, 0}).y};
  SendMessageW(Window(), WM_LBUTTONDOWN, 0, MAKELPARAM(right.x, right.y));
  SendMessageW(Window(), WM_LBUTTONUP, 0, MAKELPARAM(right.x, right.y));
  ExpectSelection({1, 8}, {1, 8});

  // A double-click, through the system's input, selects the word.
  POINT word = PointOf({0, 6});
  ClientToScreen(Window(), &word);
  ClickAt(word, 2);
  EXPECT_EQ(Editor.Document().SelectedText(), u"target");
}

// A text of many screens: only what is drawn is coloured, the scroll bars and the wheel
// reach every line (more than a 16-bit scroll position holds), and an edit colours again.
TEST_F(TextEditorTest, ColoursOnlyTheLinesDrawnAndScrollsThroughALongText) {
  constexpr int kLines = 100000;
  std::u16string text;
  for (int i = 0; i < kLines; ++i) text += u"REM line\r\n";
  int asked = 0;
  Editor.SetColourer([&](int, std::u16string_view line, std::vector<TEditorColourRun>& runs) {
    ++asked;
    if (line.starts_with(u"REM")) runs.push_back({0, 3, RGB(200, 0, 0)});
  });
  Editor.Load(std::move(text));
  UpdateWindow(Window());
  const int visible = Editor.VisibleLines();
  EXPECT_GT(visible, 3);
  EXPECT_LE(asked, visible + 1);
  EXPECT_TRUE(Editor.IsColoured(0));
  EXPECT_FALSE(Editor.IsColoured(kLines - 1));

  // Drawn in the run's colour, and the rest in the plain colour.
  const TRgbImage image = CaptureClient(Window());
  int red = 0;
  const int lineHeight = kHeight / (visible + 1);
  for (int y = 0; y < lineHeight; ++y)
    for (int x = 0; x < kWidth / 2; ++x) red += image.At(x, y) == RGB(200, 0, 0);
  EXPECT_GT(red, 0);

  SendMessageW(Window(), WM_VSCROLL, SB_BOTTOM, 0);
  UpdateWindow(Window());
  EXPECT_EQ(Editor.TopLine(), kLines + 1 - visible);
  EXPECT_TRUE(Editor.IsColoured(kLines - 1));
  EXPECT_FALSE(Editor.IsColoured(kLines / 2));
  EXPECT_LE(asked, 2 * (visible + 1));
  const TScrollBarGeometry& bar = Editor.ScrollBars().Geometry(SB_VERT);
  EXPECT_EQ(bar.Position(), Editor.TopLine());
  EXPECT_EQ(bar.Max(), kLines);

  SendMessageW(Window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  EXPECT_EQ(Editor.TopLine(), kLines + 1 - visible - static_cast<int>(lines));
  SendMessageW(Window(), EM_LINESCROLL, 0, -70000);
  EXPECT_EQ(SendMessageW(Window(), EM_GETFIRSTVISIBLELINE, 0, 0), Editor.TopLine());

  // Ctrl+Home goes to the top; PageDown moves the view and the caret by a page less a line.
  PressKey(Window(), VK_HOME, true);
  EXPECT_EQ(Editor.TopLine(), 0);
  PressKey(Window(), VK_NEXT);
  EXPECT_EQ(Editor.TopLine(), visible - 1);
  ExpectSelection({visible - 1, 0}, {visible - 1, 0});

  // An edit colours the lines again as they are drawn.
  Type(Window(), L"x");
  EXPECT_FALSE(Editor.IsColoured(visible - 1));
  EXPECT_EQ(Editor.ColourAt({visible - 1, 0}), Editor.ColourAt({visible - 1, 4}));  // "xREM": no longer a comment
  UpdateWindow(Window());
  EXPECT_TRUE(Editor.IsColoured(visible));
}

TEST_F(TextEditorTest, TheSelectionIsDrawnInItsColours) {
  const TTextEditorColours colours = {RGB(250, 250, 240), RGB(10, 10, 10), RGB(0, 90, 200),
                                      RGB(255, 255, 255)};
  Editor.SetColours(colours);
  Editor.Load(u"        \r\n        \r\n");
  Editor.Select({0, 2}, {1, 4});
  UpdateWindow(Window());
  const TRgbImage image = CaptureClient(Window());
  const POINT inFirst = PointOf({0, 4});
  const POINT beforeFirst = PointOf({0, 0});
  const POINT inSecond = PointOf({1, 1});
  const POINT afterSecond = PointOf({1, 6});
  EXPECT_EQ(image.At(inFirst.x, inFirst.y), colours.SelectionBackground);
  EXPECT_EQ(image.At(beforeFirst.x, beforeFirst.y), colours.Background);
  EXPECT_EQ(image.At(inSecond.x, inSecond.y), colours.SelectionBackground);
  EXPECT_EQ(image.At(afterSecond.x, afterSecond.y), colours.Background);
}

std::u16string Lines(int count, std::u16string_view line) {
  std::u16string text;
  for (int i = 0; i < count; ++i) (text += line) += u"\r\n";
  return text;
}

// A part of the window drawn again shows just what a whole drawing shows there, its lines
// and bars in their places, and leaves the rest as it was; the part starts and ends within
// lines and spans several of them.
TEST_F(TextEditorTest, APartDrawnAgainMatchesTheWholeDrawingThere) {
  const TTextEditorColours before = {RGB(250, 250, 240), RGB(10, 10, 10), RGB(0, 90, 200),
                                     RGB(255, 255, 255)};
  const TTextEditorColours after = {RGB(20, 30, 40), RGB(240, 200, 0), RGB(200, 60, 0),
                                    RGB(0, 0, 0)};
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"line " + std::u16string(static_cast<std::size_t>(i % 13), u'#') + u"|\r\n";
  Editor.Load(text + std::u16string(300, u'x'));
  Editor.Select({3, 2}, {9, 4});
  Editor.SetColours(after);
  const TRgbImage whole = CaptureRepainted(Window());
  Editor.SetColours(before);
  const TRgbImage old = CaptureRepainted(Window());

  Editor.SetColours(after);
  ValidateRect(Window(), nullptr);
  const int lineHeight = HIWORD(SendMessageW(Window(), EM_POSFROMCHAR,
                                             Editor.Document().Text().OffsetOf({1, 0}), 0));
  const RECT part = {7, lineHeight / 2 + 1, Client().right - 3, 9 * lineHeight + 3};
  ASSERT_LT(part.bottom, Client().bottom);
  InvalidateRect(Window(), &part, FALSE);
  const TRgbImage image = CaptureClient(Window());
  int wrong = 0;
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const POINT at = {x, y};
      const COLORREF expected = PtInRect(&part, at) ? whole.At(x, y) : old.At(x, y);
      wrong += image.At(x, y) != expected;
    }
  }
  EXPECT_EQ(wrong, 0);
}

// The bars are drawn inside the client area, beside the text and not over it, in the
// system's colours; a press on them is theirs and never the text's.
TEST_F(TextEditorTest, TheScrollBarsTakeTheEdgesOfTheClientAreaAndTheTextTheRest) {
  const TTextEditorColours colours = {RGB(250, 250, 240), RGB(10, 10, 10), RGB(0, 90, 200),
                                      RGB(255, 255, 255)};
  Editor.SetColours(colours);
  Editor.Load(Lines(1000, u"REM line") + std::u16string(300, u'x'));
  UpdateWindow(Window());
  const RECT client = Client();
  const RECT text = {0, 0, client.right - BarWidth(), client.bottom - BarHeight()};
  EXPECT_TRUE(EqualRect(&Editor.TextArea(), &text));
  // What a line's height makes of the text area, not of the whole client area.
  const int lineHeight = HIWORD(SendMessageW(Window(), EM_POSFROMCHAR,
                                             Editor.Document().Text().OffsetOf({1, 0}), 0));
  EXPECT_EQ(Editor.VisibleLines(), text.bottom / lineHeight);

  const TRgbImage image = CaptureClient(Window());
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF thumb = GetSysColor(COLOR_BTNSHADOW);
  ASSERT_NE(face, thumb);
  EXPECT_EQ(image.At(client.right - 1, client.bottom - 1), face);              // the corner box
  EXPECT_EQ(image.At(OnVertical(BarWidth() + 2).x, BarWidth() + 2), thumb);    // the thumb at the top
  EXPECT_EQ(image.At(OnVertical(0).x, VerticalLength() - BarWidth() - 2), face);  // the track below it
  EXPECT_EQ(image.At(BarHeight() + 2, OnHorizontal(0).y), thumb);              // the thumb at the left
  EXPECT_EQ(image.At(text.right - 1, text.bottom - 1), colours.Background);

  // Neither the caret moves nor the focus comes, wherever the bars are pressed.
  SetCaret({2, 3});
  SetFocus(nullptr);
  for (const POINT at : {UpArrow(), OnVertical(BarWidth() + 2), OnHorizontal(HorizontalLength() / 2),
                         POINT{client.right - 2, client.bottom - 2}}) {
    Click(at);
    ExpectSelection({2, 3}, {2, 3});
  }
  EXPECT_NE(GetFocus(), Window());
}

TEST_F(TextEditorTest, ArrowsTrackAndThumbScrollAsTheSystemsBarsDo) {
  constexpr int kLines = 1000;
  Editor.Load(Lines(kLines, u"REM line") + std::u16string(300, u'x'));
  const int visible = Editor.VisibleLines();
  const int lastTop = kLines + 1 - visible;

  Click(DownArrow());
  EXPECT_EQ(Editor.TopLine(), 1);
  Click(UpArrow());
  EXPECT_EQ(Editor.TopLine(), 0);
  // The track pages toward the click by a page less a line, either way.
  Click(OnVertical(VerticalLength() - BarWidth() - 3));
  EXPECT_EQ(Editor.TopLine(), visible - 1);
  Click(OnVertical(BarWidth() + 1));
  EXPECT_EQ(Editor.TopLine(), 0);

  // The thumb, at the top, dragged to the bar's end shows the last line; the text follows
  // the drag, goes back where it was while the pointer is far from the bar, and stays where
  // the button goes up.
  const POINT thumb = OnVertical(BarWidth() + 2);
  Send(WM_LBUTTONDOWN, thumb, MK_LBUTTON);
  Send(WM_MOUSEMOVE, OnVertical(VerticalLength() / 2), MK_LBUTTON);
  const int halfway = Editor.TopLine();
  EXPECT_GT(halfway, lastTop / 3);
  EXPECT_LT(halfway, 2 * lastTop / 3);
  Send(WM_MOUSEMOVE, OnVertical(VerticalLength()), MK_LBUTTON);
  EXPECT_EQ(Editor.TopLine(), lastTop);
  Send(WM_MOUSEMOVE, {thumb.x - 20 * BarWidth(), VerticalLength()}, MK_LBUTTON);
  EXPECT_EQ(Editor.TopLine(), 0);
  Send(WM_MOUSEMOVE, {thumb.x + BarWidth(), VerticalLength() + BarWidth()}, MK_LBUTTON);
  EXPECT_EQ(Editor.TopLine(), lastTop);
  Send(WM_MOUSEMOVE, {thumb.x, VerticalLength() + 10 * BarWidth()}, MK_LBUTTON);
  EXPECT_EQ(Editor.TopLine(), 0);
  Send(WM_MOUSEMOVE, OnVertical(VerticalLength()), MK_LBUTTON);
  Send(WM_LBUTTONUP, OnVertical(VerticalLength()));
  EXPECT_EQ(Editor.TopLine(), lastTop);
  EXPECT_EQ(GetCapture(), nullptr);
  Send(WM_MOUSEMOVE, OnVertical(0));
  EXPECT_EQ(Editor.TopLine(), lastTop);
  EXPECT_EQ(SendMessageW(Window(), EM_GETFIRSTVISIBLELINE, 0, 0), lastTop);

  // Sideways: the arrows move a few pixels, the thumb to the end shows the long line's end.
  Click(OnHorizontal(HorizontalLength() - BarHeight() / 2));
  const int step = Editor.LeftPixel();
  EXPECT_GT(step, 0);
  EXPECT_LT(step, 20);
  Click(OnHorizontal(BarHeight() / 2));
  EXPECT_EQ(Editor.LeftPixel(), 0);
  Send(WM_LBUTTONDOWN, OnHorizontal(BarHeight() + 2), MK_LBUTTON);
  Send(WM_MOUSEMOVE, OnHorizontal(HorizontalLength()), MK_LBUTTON);
  Send(WM_LBUTTONUP, OnHorizontal(HorizontalLength()));
  const std::size_t lineEnd = Editor.Document().Text().OffsetOf({kLines, 300});
  const int endX = LOWORD(SendMessageW(Window(), EM_POSFROMCHAR, lineEnd, 0));
  EXPECT_LE(endX, Editor.TextArea().right);
  EXPECT_GT(endX, Editor.TextArea().right - 2 * step);
}

// Held down, an arrow repeats after a delay while the pointer stays on it, and stops when
// the button goes up.
TEST_F(TextEditorTest, AHeldArrowRepeatsUntilTheButtonGoesUp) {
  Editor.Load(Lines(1000, u"REM line"));
  POINT screen = DownArrow();
  ClientToScreen(Window(), &screen);
  SetCursorPos(screen.x, screen.y);
  Send(WM_LBUTTONDOWN, DownArrow(), MK_LBUTTON);
  EXPECT_EQ(Editor.TopLine(), 1);
  const auto dispatch = [] {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    return true;
  };
  EXPECT_TRUE(PumpWith(dispatch, [&] { return Editor.TopLine() >= 4; }));
  Send(WM_LBUTTONUP, DownArrow());
  const int stopped = Editor.TopLine();
  const DWORD until = GetTickCount() + 1200;
  PumpWith(dispatch, [&] { return GetTickCount() > until; });
  EXPECT_EQ(Editor.TopLine(), stopped);
  SetCursorPos(0, 0);
}

// With all in view the bars show disabled: no thumb, and a press scrolls nothing.
TEST_F(TextEditorTest, BarsWithNothingToScrollAreInert) {
  Editor.Load(u"@echo off\r\ncopy a b\r\n");
  SetCaret({1, 2});
  UpdateWindow(Window());
  EXPECT_FALSE(Editor.ScrollBars().Geometry(SB_VERT).Enabled());
  EXPECT_FALSE(Editor.ScrollBars().Geometry(SB_HORZ).Enabled());
  const TRgbImage image = CaptureClient(Window());
  EXPECT_EQ(image.At(OnVertical(0).x, BarWidth() + 4), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(image.At(BarHeight() + 4, OnHorizontal(0).y), GetSysColor(COLOR_BTNFACE));
  for (const POINT at : {DownArrow(), UpArrow(), OnVertical(VerticalLength() / 2),
                         OnHorizontal(HorizontalLength() - 2), OnHorizontal(HorizontalLength() / 2)}) {
    Send(WM_LBUTTONDOWN, at, MK_LBUTTON);
    Send(WM_MOUSEMOVE, {at.x + 5, at.y + 5}, MK_LBUTTON);
    Send(WM_LBUTTONUP, at);
    EXPECT_EQ(Editor.TopLine(), 0);
    EXPECT_EQ(Editor.LeftPixel(), 0);
    ExpectSelection({1, 2}, {1, 2});
  }
  EXPECT_EQ(GetCapture(), nullptr);
}

// A line's end is where it is drawn, which tabs, and characters wider than the font's
// average, put past its characters times that average: Ctrl+End shows the caret there, and
// the sideways bar reaches that far.
TEST_F(TextEditorTest, TheEndOfALineDrawnWiderThanItsCharactersIsInReach) {
  // Proportional: its capital W is wider than its average character.
  LOGFONTW proportional = {};
  proportional.lfHeight = -16;
  wcscpy(proportional.lfFaceName, L"Tahoma");
  const HFONT font = CreateFontIndirectW(&proportional);
  SendMessageW(Window(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  const struct {
    const char* name;
    std::u16string line;
  } cases[] = {
      {"tabs", std::u16string(40, u'\t') + u"end"},
      {"East Asian characters", std::u16string(80, u'\u6F22') + u"end"},
      {"wide letters", std::u16string(120, u'W') + u"end"},
  };
  FocusForTyping();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Editor.Load(u"short\r\n" + c.line);
    UpdateWindow(Window());
    TypeKey(VK_END, {VK_CONTROL});
    ASSERT_TRUE(PumpWith(DispatchThreadMessages, [&] {
      return Editor.Document().Selection().Caret == Editor.Document().Text().End();
    }));
    UpdateWindow(Window());
    POINT caret = {};
    GetCaretPos(&caret);
    EXPECT_GE(caret.x, 0);
    EXPECT_LE(caret.x + 2, Editor.TextArea().right);
    const TScrollBarGeometry& bar = Editor.ScrollBars().Geometry(SB_HORZ);
    EXPECT_EQ(bar.Position(), Editor.LeftPixel());
    EXPECT_GE(bar.Max(), Editor.LeftPixel() + caret.x + 2);
  }
  Editor.Destroy();
  DeleteObject(font);
}

// Holds the clipboard open on a thread of its own, as another program may, until it goes.
class TClipboardHolder {
 public:
  TClipboardHolder() : FThread([this] {
    const bool opened = OpenClipboard(nullptr) != FALSE;
    FOpened.set_value(opened);
    FRelease.get_future().wait();
    if (opened) CloseClipboard();
  }) {}
  ~TClipboardHolder() {
    FRelease.set_value();
    FThread.join();
  }
  bool Opened() { return FOpenedResult.get(); }

 private:
  std::promise<bool> FOpened;
  std::future<bool> FOpenedResult = FOpened.get_future();
  std::promise<void> FRelease;
  std::thread FThread;
};

LRESULT CALLBACK CountKeyUps(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                             DWORD_PTR count) {
  if (message == WM_KEYUP) ++*reinterpret_cast<int*>(count);
  return DefSubclassProc(window, message, wParam, lParam);
}

// Cut takes the selection out of the text only once the clipboard holds it: while another
// program keeps the clipboard, Ctrl+X leaves text, selection and clipboard as they were.
TEST_F(TextEditorTest, CutKeepsTheSelectionWhileTheClipboardIsBusy) {
  Editor.Load(u"keep this\r\nline");
  FocusForTyping();
  Editor.Select({0, 5}, {0, 9});
  ASSERT_TRUE(SetClipboardText(L"before"));
  int keyUps = 0;
  ASSERT_TRUE(SetWindowSubclass(Window(), &CountKeyUps, 1, reinterpret_cast<DWORD_PTR>(&keyUps)));
  {
    TClipboardHolder holder;
    ASSERT_TRUE(holder.Opened());
    TypeKey('X', {VK_CONTROL});
    // Both keys up: the X before them was handled.
    ASSERT_TRUE(PumpWith(DispatchThreadMessages, [&] { return keyUps >= 2; }));
  }
  EXPECT_EQ(Text(), "keep this\r\nline");
  ExpectSelection({0, 5}, {0, 9});
  EXPECT_EQ(ClipboardText(), L"before");

  TypeKey('X', {VK_CONTROL});
  ASSERT_TRUE(PumpWith(DispatchThreadMessages, [&] { return keyUps >= 4; }));
  RemoveWindowSubclass(Window(), &CountKeyUps, 1);
  EXPECT_EQ(Text(), "keep \r\nline");
  EXPECT_EQ(ClipboardText(), L"this");
}

}  // namespace
}  // namespace palvetta
