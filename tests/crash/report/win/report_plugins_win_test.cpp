// The plug-ins as the report calls them: their sections in the order of the Plugins
// setting, header lines of those without a section, each call under its own guard, and
// the four forms of a plug-in's text.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "base/code_page.h"
#include "base/utf.h"
#include "crash/report/report_page.h"
#include "crash/report/report_plugins.h"
#include "crash/report/win/sw_exception.h"
#include "crash/settings/win/module_settings.h"
#include "support/ascii_text.h"

namespace palvetta {
namespace {

// Stays null; Faulting writes through it to raise an access violation inside a plug-in, and
// volatile keeps the compiler from dropping that write.
int* volatile gNowhere = nullptr;

// The empty middle line must come out as a lone "." in the section, and the leading blanks must
// stay, as SectionsInTheSettingsOrderAfterTheThreads checks.
std::u16string First() { return u"first\r\n\r\n  indented  "; }
std::u16string Second() { return u"second"; }
// An empty text, which leaves no section at all.
std::u16string Empty() { return u""; }
// The write faults, so "never" is not returned; the report shows an internal error for this
// plug-in that names this function.
std::u16string Faulting() {
  *gNowhere = 1;
  return u"never";
}
// A C++ throw rather than a fault; it ends in the same internal-error line.
std::u16string Throwing() { throw std::runtime_error("plug-in failed"); }
// Narrow text, read in the system's code page; it is registered with false, so it goes to the
// header lines rather than a section.
std::string Latin() { return "caf\xe9 cr\xe8me"; }
// Plug-ins may take the exception; this one yields the header line "class std::runtime_error".
std::u16string ClassOf(TISWException& exception) { return u"class " + exception.GetExceptClass(); }
// Registered as a section; with FObject as the exception it reads "message broken.".
std::string MessageOf(TISWException& exception) { return "message " + Utf16ToUtf8(exception.GetExceptMessage()); }

// A plug-in that hangs until it is released.
HANDLE gHungEntered = nullptr;
// Manual-reset events made in each test: Hung sets the first once it is inside, and returns only
// after the test sets the second.
HANDLE gHungRelease = nullptr;
std::u16string Hung() {
  SetEvent(gHungEntered);
  WaitForSingleObject(gHungRelease, INFINITE);
  return u"released";
}

// The last argument of AddBugReportPlugin picks the form: true gives a titled section, false a
// header line, as the tests below expect. Each test picks its plug-ins through the Plugins
// setting.
class ReportPluginsWin : public testing::Test {
 protected:
  void SetUp() override {
    AddBugReportPlugin(u"first", u"", &First, true);
    AddBugReportPlugin(u"second", u"", &Second, true);
    AddBugReportPlugin(u"empty", u"", &Empty, true);
    AddBugReportPlugin(u"faulting", u"", &Faulting, true);
    AddBugReportPlugin(u"throwing", u"", &Throwing, true);
    AddBugReportPlugin(u"latin", u"", &Latin, false);
    AddBugReportPlugin(u"class", u"", &ClassOf, false);
    AddBugReportPlugin(u"message", u"", &MessageOf, true);
    AddBugReportPlugin(u"hung", u"", &Hung, true);
  }
  // Removes all nine by name so that none stays registered for later tests in the process.
  void TearDown() override {
    for (const char16_t* name :
         {u"first", u"second", u"empty", u"faulting", u"throwing", u"latin", u"class", u"message", u"hung"}) {
      RemoveBugReportPlugin(name);
    }
  }

  // An exception on this thread whose report uses the plug-ins named; only its own
  // thread is traced.
  std::shared_ptr<TISWException> Exception(std::u16string_view plugins) {
    TExceptionFacts facts;
    facts.Object = &FObject;
    facts.ObjectType = &typeid(FObject);
    // Any code address in this program will do for the report's fault location; First is one.
    facts.Address = reinterpret_cast<const void*>(&First);
    facts.CrashedThreadId = GetCurrentThreadId();
    facts.MainThreadId = GetCurrentThreadId();
    const auto exception = CreateSWException(facts, MainModuleSettings(0));
    exception->SetListThreads(false);
    exception->SetShowDisAsm(false);
    EXPECT_TRUE(exception->SetPropStr("Plugins", plugins));
    return exception;
  }
  // Waits for the completion with no limit of its own; a limit set on the exception still cuts the
  // wait short, as the hung test shows.
  std::u16string Report(std::u16string_view plugins) {
    return Exception(plugins)->GetBugReport(true, TISWException::kInfinite);
  }

  const std::runtime_error FObject{"broken"};
};

TEST_F(ReportPluginsWin, SectionsInTheSettingsOrderAfterTheThreads) {
  // An unknown name is skipped, and names match without regard to case: "FIRST" finds "first".
  const std::string report = Narrow(Report(u"second|unknown|FIRST"));
  // The first blank line follows the thread's part; plug-in sections must come after it.
  const size_t thread = report.find("\r\n\r\n");
  const size_t second = report.find("\r\n\r\nsecond:\r\nsecond\r\n");
  const size_t first = report.find("\r\n\r\nfirst:\r\nfirst\r\n.\r\n  indented");
  ASSERT_NE(second, std::string::npos) << report;
  ASSERT_NE(first, std::string::npos) << report;
  EXPECT_LT(thread, second);
  EXPECT_LT(second, first);
  EXPECT_EQ(report.find("unknown"), std::string::npos);
}

TEST_F(ReportPluginsWin, AnEmptyTextLeavesNoSectionAFailingPlugInAnInternalError) {
  const std::string report = Narrow(Report(u"empty|faulting|throwing|second"));
  EXPECT_EQ(report.find("empty:"), std::string::npos) << report;
  // Section values begin with the title's line break, hence the leading "\r\n".
  const std::string faulting = Narrow(ReportSectionValue(Utf8ToUtf16(report), u"faulting"));
  EXPECT_EQ(faulting.rfind("\r\n>> internal error in plugin", 0), 0u) << faulting;
  // The fault's location: this program's function, named from its map.
  EXPECT_NE(faulting.find("Faulting"), std::string::npos) << faulting;
  EXPECT_EQ(Narrow(ReportSectionValue(Utf8ToUtf16(report), u"throwing")).rfind("\r\n>> internal error in plugin", 0),
            0u);
  EXPECT_NE(report.find("\r\n\r\nsecond:\r\nsecond"), std::string::npos) << "the plug-ins behind went on";
  // No placeholder is left: the failures did not stop the completion.
  EXPECT_EQ(report.find("will be calculated soon"), std::string::npos);
}

TEST_F(ReportPluginsWin, PendingSectionsBeforeTheCompletion) {
  const auto exception = Exception(u"first|second");
  // The completion is held back, so a report asked for at once, without waiting, shows each
  // plug-in as pending.
  exception->SetDontCompleteYet(true);
  const std::string report = Narrow(exception->GetBugReport(false, 0));
  EXPECT_NE(report.find("\r\n\r\nfirst:\r\n>> will be calculated soon"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\n\r\nsecond:\r\n>> will be calculated soon"), std::string::npos);
}

TEST_F(ReportPluginsWin, HeaderLinesInFrontOfTheChecksumsAndEveryFormOfText) {
  const std::u16string report = Report(u"message|class|latin");
  // The 8-bit texts come in the system's code page.
  const std::u16string latin = ReportHeaderValue(report, u"latin");
  EXPECT_EQ(latin, Utf8ToUtf16(SystemCodePage().ToUtf8("caf\xe9 cr\xe8me")));
  // Only under code page 1252 are the exact characters known to the test.
  if (GetACP() == 1252) {
    EXPECT_EQ(latin, u"caf\u00e9 cr\u00e8me");
  }
  EXPECT_EQ(ReportHeaderValue(report, u"class"), u"class std::runtime_error");
  // Header lines follow the Plugins order, and all of them precede the checksums.
  EXPECT_LT(report.find(u"\r\nclass "), report.find(u"\r\nlatin "));
  EXPECT_LT(report.find(u"\r\nlatin "), report.find(u"\r\ncallstack crc"));
  EXPECT_EQ(ReportSectionValue(report, u"message"), u"\r\nmessage broken.");
}

TEST_F(ReportPluginsWin, AHungPlugInIsLeftBehindByTheBoundedWait) {
  gHungEntered = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  gHungRelease = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const auto exception = Exception(u"first|hung|second");
  // 300 ms; the 10 s bound below leaves room for a slow machine.
  exception->SetCompleteWaitLimit(300);
  exception->StartCompletion();
  // The hang must be in place before the timed wait begins.
  ASSERT_EQ(WaitForSingleObject(gHungEntered, 10000), WAIT_OBJECT_0);
  const DWORD start = GetTickCount();
  const std::string report = Narrow(exception->GetBugReport(true, TISWException::kInfinite));
  EXPECT_LT(GetTickCount() - start, 10000u);
  EXPECT_TRUE(exception->CompletionAborted());
  EXPECT_NE(report.find("\r\n\r\nhung:\r\n>> will be calculated soon"), std::string::npos) << report;
  // The stop returns while Hung is still blocked.
  EXPECT_TRUE(exception->StopCompletion(10000)) << "the completion stops without waiting for the plug-in";
  // Releases Hung so that its thread can end; its late text must not reach the report.
  SetEvent(gHungRelease);
  EXPECT_EQ(exception->GetBugReport(false, 0).find(u"released"), std::u16string::npos)
      << "an aborted report takes no more sections";
}

}  // namespace
}  // namespace palvetta
