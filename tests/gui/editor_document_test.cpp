/*
 * Tests the undoable text model: each test loads a text, drives selection, typing, pasting and
 * deletion through the document, then checks the text, the selection, how many undo steps were
 * made, the version-based record of the first changed line, and caret movement. Positions are
 * {line, column} pairs, with columns counted in UTF-16 code units. Load clears the undo history.
 */
#include "gui/editor_document.h"

#include <gtest/gtest.h>

#include <functional>

namespace palvetta {
namespace {

// Four lines, the last one empty after the final break. "@echo off" ends at column 9, "echo %x%"
// ends at column 8, and {3, 0} is the very end.
constexpr std::u16string_view kBatch = u"@echo off\r\nset x=%~1\r\necho %x%\r\n";

TEST(EditorDocumentTest, EachEditIsOneStepOfUndoAndATypedRunIsOne) {
  using TEdits = std::function<void(TEditorDocument&)>;
  // Each case starts from kBatch and must be undone by a single Undo, so the table fixes how many
  // steps an edit makes.
  const struct {
    const char* name;
    TEdits edits;
    std::u16string edited;
    TSelection selected;  // after the edits
  } cases[] = {
      {"typing a run, line break included",
       [](TEditorDocument& d) {
         d.Select({1, 0}, {1, 0});
         // The second argument marks the text as typed. Four typed pieces in a row, the line break
         // among them, still make one step and leave the caret at the start of the new line {2,
         // 0}.
         for (std::u16string_view typed : {u"r", u"e", u"m", u"\r\n"}) d.ReplaceSelection(typed, true);
       },
       u"@echo off\r\nrem\r\nset x=%~1\r\necho %x%\r\n", {{2, 0}, {2, 0}}},
      {"pasting over a selection across lines",
       [](TEditorDocument& d) {
         // Column 6 is after "@echo ", so "off\r\nset" is replaced, and the caret lands at the end
         // of the pasted text.
         d.Select({0, 6}, {1, 3});
         d.ReplaceSelection(u"on\r\nREM");
       },
       u"@echo on\r\nREM x=%~1\r\necho %x%\r\n", {{1, 3}, {1, 3}}},
      {"backspace at a line start joins the lines",
       [](TEditorDocument& d) {
         d.Select({1, 0}, {1, 0});
         d.DeleteBackward();
       },
       u"@echo offset x=%~1\r\necho %x%\r\n", {{0, 9}, {0, 9}}},
      {"delete at a line end joins the lines",
       [](TEditorDocument& d) {
         d.Select({0, 9}, {0, 9});
         d.DeleteForward();
       },
       u"@echo offset x=%~1\r\necho %x%\r\n", {{0, 9}, {0, 9}}},
      {"delete of a selection",
       [](TEditorDocument& d) {
         // The anchor lies after the caret. The reversed selection still deletes from {0, 0} to
         // the end of "echo %x%", leaving only the final break.
         d.Select({2, 8}, {0, 0});
         d.DeleteForward();
       },
       u"\r\n", {{0, 0}, {0, 0}}},
      {"backspace at the start and delete at the end change nothing",
       [](TEditorDocument& d) {
         d.Select({0, 0}, {0, 0});
         d.DeleteBackward();
         d.Select({3, 0}, {3, 0});
         d.DeleteForward();
       },
       std::u16string(kBatch), {{3, 0}, {3, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TEditorDocument document;
    document.Load(std::u16string(kBatch));
    EXPECT_FALSE(document.CanUndo());
    c.edits(document);
    EXPECT_EQ(document.Text().Text(), c.edited);
    EXPECT_EQ(document.Selection().Anchor, c.selected.Anchor);
    EXPECT_EQ(document.Selection().Caret, c.selected.Caret);
    // An edit that changed nothing must leave no step to undo.
    if (c.edited == kBatch) {
      EXPECT_FALSE(document.CanUndo());
      continue;
    }
    document.Undo();
    EXPECT_EQ(document.Text().Text(), kBatch);
    EXPECT_FALSE(document.CanUndo());
  }
}

TEST(EditorDocumentTest, TypingElsewhereOrAfterAMoveStartsANewStep) {
  TEditorDocument document;
  document.Load(u"ab");
  document.Select({0, 2}, {0, 2});
  document.ReplaceSelection(u"c", true);
  document.ReplaceSelection(u"d", true);
  document.Select({0, 0}, {0, 0});
  document.ReplaceSelection(u"<", true);
  document.Select({0, 5}, {0, 5});  // where the first run ended, but the caret moved away
  document.ReplaceSelection(u"e", true);
  document.ReplaceSelection(u"X");  // pasted: never joins
  EXPECT_EQ(document.Text().Text(), u"<abcdeX");
  // Undo walks back "X", "e", "<" and then the joined "cd" run, one step each.
  for (const std::u16string_view expected : {u"<abcde", u"<abcd", u"abcd", u"ab"}) {
    ASSERT_TRUE(document.CanUndo());
    document.Undo();
    EXPECT_EQ(document.Text().Text(), expected);
  }
  EXPECT_FALSE(document.CanUndo());
}

TEST(EditorDocumentTest, RemembersTheFirstLineTheChangesSinceAVersionTouched) {
  TEditorDocument document;
  document.Load(u"0\r\n1\r\n2\r\n3\r\n4\r\n5");
  const std::uint64_t loaded = document.Version();
  // With no change since a version, the answer is the line count, one past the last line.
  EXPECT_EQ(document.FirstLineChangedSince(loaded), document.Text().LineCount());
  document.Select({4, 1}, {4, 1});
  document.ReplaceSelection(u"x");
  const std::uint64_t afterFirst = document.Version();
  document.Select({2, 0}, {3, 0});
  document.DeleteForward();
  const std::uint64_t afterSecond = document.Version();
  document.Undo();  // brings line 2 back
  document.Select({4, 0}, {4, 0});
  document.DeleteBackward();  // joins lines 3 and 4
  EXPECT_EQ(document.FirstLineChangedSince(loaded), 2);
  EXPECT_EQ(document.FirstLineChangedSince(afterFirst), 2);
  EXPECT_EQ(document.FirstLineChangedSince(afterSecond), 2);
  EXPECT_EQ(document.FirstLineChangedSince(document.Version()), document.Text().LineCount());
  // A version from before a load knows nothing of the new text.
  document.Load(u"new");
  EXPECT_EQ(document.FirstLineChangedSince(afterSecond), 0);
}

TEST(EditorDocumentTest, TheWholeTextIsCutAndBroughtBackSelected) {
  TEditorDocument document;
  document.Load(u"@echo off\nrem no final break");
  document.SelectAll();
  // Load turns the bare \n into \r\n, and the text without a final break still has none.
  EXPECT_EQ(document.SelectedText(), u"@echo off\r\nrem no final break");
  document.ReplaceSelection({});
  EXPECT_EQ(document.Text().Text(), u"");
  // An empty text still has one line.
  EXPECT_EQ(document.Text().LineCount(), 1);
  document.Undo();
  EXPECT_EQ(document.Text().Text(), u"@echo off\r\nrem no final break");
  EXPECT_EQ(document.SelectedText(), document.Text().Text());
  // A new text leaves nothing to undo.
  document.ReplaceSelection(u"x");
  document.Load(u"");
  EXPECT_FALSE(document.CanUndo());
  EXPECT_EQ(document.Selection().Caret, (TTextPos{0, 0}));
}

TEST(EditorDocumentTest, MovesByCharacterAndWord) {
  TEditorDocument document;
  document.Load(u"set  x=%~1 \U0001F600\r\n  copy");
  const struct {
    const char* name;
    TTextPos (TEditorDocument::*move)(TTextPos) const;
    TTextPos from;
    TTextPos to;
  } cases[] = {
      {"right within a line", &TEditorDocument::CharRight, {0, 0}, {0, 1}},
      {"right over a surrogate pair", &TEditorDocument::CharRight, {0, 11}, {0, 13}},
      {"right over a line break", &TEditorDocument::CharRight, {0, 13}, {1, 0}},
      {"right at the end", &TEditorDocument::CharRight, {1, 6}, {1, 6}},
      {"left over a surrogate pair", &TEditorDocument::CharLeft, {0, 13}, {0, 11}},
      {"left over a line break", &TEditorDocument::CharLeft, {1, 0}, {0, 13}},
      {"left at the start", &TEditorDocument::CharLeft, {0, 0}, {0, 0}},
      {"word right: the word and its blanks", &TEditorDocument::WordRight, {0, 0}, {0, 5}},
      {"word right: signs are a word", &TEditorDocument::WordRight, {0, 6}, {0, 9}},
      {"word right at a line end", &TEditorDocument::WordRight, {0, 13}, {1, 0}},
      {"word right over leading blanks", &TEditorDocument::WordRight, {1, 0}, {1, 2}},
      {"word left over blanks", &TEditorDocument::WordLeft, {0, 5}, {0, 0}},
      {"word left within signs", &TEditorDocument::WordLeft, {0, 9}, {0, 6}},
      {"word left at a line start", &TEditorDocument::WordLeft, {1, 0}, {0, 13}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((document.*c.move)(c.from), c.to);
  }
  // WordAt gives the run around a position, and letters, blanks and signs each form runs of their
  // own.
  const auto word = [&](TTextPos at) { return document.Text().Text(document.WordAt(at).first, document.WordAt(at).second); };
  EXPECT_EQ(word({0, 1}), u"set");
  EXPECT_EQ(word({0, 3}), u"  ");
  EXPECT_EQ(word({0, 7}), u"=%~");
  EXPECT_EQ(word({1, 6}), u"copy");  // at the line end: the word before
}

}  // namespace
}  // namespace palvetta
