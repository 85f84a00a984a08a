/*
 * Colours batch syntax in a RichEdit by subclassing the editor window. TextLoaded and Retokenize
 * build colour runs for the whole text and mark every line uncoloured, and each WM_PAINT first
 * colours the uncoloured lines in view through the text object model. FColoured is the shared
 * state: one flag per line of FRuns. It is empty while an edit has made the runs stale, which
 * makes ColourLinesInView do nothing until the typing-pause timer runs Retokenize. FBusy keeps the
 * highlighter's own colour changes from counting as user edits, and the subclass and timer are
 * removed by the destructor or on WM_NCDESTROY.
 */
#include "app/win/preview_highlighter.h"

#include <commctrl.h>
#include <richedit.h>
#include <richole.h>
#include <tom.h>

#include <algorithm>

#include "gui/win/rich_edit.h"
#include "gui/win/theme_painter.h"

namespace palvetta {
namespace {

constexpr UINT_PTR kSubclassId = 0x50524556;  // "PREV"
// The timer ID has the same value as the subclass ID; WM_TIMER checks it, so the editor's other
// timers pass through untouched.
constexpr UINT_PTR kRetokenizeTimer = 0x50524556;
// How long typing pauses before the colours follow the text.
constexpr UINT kTypingPauseMs = 300;

// PlainText, and any kind the switch does not list, falls through to the plain text colour.
COLORREF ColorOf(const THighlighterColors& colors, TBatchTokenKind kind) {
  using enum TBatchTokenKind;
  switch (kind) {
    case Comment: return ToColorRef(colors.Comment);
    case Command: return ToColorRef(colors.Command);
    case Label: return ToColorRef(colors.Label);
    case Variable: return ToColorRef(colors.Variable);
    case String: return ToColorRef(colors.String);
    case Number: return ToColorRef(colors.Number);
    case Operator: return ToColorRef(colors.Operator);
    case PlainText: break;
  }
  return ToColorRef(colors.PlainText);
}

// IID_ITextDocument, which the import libraries here lack.
const IID kTextDocumentId = {0x8CC497C0, 0xA1DF, 0x11CE, {0x80, 0x98, 0x00, 0xAA, 0x00, 0x47, 0xBE, 0x5D}};

// Returns an ITextDocument the caller must release, or null when the editor gives no OLE interface
// or that interface has no text object model; the IRichEditOle is released either way.
ITextDocument* TextDocumentOf(HWND editor) {
  IRichEditOle* ole = nullptr;
  if (!SendMessageW(editor, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole)) || !ole)
    return nullptr;
  ITextDocument* document = nullptr;
  if (FAILED(ole->QueryInterface(kTextDocumentId, reinterpret_cast<void**>(&document))))
    document = nullptr;
  ole->Release();
  return document;
}

// Changes within its lifetime leave the undo history as it was.
class TUndoSuspended {
 public:
  // The document must not be null; tomSuspend stops undo recording until the destructor resumes
  // it.
  explicit TUndoSuspended(ITextDocument* document) : FDocument(document) {
    FDocument->Undo(tomSuspend, nullptr);
  }
  ~TUndoSuspended() { FDocument->Undo(tomResume, nullptr); }
  TUndoSuspended(const TUndoSuspended&) = delete;
  TUndoSuspended& operator=(const TUndoSuspended&) = delete;

 private:
  ITextDocument* FDocument;
};

// Through the text object model: neither the selection nor the scroll position moves.
void SetTextColor(ITextDocument* document, std::uint32_t start, std::uint32_t end, COLORREF color) {
  ITextRange* range = nullptr;
  // Start and end are character positions narrowed to long; if no range can be made, the span
  // keeps its colour.
  if (FAILED(document->Range(static_cast<long>(start), static_cast<long>(end), &range)) || !range)
    return;
  ITextFont* font = nullptr;
  if (SUCCEEDED(range->GetFont(&font)) && font) {
    font->SetForeColor(static_cast<long>(color));
    font->Release();
  }
  range->Release();
}

}  // namespace

TPreviewHighlighter::TPreviewHighlighter(HWND editor)
    : FEditor(editor), FDocument(TextDocumentOf(editor)) {
  // Passing this as the reference data is how the static EditorProc reaches the object, so the
  // object must not move while the subclass is in place.
  SetWindowSubclass(FEditor, &EditorProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

TPreviewHighlighter::~TPreviewHighlighter() {
  // FEditor is null once WM_NCDESTROY has removed the subclass, so a window that is already gone
  // is not touched.
  if (FEditor) {
    KillTimer(FEditor, kRetokenizeTimer);
    RemoveWindowSubclass(FEditor, &EditorProc, kSubclassId);
  }
  if (FDocument) FDocument->Release();
}

void TPreviewHighlighter::TextLoaded(std::string_view text, const THighlighterColors& colors) {
  // A timer left over from earlier edits is dropped, since the runs now come from the loaded text.
  if (FEditor) KillTimer(FEditor, kRetokenizeTimer);
  FColors = colors;
  FRuns = TBatchColourRuns(text);
  // Every line starts out uncoloured; the next paint colours those in view.
  FColoured.assign(static_cast<std::size_t>(FRuns.LineCount()), false);
}

void TPreviewHighlighter::TextEdited() {
  // Changes made while colouring are the highlighter's own and must not restart the timer.
  if (FBusy || !FEditor) return;
  // Until then the runs no longer match the text.
  FColoured.clear();
  // Setting the timer again with the same ID restarts its countdown, so each keystroke puts
  // retokenizing another 300 ms off.
  SetTimer(FEditor, kRetokenizeTimer, kTypingPauseMs, nullptr);
}

void TPreviewHighlighter::Retokenize() {
  KillTimer(FEditor, kRetokenizeTimer);
  // Reads the editor's current text rather than the loaded text, so the runs match what the user
  // typed.
  FRuns = TBatchColourRuns(RichEditText(FEditor));
  FColoured.assign(static_cast<std::size_t>(FRuns.LineCount()), false);
  // Repainting the whole client area makes WM_PAINT colour the visible lines from the fresh runs.
  InvalidateRect(FEditor, nullptr, FALSE);
}

void TPreviewHighlighter::ColourLinesInView() {
  if (FBusy || FColoured.empty() || !FDocument) return;
  // Lines are paragraphs here (nothing wraps). Counted from the font's height rather than
  // asked of the editor by position, which a RichEdit that has not laid its text out yet
  // answers with the text's end.
  RECT client = {};
  GetClientRect(FEditor, &client);
  const auto top = SendMessageW(FEditor, EM_GETFIRSTVISIBLELINE, 0, 0);
  // The clamp keeps FColoured's index in range even when the editor's first visible line lies past
  // the runs' last line.
  const int firstLine = std::clamp(static_cast<int>(top), 0, FRuns.LineCount() - 1);
  const int lastLine =
      std::min(firstLine + static_cast<int>(client.bottom) / FLineHeight + 1, FRuns.LineCount() - 1);
  for (int line = firstLine; line <= lastLine;) {
    if (FColoured[static_cast<std::size_t>(line)]) {
      ++line;
      continue;
    }
    int end = line;
    while (end < lastLine && !FColoured[static_cast<std::size_t>(end) + 1]) ++end;
    ColourLines(line, end);
    line = end + 1;
  }
}

void TPreviewHighlighter::ColourLines(int first, int last) {
  // Set before any change so that TextEdited and ColourLinesInView, if the editor reaches them
  // while colouring, leave these changes alone.
  FBusy = true;
  {
    const TUndoSuspended suspended(FDocument);
    // Text the user typed or pasted took the colour beside it.
    SetTextColor(FDocument, FRuns.LineStart(first), FRuns.LineEnd(last),
                 ToColorRef(FColors.PlainText));
    for (const TColourRun& run : FRuns.RunsOfLines(first, last))
      SetTextColor(FDocument, run.Start, run.Start + run.Length, ColorOf(FColors, run.Kind));
  }
  // Lines are marked only after they are coloured, so later paints skip them until new runs reset
  // the flags.
  for (int line = first; line <= last; ++line) FColoured[static_cast<std::size_t>(line)] = true;
  FBusy = false;
}

LRESULT CALLBACK TPreviewHighlighter::EditorProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  auto* highlighter = reinterpret_cast<TPreviewHighlighter*>(self);
  switch (message) {
    // The lines are coloured before the control's own painting, so the colours show in this same
    // paint.
    case WM_PAINT:
      highlighter->ColourLinesInView();
      break;
    case WM_TIMER:
      if (wParam != kRetokenizeTimer) break;
      highlighter->Retokenize();
      // The control never sees this timer.
      return 0;
    case WM_NCDESTROY:
      // The window is going away. Clearing FEditor stops the destructor from killing the timer or
      // removing the subclass on a dead handle.
      RemoveWindowSubclass(window, &EditorProc, kSubclassId);
      highlighter->FEditor = nullptr;
      break;
    default:
      break;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace palvetta
