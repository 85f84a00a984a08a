/*
 * Tests how a report is printed. PrintLines cuts the text into lines. PrintReportPages drives an
 * IPrintTarget: it starts the document, then measures and draws each line at the layout's left
 * edge, opening a new page when a line would pass the layout's text height, and gives the
 * screenshot a page of its own after the text. TRecordingTarget stands in for the printer and logs
 * every call as a string, so each test compares the whole sequence of calls. kLayout, derived from
 * the fixed metrics by PrintLayoutOf, gives the expected positions.
 */
#include "crash/delivery/report_printout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/utf.h"

namespace palvetta {
namespace {

constexpr TPrinterMetrics kA4At300{2329, 3358, 197, 284, 75, 75, 300};
const TPrintLayout kLayout = PrintLayoutOf(kA4At300);

// Writes down what is asked of the printer, one entry per call. A line's height is the
// number in front of its first ':' (one text line's height otherwise).
class TRecordingTarget final : public IPrintTarget {
 public:
  static constexpr int kLineHeight = 40;
  bool JobStarts = true;
  std::vector<std::string> Calls;

  bool StartDocument() override {
    Calls.push_back("StartDoc");
    return JobStarts;
  }
  void StartPage() override { Calls.push_back("StartPage"); }
  void EndPage() override { Calls.push_back("EndPage"); }
  void EndDocument() override { Calls.push_back("EndDoc"); }
  // Returns the width it is given, so each logged line shows the width the printing code measured
  // with; "101:wrapped" measures 101 units high.
  TTextExtent MeasureLine(std::u16string_view line, int width) override {
    const std::string text = Utf16ToUtf8(line);
    const size_t colon = text.find(':');
    return {width, colon == std::string::npos ? kLineHeight : std::stoi(text.substr(0, colon))};
  }
  void DrawLine(std::u16string_view line, int x, int y, TTextExtent extent) override {
    Calls.push_back("Line '" + Utf16ToUtf8(line) + "' " + std::to_string(x) + "," + std::to_string(y) + " " +
                    std::to_string(extent.Width) + "x" + std::to_string(extent.Height));
  }
  void DrawCaption(std::string_view caption, int left, int top, int right, int bottom) override {
    Calls.push_back("Caption '" + std::string(caption) + "' " + std::to_string(left) + "," + std::to_string(top) +
                    "-" + std::to_string(right) + "," + std::to_string(bottom));
  }
  // Only the position goes into the log; the zoom is kept apart so a test can compare it as a
  // float.
  void DrawScreenshot(int x, int y, float zoom) override {
    Calls.push_back("Screenshot " + std::to_string(x) + "," + std::to_string(y));
    Zoom = zoom;
  }
  float Zoom = 0;
};

// The log entry for a line drawn at the layout's left edge and height y, measured across the
// layout's text width.
std::string LineAt(std::string_view text, int y, int height = TRecordingTarget::kLineHeight) {
  return "Line '" + std::string(text) + "' " + std::to_string(kLayout.Left) + "," + std::to_string(y) + " " +
         std::to_string(kLayout.TextWidth) + "x" + std::to_string(height);
}

TEST(PrintLines, CutsAtLineBreaksAndKeepsEmptyLinesAsBlanks) {
  const struct {
    std::u16string Report;
    std::vector<std::u16string> Expected;
  } cases[] = {
      {u"one line", {u"one line"}},
      {u"a\r\n\r\nb", {u"a", u" ", u"b"}},
      {u"a\r\n", {u"a", u" "}},
      {u"", {u" "}},
      {u"a\nb\rc", {u"a\nb\rc"}},  // only CR LF ends a line
  };
  // Only CR LF separates lines. An empty line, including one left by a trailing CR LF or by an
  // empty report, becomes a single blank.
  for (const auto& c : cases) EXPECT_EQ(PrintLines(c.Report), c.Expected) << Utf16ToUtf8(c.Report);
}

TEST(PrintReportPages, AJobThatCannotStartGivesFalseAndTouchesNoPage) {
  TRecordingTarget target;
  target.JobStarts = false;
  const TScreenshotSize screenshot{640, 480};
  EXPECT_FALSE(PrintReportPages(target, kA4At300, u"a\r\nb", &screenshot));
  // A refused job stops everything, without even an EndDocument call.
  EXPECT_EQ(target.Calls, std::vector<std::string>{"StartDoc"});
}

TEST(PrintReportPages, AOneLineReportIsOnePageAtTheTopLeftMargins) {
  TRecordingTarget target;
  EXPECT_TRUE(PrintReportPages(target, kA4At300, u"only line", nullptr));
  EXPECT_EQ(target.Calls,
            (std::vector<std::string>{"StartDoc", "StartPage", LineAt("only line", kLayout.Top), "EndPage", "EndDoc"}));
}

TEST(PrintReportPages, ALineThatDoesNotFitMovesWholeToTheNextPage) {
  // The first line leaves room for 100 units; the wrapped second line needs 101.
  const int first = kLayout.TextHeight - kLayout.Top - 100;
  // Drawn at Top, the first line ends 100 units above TextHeight, the bottom of the text area. The
  // 101-unit line would overflow, so it opens a new page at Top and the last line follows at Top +
  // 101.
  const std::u16string report = Utf8ToUtf16(std::to_string(first) + ":first\r\n101:wrapped\r\nlast");
  TRecordingTarget target;
  EXPECT_TRUE(PrintReportPages(target, kA4At300, report, nullptr));
  EXPECT_EQ(target.Calls, (std::vector<std::string>{
                              "StartDoc", "StartPage", LineAt(std::to_string(first) + ":first", kLayout.Top, first),
                              "EndPage", "StartPage", LineAt("101:wrapped", kLayout.Top, 101),
                              LineAt("last", kLayout.Top + 101), "EndPage", "EndDoc"}));

  // Exactly as high as the room left still fits.
  TRecordingTarget fitting;
  PrintReportPages(fitting, kA4At300, Utf8ToUtf16(std::to_string(first) + ":first\r\n100:fits"), nullptr);
  // Calls[3] is the second line on the first page, drawn at TextHeight - 100, so a line whose
  // bottom meets TextHeight still fits.
  EXPECT_EQ(fitting.Calls[3], LineAt("100:fits", kLayout.TextHeight - 100, 100));
}

TEST(PrintReportPages, ALineTallerThanAPageLeavesNoBlankPage) {
  const int tall = kLayout.TextHeight + 500;
  TRecordingTarget target;
  PrintReportPages(target, kA4At300, Utf8ToUtf16(std::to_string(tall) + ":tall\r\nnext"), nullptr);
  // The tall line is drawn on the page where it starts rather than after an empty page, and the
  // next line begins a fresh page.
  EXPECT_EQ(target.Calls, (std::vector<std::string>{"StartDoc", "StartPage",
                                                    LineAt(std::to_string(tall) + ":tall", kLayout.Top, tall),
                                                    "EndPage", "StartPage", LineAt("next", kLayout.Top), "EndPage",
                                                    "EndDoc"}));
}

TEST(PrintReportPages, TheScreenshotHasAPageOfItsOwnBelowItsCaption) {
  TRecordingTarget target;
  const TScreenshotSize screenshot{1920, 1080};
  EXPECT_TRUE(PrintReportPages(target, kA4At300, u"report", &screenshot));
  // The caption's box spans from Left, Left to the text width and height, and the picture sits
  // kPictureGap below the top of that box.
  const std::string caption = "Caption 'Screen Capture (1920x1080)' " + std::to_string(kLayout.Left) + "," +
                              std::to_string(kLayout.Left) + "-" + std::to_string(kLayout.TextWidth) + "," +
                              std::to_string(kLayout.TextHeight);
  const std::string picture =
      "Screenshot " + std::to_string(kLayout.Left) + "," + std::to_string(kLayout.Left + kPictureGap);
  EXPECT_EQ(target.Calls, (std::vector<std::string>{"StartDoc", "StartPage", LineAt("report", kLayout.Top),
                                                    "EndPage", "StartPage", caption, picture, "EndPage", "EndDoc"}));
  EXPECT_FLOAT_EQ(target.Zoom, ScreenshotZoom(kA4At300, kLayout, 1920, 1080));
}

TEST(PrintReportPages, AScreenshotWithNoRoomKeepsItsCaptionOnly) {
  TRecordingTarget target;
  const TScreenshotSize empty{0, 0};
  EXPECT_TRUE(PrintReportPages(target, kA4At300, u"report", &empty));
  // The eight calls are StartDoc, StartPage, the line, EndPage, StartPage, the caption, EndPage
  // and EndDoc, with no picture drawn.
  EXPECT_EQ(target.Calls.size(), 8u);
  EXPECT_EQ(target.Calls[5].rfind("Caption", 0), 0u);
  EXPECT_EQ(target.Calls[6], "EndPage");
}

}  // namespace
}  // namespace palvetta
