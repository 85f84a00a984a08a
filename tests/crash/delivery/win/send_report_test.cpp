// Sending reports with recording mail-program transports in place of the user's mail
// program: what the transports get (the report file's copy, the screenshot, zip groups),
// their order, the failure message, the background thread, and the bug-report file
// deleted only after a send that succeeded.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <atomic>
#include <mutex>
#include <thread>

#include "base/utf.h"
#include "crash/delivery/report_file.h"
#include "crash/delivery/transport_order.h"
#include "crash/delivery/win/mail_program.h"
#include "crash/delivery/win/report_save.h"
#include "crash/delivery/win/send_report.h"
#include "crash/delivery/win/win_http.h"
#include "crash/process/win/folders.h"
#include "crash/report/win/sw_exception.h"
#include "crash/screenshot/win/wz_bitmap.h"
#include "crash/settings/win/module_settings.h"
#include "sample_reports.h"
#include "support/message_box_watch.h"
#include "support/temp_folder.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;

// The report every send carries; the earlier report in the file is built from a different sample.
const std::u16string kReport = CrashReport(u"$11111111, $22222222, $33333333");

std::u16string Text(const fs::path& path) {
  const std::wstring wide = path.wstring();
  return std::u16string(wide.begin(), wide.end());
}

// Takes a char16_t path because the transports receive their file names that way.
std::string FileBytes(const std::u16string& path) {
  std::ifstream in(fs::path(std::wstring(path.begin(), path.end())), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
  // Binary mode keeps the bytes exactly as given.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What the recording transports were handed; the files' contents read while the call
// runs, since the send may delete them afterwards.
struct TMapiCall {
  std::u16string Recipients, Subject, Body;
  bool Hidden = false;
  HWND Parent = nullptr;
  // SendAs[i] is the name under which Files[i] is attached.
  std::vector<std::u16string> SendAs, Files;
  // Contents[i] holds the bytes of Files[i], read inside the call.
  std::vector<std::string> Contents;
  // The thread the transport ran on, so a background send can be told apart from one on the test's
  // thread.
  DWORD ThreadId = 0;
};
struct TMailtoCall {
  std::u16string Recipients, Subject, Body;
};

// Installs recording transports for its lifetime and puts back, in the destructor, the mail
// program found at construction; each MAPI call answers mapiAnswer and each mail link answers
// mailtoStarts, and a transport left out stands for a mail program without it.
class TRecordingMailProgram {
 public:
  TRecordingMailProgram(int mapiAnswer, bool mailtoStarts, bool withMapi = true, bool withMailto = true)
      : FSystem(GetMailProgram()) {
    TMailProgram program;
    if (withMapi) {
      program.Mapi = [this, mapiAnswer](const std::u16string& recipients, const std::u16string& subject,
                                        const std::u16string& body, bool hidden, HWND parent,
                                        const std::vector<std::u16string>& sendAs,
                                        const std::vector<std::u16string>& files) {
        // Contents starts empty and ThreadId is taken on whichever thread runs the send.
        TMapiCall call{recipients, subject, body, hidden, parent, sendAs, files, {}, GetCurrentThreadId()};
        // Read now, because a successful send may delete the copy afterwards.
        for (const std::u16string& file : files) call.Contents.push_back(FileBytes(file));
        // The lock keeps a send on a background thread from racing the vectors.
        std::lock_guard lock(FLock);
        Mapi.push_back(std::move(call));
        return mapiAnswer;
      };
    }
    if (withMailto) {
      program.Mailto = [this, mailtoStarts](const std::u16string& recipients, const std::u16string& subject,
                                            const std::u16string& body) {
        std::lock_guard lock(FLock);
        Mailto.push_back({recipients, subject, body});
        return mailtoStarts;
      };
    }
    SetMailProgram(program);
  }
  ~TRecordingMailProgram() { SetMailProgram(FSystem); }

  std::vector<TMapiCall> Mapi;
  std::vector<TMailtoCall> Mailto;

 private:
  TMailProgram FSystem;
  std::mutex FLock;
};

class SendReportTest : public testing::Test {
 protected:
  SendReportTest() {
    // An upload that cannot connect looks for a proxy no further than this machine.
    SetHttpProxyDiscovery(false);
    // Reload here and in the destructor, so values a test sets on the settings are not left
    // behind.
    FSettings->Reload();
    // Every send in these tests uses the file inside the test's temporary folder as the bug-report
    // file.
    FSettings->SetBugReportFile(Text(FBugReportFile));
    FSettings->SetMailAddr(u"Bug Desk <bugs@example.org>");
    // The file holds an earlier report already.
    WriteBytes(FBugReportFile, FEarlier);
  }
  ~SendReportTest() override {
    FSettings->Reload();
    // Removes the folder where sends put the report copies and screenshots.
    DeleteReportTempFolder();
  }

  int Send(bool hidden = true, std::shared_ptr<IWzBitmap> screenshot = nullptr) {
    // The second-to-last false keeps the send on this thread; only hiding and the screenshot vary
    // between callers.
    return SendReport(kReport, std::move(screenshot), nullptr, nullptr, false, FSettings, false, hidden);
  }

  std::shared_ptr<TISWSettings> FSettings = MainModuleSettings(0);
  e2e::TTempFolder FTemp;
  // FTemp is declared before this member, so its folder already exists when the path is built.
  fs::path FBugReportFile = FTemp.Path() / L"bugreport.txt";
  // One earlier report as a single save leaves it, so a copy can be checked for this report added
  // after it.
  std::string FEarlier = ReportFileAfterSave("", CrashReport(u"$44444444, $55555555, $66666666"), {});
};

TEST_F(SendReportTest, TheMailProgramGetsACopyOfTheReportFileWithTheReportAndTheScreenshot) {
  TRecordingMailProgram mail(srSent, false);
  const auto screenshot = TIWzBitmap::Create(40, 30);
  ASSERT_TRUE(screenshot);
  // With the MAPI recorder answering srSent, the mail link is never tried.
  EXPECT_EQ(Send(true, screenshot), srSent);
  ASSERT_EQ(mail.Mapi.size(), 1u);
  EXPECT_TRUE(mail.Mailto.empty());
  const TMapiCall& call = mail.Mapi[0];
  EXPECT_EQ(call.Recipients, u"Bug Desk <bugs@example.org>");
  EXPECT_EQ(call.Subject, u"bug report");
  EXPECT_EQ(call.Body, u"please find the bug report attached");
  EXPECT_TRUE(call.Hidden);
  EXPECT_EQ(call.SendAs,
            (std::vector<std::u16string>{FSettings->GetBugReportSendAs(), FSettings->GetScreenShotSendAs()}));
  ASSERT_EQ(call.Files.size(), 2u);
  // The copy lies in the report's temporary folder and holds the file with this report.
  EXPECT_NE(fs::path(std::wstring(call.Files[0].begin(), call.Files[0].end())).parent_path(), FTemp.Path());
  // The copy holds the earlier report plus this one, as a save would leave the file, though the
  // bug-report file itself is not expected to hold it.
  EXPECT_EQ(call.Contents[0], ReportFileAfterSave(FEarlier, kReport, ReportFileRulesOf(*FSettings)));
  // The screenshot is attached as a 256-colour PNG.
  EXPECT_EQ(call.Contents[1], screenshot->AsPngStr(TPngFormat::pf256Colors));
  // Sent: the bug-report file whose copy went out goes. (The screenshot stays in the
  // temporary folder: the mail program may still read it.)
  EXPECT_FALSE(fs::exists(FBugReportFile));
}

TEST_F(SendReportTest, TheBugReportFileStaysUnlessTheSendSucceededWithItsCopy) {
  struct TCase {
    const char* Name;
    int Mapi;
    bool MailtoStarts;
    bool DeleteBugReportFile;
    int Result;
    bool FileKept;
  };
  // Each row gives the MAPI answer, whether the mail link starts, the delete setting, and the
  // expected result and file state.
  const TCase cases[] = {
      {"sent by the mail program", srSent, false, true, srSent, false},
      {"sent, but the setting keeps it", srSent, false, false, srSent, true},
      {"cancelled in the mail program", srCancelled, true, true, srCancelled, true},
      {"only the mail link went, without the file", srNotSent, true, true, srSent, true},
      {"nothing went", srNotSent, false, true, srNotSent, true},
  };
  for (const TCase& c : cases) {
    // Each case starts from the earlier report again, since a successful case deletes the file.
    WriteBytes(FBugReportFile, FEarlier);
    FSettings->SetDeleteBugReportFile(c.DeleteBugReportFile);
    TRecordingMailProgram mail(c.Mapi, c.MailtoStarts);
    // Given 5000 only where a failure message is expected and 0 otherwise.
    TMessageBoxWatch failure(L"Sorry, sending the bug report didn't work.", c.Result == srNotSent ? 5000 : 0);
    // A mail link that starts after MAPI said not sent still gives srSent, yet the file stays
    // because no transport carried it.
    EXPECT_EQ(Send(false), c.Result) << c.Name;
    EXPECT_EQ(fs::exists(FBugReportFile), c.FileKept) << c.Name;
    EXPECT_EQ(failure.Seen(), c.Result == srNotSent) << c.Name;
    // A cancel stops the send: no mail link.
    if (c.Mapi == srCancelled) {
      EXPECT_TRUE(mail.Mailto.empty()) << c.Name;
    }
  }
}

TEST_F(SendReportTest, OnlyAMailTheMailProgramTookMarksTheExceptionsReportSent) {
  // A mail link only fills the user's compose window: the report is not delivered, and the
  // automatic save for unsent reports must still keep it.
  struct TCase {
    const char* Name;
    int Mapi;
    bool MailtoStarts;
    int Result;
    bool MarkedSent;
  };
  const TCase cases[] = {
      {"sent by the mail program", srSent, false, srSent, true},
      {"only the mail link went", srNotSent, true, srSent, false},
      {"cancelled in the mail program", srCancelled, true, srCancelled, false},
  };
  for (const TCase& c : cases) {
    TExceptionFacts facts;
    facts.CrashedThreadId = GetCurrentThreadId();
    // The exception object takes the place of the settings in SendReport, so its own bug-report
    // file and address are set on it.
    const auto exception = CreateSWException(facts, MainModuleSettings(0));
    exception->SetBugReportFile(Text(FBugReportFile));
    exception->SetMailAddr(u"bugs@example.org");
    TRecordingMailProgram mail(c.Mapi, c.MailtoStarts);
    EXPECT_EQ(SendReport(kReport, nullptr, nullptr, nullptr, false, exception, false, false), c.Result) << c.Name;
    // Marked sent only when MAPI delivered; a started mail link and a cancel both leave it
    // unmarked.
    EXPECT_EQ(exception->GetMailWasSent(), c.MarkedSent) << c.Name;
    // The mail link is used only when MAPI answered not sent and the link starts.
    EXPECT_EQ(mail.Mailto.size(), c.MailtoStarts && c.Mapi == srNotSent ? 1u : 0u) << c.Name;
  }
}

TEST_F(SendReportTest, TheMailLinkCarriesTheWholeReportWhenAttachmentsWerePrepared) {
  TRecordingMailProgram mail(srNotSent, true);
  EXPECT_EQ(Send(false), srSent);
  ASSERT_EQ(mail.Mailto.size(), 1u);
  EXPECT_EQ(mail.Mailto[0].Recipients, u"Bug Desk <bugs@example.org>");
  EXPECT_EQ(mail.Mailto[0].Subject, u"bug report");
  // After MAPI fails with attachments prepared, the link's body is the whole report instead of the
  // configured body.
  EXPECT_EQ(mail.Mailto[0].Body, kReport);
}

TEST_F(SendReportTest, WithOnlyTheMailLinkNothingIsAttachedAndTheBodyStays) {
  // With MAPI turned off the recorder's MAPI transport is never called, even though it would
  // answer srSent.
  FSettings->SetMailViaMapi(false);
  FSettings->SetMailBody(u"class %exceptClass%");
  TRecordingMailProgram mail(srSent, true);
  EXPECT_EQ(Send(false), srSent);
  EXPECT_TRUE(mail.Mapi.empty());
  ASSERT_EQ(mail.Mailto.size(), 1u);
  // The placeholder in the body is filled from the report, giving "class EAccessViolation" here.
  EXPECT_EQ(mail.Mailto[0].Body, u"class EAccessViolation");
  // The file was not attached, so it stays.
  EXPECT_TRUE(fs::exists(FBugReportFile));
}

TEST_F(SendReportTest, HiddenSendsShowNoMailLinkAndNoFailureMessage) {
  TRecordingMailProgram mail(srNotSent, true);
  TMessageBoxWatch failure(L"Sorry, sending the bug report didn't work.", 1500);
  // A hidden send that MAPI refuses tries no mail link and gives srNotSent, with no failure box
  // within 1500 ms.
  EXPECT_EQ(Send(true), srNotSent);
  EXPECT_TRUE(mail.Mailto.empty());
  EXPECT_FALSE(failure.Seen());
}

TEST_F(SendReportTest, AFailedUploadAndATransportThisProgramLacksArePassedOver) {
  // Nothing listens on port 9 of this machine.
  FSettings->SetUploadToCustomScript(true);
  FSettings->SetHttpServer("http://127.0.0.1:9/upload");
  FSettings->SetMailAsSmtpClient(true);
  FSettings->SetSmtpServer("127.0.0.1");
  {
    TRecordingMailProgram mail(srSent, false);
    EXPECT_EQ(Send(), srSent);
    EXPECT_EQ(mail.Mapi.size(), 1u);
  }
  // No mail program either: nothing pretends to have sent it.
  WriteBytes(FBugReportFile, FEarlier);
  // Both transports left out: no transport at all.
  TRecordingMailProgram none(srSent, true, false, false);
  EXPECT_EQ(Send(), srNotSent);
  // Nothing was sent, so the file stays.
  EXPECT_TRUE(fs::exists(FBugReportFile));
}

TEST_F(SendReportTest, FilesOfOneZipNameGoAsOneArchiveAndMissingFilesAreLeftOut) {
  const fs::path logA = FTemp.Path() / L"a.log";
  const fs::path logB = FTemp.Path() / L"b.log";
  WriteBytes(logA, "first log");
  WriteBytes(logB, "second log");
  // With the report file not attached, the zip is the only attachment.
  FSettings->SetAttachBugReport(false);
  const auto extra = FSettings->GetAdditionalAttachments();
  extra->Add(Text(logA), u"a.txt", u"logs.zip", u"");
  extra->Add(Text(FTemp.Path() / L"missing.log"), u"m.txt", u"", u"");
  // "logs.zip" and "LOGS.zip" fall into one group, sent under the first name seen.
  extra->Add(Text(logB), u"b.txt", u"LOGS.zip", u"");
  TRecordingMailProgram mail(srSent, false);
  EXPECT_EQ(Send(), srSent);
  ASSERT_EQ(mail.Mapi.size(), 1u);
  EXPECT_EQ(mail.Mapi[0].SendAs, std::vector<std::u16string>{u"logs.zip"});
  const std::string& zip = mail.Mapi[0].Contents.at(0);
  // The archive starts with the zip local-file-header signature.
  EXPECT_EQ(zip.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_NE(zip.find("a.txt"), std::string::npos);
  EXPECT_NE(zip.find("b.txt"), std::string::npos);
  // The missing file's entry is absent, and the send still succeeds.
  EXPECT_EQ(zip.find("m.txt"), std::string::npos);
}

TEST_F(SendReportTest, ABackgroundSendRunsOnAThreadWhoseHandleTheCallerGets) {
  TRecordingMailProgram mail(srSent, false);
  HANDLE thread = nullptr;
  // The second-to-last true runs the send on a new thread whose handle the call stores in thread;
  // the caller must wait on it and close it.
  EXPECT_EQ(SendReport(kReport, nullptr, nullptr, &thread, false, FSettings, true, true), srSent);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
  CloseHandle(thread);
  ASSERT_EQ(mail.Mapi.size(), 1u);
  EXPECT_NE(mail.Mapi[0].ThreadId, GetCurrentThreadId());
  // That send ran off the test's thread with no parent window.
  EXPECT_EQ(mail.Mapi[0].Parent, nullptr);
  // An empty report starts nothing and clears the handle.
  thread = reinterpret_cast<HANDLE>(1);
  EXPECT_EQ(SendReport(u"", nullptr, nullptr, &thread, false, FSettings, true, true), srNotSent);
  EXPECT_EQ(thread, nullptr);
}

}  // namespace
}  // namespace palvetta
