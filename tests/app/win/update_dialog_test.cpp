// The update dialog, the About box and the main window's start-up check, against the
// server inside the test program.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "app/win/about_box.h"
#include "app/win/main_window.h"
#include "app/win/update_dialog.h"
#include "base/byte_size.h"
#include "base/file_io.h"
#include "base/win/wide.h"
#include "gui/win/controls/icon_control.h"
#include "gui/win/controls/progress_control.h"
#include "local_http_server.h"
#include "support/png_file.h"
#include "support/ui_test_support.h"
#include "support/zip_builder.h"
#include "update_test_support.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;

// The server path the package is served from, for both ServePackage and the failure cases.
constexpr char kPackagePath[] = "/files/Palvetta_Setup_v2.8.zip";

// Runs the action inside the dialog's loop once the condition holds; cancels the dialog
// and fails when it does not within ten seconds.
void WhenTrue(TDialog& dialog, std::function<bool()> condition, std::function<void()> action,
              int triesLeft = 1000) {
  // Each try is a new posted turn, so the dialog's loop keeps handling messages between checks.
  // 1000 tries with a 10 ms sleep each come to about ten seconds before the dialog is cancelled.
  dialog.Post([&dialog, condition = std::move(condition), action = std::move(action), triesLeft]() mutable {
    if (condition()) {
      action();
    } else if (triesLeft == 0) {
      ADD_FAILURE() << "the dialog never reached the state waited for";
      // Cancelling after the failure lets Execute return, so the test ends instead of hanging.
      dialog.Cancel();
    } else {
      Sleep(10);
      WhenTrue(dialog, std::move(condition), std::move(action), triesLeft - 1);
    }
  });
}

// A snapshot of what the user sees. Update and Later are the btnOK and btnCancel controls.
struct TUpdateState {
  std::string Status;
  // Empty when LabelColor has no colour to report for the status label.
  std::optional<COLORREF> StatusColor;
  bool StatusVisible;
  bool ProgressVisible;
  bool UpdateVisible;
  bool LaterVisible;
};

TUpdateState StateOf(TDialog& d) {
  return {d.Text("lblStatus"), d.LabelColor("lblStatus"), d.IsVisible("lblStatus"),
          d.IsVisible("pbProgress"), d.IsVisible("btnOK"), d.IsVisible("btnCancel")};
}

class UpdateDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(InitTestControls()); }

  TUpdateDialogOptions Options() {
    TUpdateDialogOptions options;
    // Points the update configuration at the local test server.
    options.Config = LocalConfig(Server.BaseURL());
    options.TempFolder = Temp.Text();
    // Counts each request to save and returns whatever answer the test has set.
    options.ConfirmSaving = [this] {
      ++Confirmations;
      return ConfirmAnswer;
    };
    options.Launch = [this](const std::string& path, std::string_view parameters) {
      Launched.push_back(path + "|" + std::string(parameters));
      return ShellStartInstaller(path, parameters);
    };
    options.EndProgram = [this] { ++Ended; };
    return options;
  }

  void ServePackage(std::vector<TZipBuilderEntry> entries, int pieces = 1, int pauseMs = 0) {
    // Serves the zipped entries with status 200. The body is sent in the given number of pieces
    // with a pause after each, so the progress shows in between.
    Server.Serve(kPackagePath, {200, BuildZipArchive(entries), true, pieces, pauseMs});
  }
  // A stored entry that makes the package large enough to arrive in many pieces.
  static TZipBuilderEntry Padding() { return {"padding.bin", std::string(600000, 'p'), false}; }
  static TZipBuilderEntry Installer(const std::string& signedFile, const std::string& folder = "") {
    // Reads one of the prepared test installers, named by its signing case, and stores it as the
    // v2.8 setup, inside the folder prefix if one is given.
    return {folder + "Palvetta_Setup_v2.8.exe", ReadWhole(PathFromUtf8(TestInstaller(signedFile)))};
  }

  // Shows the dialog, presses "Update Now" and, once the condition holds, records the state
  // and closes it.
  TUpdateState RunUntil(const std::function<bool(TDialog&)>& condition) {
    // Options() is called here, so the dialog gets the callbacks bound to this fixture's counters.
    TfrmChkUpdate dialog(Options());
    TUpdateState state{};
    dialog.Form().OnShown = [&](TDialog& d) {
      // Update Now is pressed one turn after the dialog shows, and polling starts on the turn
      // after that.
      d.Post([&d] { d.PressOK(); });
      WhenTrue(d, [&] { return condition(d); }, [&] {
        state = StateOf(d);
        d.Cancel();
      });
    };
    // The result of Execute is not needed. The recorded state is what the tests check.
    dialog.Execute("2.8", Owner.Handle());
    return state;
  }

  TLocalHttpServer Server;
  TScratchFolder Temp{"dialog"};
  TMessageRecorder Messages;
  // Declared after Messages, which it refers to, so message boxes shown while it exists are
  // recorded in Messages instead of being displayed.
  TScopedMessageBoxSeam MessageSeam{Messages};
  TOwnerWindow Owner;
  int Confirmations = 0;
  // Default true, so the save confirmation lets the update go ahead unless a test turns it off.
  bool ConfirmAnswer = true;
  std::vector<std::string> Launched;
  int Ended = 0;
};

TEST_F(UpdateDialogTest, OffersTheVersion) {
  TfrmChkUpdate dialog(Options());
  bool checked = false;
  dialog.Form().OnShown = [&](TDialog& d) {
    checked = true;
    EXPECT_EQ(WindowText(d.Handle()), "Software Update Available");
    EXPECT_EQ(d.Text("lblTitle"), "Palvetta");
    EXPECT_EQ(d.Text("lblMessage"), "A new update (v2.8) is available. Would you like to install it now?");
    EXPECT_EQ(WindowText(d.Control("btnOK")), "Update Now");
    EXPECT_EQ(WindowText(d.Control("btnCancel")), "Later");
    const TUpdateState state = StateOf(d);
    EXPECT_FALSE(state.StatusVisible);
    EXPECT_FALSE(state.ProgressVisible);
    EXPECT_TRUE(state.UpdateVisible && state.LaterVisible);
    d.Post([&d] { d.Cancel(); });
  };
  dialog.Execute("2.8", Owner.Handle());
  EXPECT_TRUE(checked);
  // Opening the dialog alone sends no request to the server.
  EXPECT_TRUE(Server.Requests().empty()) << "nothing is downloaded before Update Now";
}

TEST_F(UpdateDialogTest, DownloadsChecksAndStartsTheInstallerSilently) {
  const std::string log = PathToUtf8(Temp.Path() / "stand_in_arguments.txt");
  SetEnvironmentVariableW(L"PALVETTA_STAND_IN_LOG", Widen(log).c_str());
  // A readme, the installer inside "setup/" and 600000 bytes of padding, sent in 6 pieces with a
  // 150 ms pause after each, so the download stays visible for a while.
  ServePackage({{"readme.txt", "notes"}, Installer("signed_publisher.exe", "setup/"), Padding()}, 6, 150);
  TfrmChkUpdate dialog(Options());
  std::vector<TUpdateState> seen;
  std::vector<int> positions;
  dialog.Form().OnShown = [&](TDialog& d) {
    d.Post([&d] { d.PressOK(); });
    // The status while the pieces arrive.
    WhenTrue(d, [&] { return d.Text("lblStatus").find('%') != std::string::npos; }, [&] {
      seen.push_back(StateOf(d));
      positions.push_back(d.Progress("pbProgress").Position());
    });
  };
  dialog.Execute("2.8", Owner.Handle());
  EXPECT_EQ(Confirmations, 1);
  EXPECT_EQ(Ended, 1) << "the program ends once the installer runs";
  ASSERT_EQ(Launched.size(), 1u);
  // The installer is launched from the root of the temp folder even though it sat in "setup/"
  // inside the package, with the silent-install parameters.
  EXPECT_EQ(Launched[0], Temp.Text() + "Palvetta_Setup_v2.8.exe|/SILENT /CLOSEAPPLICATIONS /RESTARTAPPLICATIONS");
  EXPECT_FALSE(fs::exists(Temp.Path() / "update_2.8.zip")) << "the package is deleted";
  const auto requests = Server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // Only the request line, up to the first CRLF, is compared.
  EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")), std::string("GET ") + kPackagePath + " HTTP/1.1");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Status.rfind("Downloading update... ", 0), 0u) << seen[0].Status;
  EXPECT_EQ(seen[0].StatusColor, kUpdateStatusGrey);
  EXPECT_TRUE(seen[0].ProgressVisible);
  EXPECT_FALSE(seen[0].UpdateVisible || seen[0].LaterVisible);
  // The progress bar had already moved by the time the percentage showed.
  EXPECT_GT(positions[0], 0);
  // The stand-in writes the command line it got.
  ASSERT_TRUE(PumpFor([&] { return fs::exists(PathFromUtf8(log)) && fs::file_size(PathFromUtf8(log)) > 0; }));
  const std::string raw = ReadWhole(PathFromUtf8(log));
  // The log holds UTF-16 text, so its byte count is halved to get the number of wchar_t values.
  const std::string line = Narrow(std::wstring(reinterpret_cast<const wchar_t*>(raw.data()), raw.size() / 2));
  EXPECT_NE(line.find("Palvetta_Setup_v2.8.exe"), std::string::npos) << line;
  EXPECT_TRUE(line.ends_with(" /SILENT /CLOSEAPPLICATIONS /RESTARTAPPLICATIONS")) << line;
}

TEST_F(UpdateDialogTest, RefusesAnInstallerThatFailsTheSignatureCheck) {
  const struct {
    const char* file;
    const char* reason;
  } cases[] = {
      {"signed_other.exe", "it is not signed by the publisher of Palvetta."},
      {"unsigned.exe", "it is not signed."},
      {"changed_after_signing.exe", "it has been changed since it was signed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Cleared on each pass so the wait below only stops on this case's message box.
    Messages.Shown.clear();
    ServePackage({Installer(c.file)});
    // The run stops once the signature failure box has been shown.
    const TUpdateState state = RunUntil([&](TDialog&) { return !Messages.Shown.empty(); });
    EXPECT_EQ(state.Status, "The update was not run: it failed the signature check.");
    EXPECT_EQ(state.StatusColor, kUpdateStatusRed);
    EXPECT_FALSE(state.ProgressVisible);
    EXPECT_FALSE(state.UpdateVisible);
    EXPECT_TRUE(state.LaterVisible);
    ASSERT_EQ(Messages.Shown.size(), 1u);
    // The message names the reason and the host the package came from, here the local server's
    // address.
    EXPECT_EQ(Messages.Shown[0].Text, SignatureFailureMessage(c.reason, "127.0.0.1"));
    EXPECT_EQ(Messages.Shown[0].Flags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    // The refused installer does not stay in the temp folder.
    EXPECT_FALSE(fs::exists(Temp.Path() / "Palvetta_Setup_v2.8.exe")) << "the installer is deleted";
    EXPECT_TRUE(Launched.empty());
    EXPECT_EQ(Ended, 0);
  }
}

TEST_F(UpdateDialogTest, FailuresOfTheDownloadAndThePackage) {
  const struct {
    const char* what;
    THttpScript script;
    const char* status;
  } cases[] = {
      {"not found", {404, "gone"}, "Failed to download the update. Please try again later."},
      {"no installer", {200, BuildZipArchive({{"Palvetta_Setup_v2.7.exe", "MZ"}})},
       "Failed to extract the installer from the download."},
      {"damaged package", {200, BuildZipArchive({Installer("signed_publisher.exe")}).substr(0, 500)},
       "Failed to extract the installer from the download."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Server.Serve(kPackagePath, c.script);
    // A red status is the sign that the attempt has ended.
    const TUpdateState state = RunUntil([](TDialog& d) { return d.LabelColor("lblStatus") == kUpdateStatusRed; });
    EXPECT_EQ(state.Status, c.status);
    EXPECT_FALSE(state.ProgressVisible);
    // Unlike a signature failure, these cases bring back Update Now, so the user can try again.
    EXPECT_TRUE(state.UpdateVisible && state.LaterVisible) << "both buttons come back";
    EXPECT_TRUE(Launched.empty());
  }
}

TEST_F(UpdateDialogTest, CancelledSavingStartsNothing) {
  // The user refuses the save prompt, so nothing may be fetched.
  ConfirmAnswer = false;
  ServePackage({Installer("signed_publisher.exe")});
  TfrmChkUpdate dialog(Options());
  TUpdateState state{};
  dialog.Form().OnShown = [&](TDialog& d) {
    d.Post([&d] { d.PressOK(); });
    d.Post([&] {
      state = StateOf(d);
      // No download was started.
      EXPECT_EQ(dialog.Download(), nullptr);
      d.Cancel();
    });
  };
  dialog.Execute("2.8", Owner.Handle());
  EXPECT_EQ(Confirmations, 1);
  EXPECT_TRUE(state.UpdateVisible && state.LaterVisible) << "Later comes back";
  EXPECT_FALSE(state.StatusVisible);
  // Waits 300 ms so that a request sent late would still show up in the check below.
  PumpFor([] { return false; }, 300);
  EXPECT_TRUE(Server.Requests().empty());
  EXPECT_TRUE(Launched.empty());
}

TEST_F(UpdateDialogTest, ClosingDuringTheDownloadAbandonsIt) {
  // 20 pieces with 200 ms pauses keep the download going for a few seconds, long enough to close
  // the dialog in the middle of it.
  ServePackage({Installer("signed_publisher.exe"), Padding()}, 20, 200);
  // RunUntil cancels the dialog as soon as a percentage appears.
  RunUntil([](TDialog& d) { return d.Text("lblStatus").find('%') != std::string::npos; });
  EXPECT_TRUE(PumpFor([&] {
    // Both the partial file and a finished package must be gone.
    return !fs::exists(Temp.Path() / "update_2.8.zip.part") && !fs::exists(Temp.Path() / "update_2.8.zip");
  })) << "the partial download is deleted";
  EXPECT_TRUE(Launched.empty());
}

// ---- The About box ----

class AboutBoxTest : public UpdateDialogTest {
 protected:
  TAboutBoxOptions AboutOptions() {
    TAboutBoxOptions options;
    options.ProgramVersion = "2.7.0";
    // Points at the derived fixture's own store.
    options.Store = &Store;
    options.Update = Options();
    // Fixed facts, so the box shows the same values on every machine. Tests that need other values
    // replace this.
    options.Facts = [] { return TSystemFacts{"Windows 10 Pro", 10, 22000, 1536LL * 1024 * 1024}; };
    return options;
  }
  TMemorySettingsStore Store;
};

// Whether the control's text fits its width in the control's font, so none of it is
// wrapped or cut off.
bool ShowsWholeText(HWND control) {
  const std::wstring text = Widen(WindowText(control));
  const HDC dc = GetDC(control);
  // The control's own font is selected for the measurement, then the previous object is put back
  // before the DC is released.
  const HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE extent = {};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(control, dc);
  RECT client = {};
  GetClientRect(control, &client);
  // The text fits when its measured width is no wider than the client area, which starts at 0.
  return extent.cx <= client.right;
}

TEST_F(AboutBoxTest, ShowsTheVersionAndFacts) {
  TShellRecorder shell;
  TScopedShellSeam shellSeam(shell);
  const struct {
    const char* reported;
    unsigned build;
    const char* windows;
  } builds[] = {{"Windows 10 Pro", 22000, "Windows 11 Pro"},
                {"Windows 10 Pro", 19045, "Windows 10 Pro"},
                {"Microsoft Windows 7", 7601, "Microsoft Windows 7"},
                {"Windows Server 2022 Datacenter Evaluation", 20348, "Windows Server 2022 Datacenter Evaluation"}};
  for (const auto& b : builds) {
    TAboutBoxOptions options = AboutOptions();
    // Major version 6 for build 7601, 10 for the rest.
    options.Facts = [&b] { return TSystemFacts{b.reported, b.build == 7601 ? 6u : 10u, b.build, 1536LL * 1024 * 1024}; };
    TfmAbt about(options);
    bool checked = false;
    about.Form().OnShown = [&](TDialog& d) {
      checked = true;
      EXPECT_EQ(WindowText(d.Handle()), "About Palvetta");
      EXPECT_EQ(d.Text("lblProduct"), "Palvetta");
      // Program version 2.7.0 is shown as "Version 2.7".
      EXPECT_EQ(d.Text("lblVersion"), "Version 2.7");
      EXPECT_EQ(d.Text("lblWindows"), "Windows version:");
      EXPECT_EQ(d.Text("lblMemory"), "Memory available to Windows:");
      EXPECT_EQ(d.Text("valWindows"), b.windows);
      EXPECT_EQ(d.Text("valMemory"), FormatByteSize(1536LL * 1024 * 1024));
      for (const char* label : {"lblVersion", "valWindows", "valMemory"}) {
        EXPECT_TRUE(ShowsWholeText(d.Control(label))) << label << " of " << b.windows;
      }
      EXPECT_NE(d.IconOf("imgIcon").Icon(), nullptr) << "the program's icon";
      // Clicks the history button on each pass, which adds one shell call per build.
      d.Post([&d] { SendMessageW(d.Control("btnHistory"), BM_CLICK, 0, 0); });
      d.Post([&d] { d.Cancel(); });
    };
    about.Execute(Owner.Handle());
    EXPECT_TRUE(checked);
  }
  // One shell call for each of the four builds. The first opens the releases page on the update
  // server.
  ASSERT_EQ(shell.Calls.size(), 4u);
  EXPECT_EQ(shell.Calls[0].Target, Server.BaseURL() + "/releases.php");
}

// Each fact stands beside its own label, as far from the label's text as the other fact
// from its label's.
TEST_F(AboutBoxTest, EachFactStandsBesideItsLabel) {
  TfmAbt about(AboutOptions());
  std::vector<int> gaps;
  about.Form().OnShown = [&](TDialog& d) {
    for (const auto& [label, value] : {std::pair{"lblWindows", "valWindows"}, std::pair{"lblMemory", "valMemory"}}) {
      const HWND labelControl = d.Control(label);
      // A label draws its text from its left edge.
      const int textRight = RectInParent(labelControl).Left + TextWidth(labelControl, Widen(d.Text(label)));
      gaps.push_back(RectInParent(d.Control(value)).Left - textRight);
    }
    UpdateWindow(d.Handle());
    // Saves a picture of the box to the screenshot folder.
    WritePngFile(ScreenshotFolder() / "about_box.png", CaptureClient(d.Handle()));
    d.Post([&d] { d.Cancel(); });
  };
  about.Execute(Owner.Handle());
  ASSERT_EQ(gaps.size(), 2u);
  EXPECT_GT(gaps[1], 0);
  EXPECT_EQ(gaps[0], gaps[1]) << "the Windows version's gap, then the memory's";
}

// Enter closes the box: OK is its default button and has the focus when it shows, also
// in a box opened after one that checked for updates and was left with Esc.
TEST_F(AboutBoxTest, EnterClosesTheBox) {
  TShellRecorder shell;
  TScopedShellSeam shellSeam(shell);
  // The server answers with the running version, so a check ends in a message box and no update is
  // offered.
  Server.Serve("/updchk/updchk.php", {200, "2.7"});
  const auto pressEnter = [](TDialog&) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1); };
  const auto checkAndEscape = [](TDialog& d) {
    SendMessageW(d.Control("btnCheck"), BM_CLICK, 0, 0);
    // The check's message box has been recorded by then. Escape then goes to whichever control
    // holds the focus.
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
  };
  const struct {
    const char* what;
    std::function<void(TDialog&)> keys;
  } steps[] = {{"Enter", pressEnter}, {"a check, then Esc", checkAndEscape}, {"Enter again", pressEnter}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    TfmAbt about(AboutOptions());
    HWND focused = nullptr;
    bool leftOpen = false;
    about.Form().OnShown = [&](TDialog& d) {
      focused = GetFocus();
      d.Post([&d, &step, &leftOpen] {
        step.keys(d);
        d.Post([&d, &leftOpen] {
          // Only reached if the keys left the box open, so this being false means they closed it.
          leftOpen = true;
          d.Cancel();
        });
      });
    };
    about.Execute(Owner.Handle());
    EXPECT_EQ(focused, about.Form().Control("btnOK"));
    EXPECT_FALSE(leftOpen);
  }
  // Enter closed the box through OK rather than setting off the history button.
  EXPECT_TRUE(shell.Calls.empty()) << "Enter opened the version history";
  // Only the middle step's check shows a box.
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "You are running the latest version (2.7.0).");
}

TEST(SystemFactsTest, TheRunningSystemReportsItsNameVersionAndMemory) {
  const TSystemFacts facts = ReadSystemFacts();
  EXPECT_FALSE(facts.ProductName.empty());
  // Any Windows version from 5 up is accepted.
  EXPECT_GE(facts.MajorVersion, 5u);
  EXPECT_GT(facts.BuildNumber, 0u);
  EXPECT_GT(facts.FreePhysicalMemory, 0);
}

TEST_F(AboutBoxTest, ChecksForUpdatesOnRequest) {
  const struct {
    THttpScript answer;
    const char* dialogMessage;  // nullptr: no update dialog
    const char* box;            // nullptr: no message box
  } cases[] = {
      {{200, "2.8\r\n"}, "A new update (v2.8) is available. Would you like to install it now?", nullptr},
      {{200, "2.7.0.3"}, "A new update (v2.7.0.3) is available. Would you like to install it now?", nullptr},
      {{200, "2.7"}, nullptr, "You are running the latest version (2.7.0)."},
      {{404, "2.8"}, nullptr, "Unable to check for updates. Please check your internet connection and try again."},
      {{200, "ERROR no key"}, nullptr, "Unable to check for updates. Please check your internet connection and try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer.Body);
    Messages.Shown.clear();
    Server.Serve("/updchk/updchk.php", c.answer);
    TfmAbt about(AboutOptions());
    std::string offered;
    about.OnUpdateDialogShown = [&](TfrmChkUpdate& update) {
      offered = update.Form().Text("lblMessage");
      // The offered update dialog is cancelled at once, so the About box gets control back.
      update.Form().Post([&update] { update.Form().Cancel(); });
    };
    about.Form().OnShown = [&](TDialog& d) {
      d.Post([&d] { SendMessageW(d.Control("btnCheck"), BM_CLICK, 0, 0); });
      d.Post([&d] {
        // The check button is enabled again by the time the next turn runs.
        EXPECT_TRUE(IsWindowEnabled(d.Control("btnCheck")));
        d.Cancel();
      });
    };
    about.Execute(Owner.Handle());
    EXPECT_EQ(offered, c.dialogMessage ? c.dialogMessage : "");
    if (c.box) {
      ASSERT_EQ(Messages.Shown.size(), 1u);
      EXPECT_EQ(Messages.Shown[0].Text, c.box);
    } else {
      EXPECT_TRUE(Messages.Shown.empty());
    }
  }
  const auto requests = Server.Requests();
  ASSERT_FALSE(requests.empty());
  // Each check carries the program version 2.7.0 from AboutOptions.
  EXPECT_NE(requests[0].find("?APPKEY=5817&v=2.7.0&id="), std::string::npos) << requests[0];
}

// ---- The main window's start-up check ----

class StartupCheckTest : public UpdateDialogTest {
 protected:
  TfrmMain& Start() {
    // Config lives in the fixture, so the pointer the window gets to it stays valid for the
    // window's lifetime.
    Config = LocalConfig(Server.BaseURL());
    TMainWindowOptions options;
    options.Settings = &Store;
    options.AppDataFolder = [folder = PathToUtf8(Temp.Path() / "AppData")] { return folder; };
    options.QuitWhenClosed = false;
    options.Updates = &Config;
    options.ProgramVersion = "2.7.0";
    // Records the path without starting anything, and reports success.
    options.LaunchInstaller = [this](const std::string& path, std::string_view) {
      Launched.push_back(path);
      return true;
    };
    options.EndProgram = [this] { ++Ended; };
    Window = std::make_unique<TfrmMain>(options);
    // Forwards to OnUpdate, so each test decides what to do with an offered update.
    Window->OnUpdateDialogShown = [this](TfrmChkUpdate& update) { OnUpdate(update); };
    Window->Show(SW_SHOWNORMAL);
    return *Window;
  }
  // Destroys the window before the fixture members it points to.
  void TearDown() override { Window.reset(); }

  std::function<void(TfrmChkUpdate&)> OnUpdate;
  TUpdateConfig Config;
  TMemorySettingsStore Store;
  std::unique_ptr<TfrmMain> Window;
};

TEST_F(StartupCheckTest, ComparesTheThreePartVersionAsTheAboutBoxDoes) {
  const struct {
    const char* latest;
    bool offered;
  } cases[] = {{"2.8", true}, {"2.7.0.3", true}, {"2.7", false}, {"2.7.0.0", false}, {"2.6.9", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latest);
    Server.Serve("/updchk/updchk.php", {200, c.latest});
    // Requests from earlier passes are counted, so the wait below looks for this pass's own check.
    const std::size_t before = Server.Requests().size();
    std::string offered;
    OnUpdate = [&](TfrmChkUpdate& update) {
      offered = update.Form().Text("lblMessage");
      update.Form().Post([&update] { update.Form().Cancel(); });
    };
    TfrmMain& window = Start();
    // The check starts a few seconds after the window shows and is forgotten once it reported.
    ASSERT_TRUE(PumpUntil(window, [&] { return Server.Requests().size() > before && !window.StartupUpdateThread(); }));
    // Leaves 200 ms for the offered dialog to show and record its message.
    PumpFor([] { return false; }, 200);
    EXPECT_EQ(!offered.empty(), c.offered) << offered;
    const std::string request = Server.Requests().back();
    EXPECT_NE(request.find("?APPKEY=5817&v=2.7.0&id="), std::string::npos) << request;
    // Each pass starts from a fresh main window.
    Window.reset();
  }
}

TEST_F(StartupCheckTest, UpdateNowFirstAsksToSaveTheModifiedProject) {
  Server.Serve("/updchk/updchk.php", {200, "2.8"});
  ServePackage({Installer("signed_publisher.exe")});
  TUpdateState state{};
  bool asked = false;
  OnUpdate = [&](TfrmChkUpdate& update) {
    TDialog& d = update.Form();
    d.Post([&d] { d.PressOK(); });
    d.Post([&] {
      state = StateOf(d);
      asked = !Messages.Shown.empty();
      d.Cancel();
    });
  };
  TfrmMain& window = Start();
  // Waits until the window is active and its palette has been filled.
  ASSERT_TRUE(PumpUntil(window, [&] { return window.Activated() && !window.Palette().Texts().empty(); }));
  // Adding a node marks the project as modified, which is what makes Update Now ask to save.
  window.AddFromPalette(*window.Palette().NodeOf(window.Palette().FindByText("Comment (REM)")), -1);
  ASSERT_TRUE(window.Modified());
  // The save prompt is answered with Cancel, which stops the update.
  Messages.Answers.push_back(IDCANCEL);
  ASSERT_TRUE(PumpUntil(window, [&] { return asked; }));
  ASSERT_EQ(Messages.Shown.size(), 1u);
  EXPECT_EQ(Messages.Shown[0].Text, "Save current project?");
  EXPECT_TRUE(state.UpdateVisible && state.LaterVisible) << "Later comes back";
  EXPECT_FALSE(state.StatusVisible);
  PumpFor([] { return false; }, 300);
  // The single request is the start-up check. No package was fetched.
  EXPECT_EQ(Server.Requests().size(), 1u) << "only the check: nothing was downloaded";
  EXPECT_TRUE(Launched.empty());
  EXPECT_EQ(Ended, 0);
  EXPECT_TRUE(window.Modified()) << "the user's changes are still there";
}

}  // namespace
}  // namespace palvetta
