// Sends through the system's mapi32.dll to a recording provider registered as the default
// mail client for this program's run (Wine's own provider answers success without sending
// anything). A library named mapi32.dll lies beside this program.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "crash/delivery/win/mapi_mail.h"
#include "support/temp_folder.h"

namespace palvetta {
namespace {

namespace fs = std::filesystem;

// The default value of this key names the default mail client, and each client's subkey gives its
// provider library as DLLPath.
const wchar_t kMailClients[] = L"Software\\Clients\\Mail";
const wchar_t kRecorderClient[] = L"Palvetta Recording Mail";

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::u16string U16(const std::wstring& text) { return {text.begin(), text.end()}; }

// What the recording provider wrote down: each line is a key and its tab-separated values.
struct TRecordedMail {
  std::map<std::string, std::string> Values;
  std::vector<std::vector<std::string>> Recipients, Attachments;

  // Reverses the provider's escaping: a backslash before r, n or t becomes CR, LF or tab, before
  // any other character it yields that character, and a trailing lone backslash is kept. For
  // example, a, backslash, n, b comes back as a, newline, b.
  static std::string Unescaped(const std::string& text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\\' || i + 1 == text.size()) {
        plain += text[i];
        continue;
      }
      const char c = text[++i];
      plain += c == 'r' ? '\r' : c == 'n' ? '\n' : c == 't' ? '\t' : c;
    }
    return plain;
  }

  // Recipient and attachment lines may repeat, so they are kept in order as lists; any other key
  // keeps only its first value, and a later line with the same key overwrites it. A missing record
  // file reads as no lines.
  static TRecordedMail Read(const fs::path& file) {
    TRecordedMail mail;
    std::istringstream lines(ReadBytes(file));
    for (std::string line; std::getline(lines, line);) {
      std::vector<std::string> fields;
      std::istringstream parts(line);
      for (std::string field; std::getline(parts, field, '\t');) fields.push_back(Unescaped(field));
      // An empty line yields no field at all and is skipped.
      if (fields.empty()) continue;
      const std::string key = fields.front();
      fields.erase(fields.begin());
      if (key == "recipient") mail.Recipients.push_back(fields);
      else if (key == "attachment") mail.Attachments.push_back(fields);
      else mail.Values[key] = fields.empty() ? "" : fields.front();
    }
    return mail;
  }
};

// Registers the recording provider as the machine's default mail client once for the whole suite,
// and points each test at its own record file.
class SendViaMapiTest : public ::testing::Test {
 protected:
  // The registration is read when mapi32.dll loads, before the first send.
  static void SetUpTestSuite() {
    // The old default client name is saved for TearDownTestSuite; when there was none it stays
    // empty.
    HKEY clients = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kMailClients, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &clients,
                              nullptr),
              ERROR_SUCCESS);
    wchar_t previous[MAX_PATH] = {};
    DWORD size = sizeof(previous);
    if (RegQueryValueExW(clients, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(previous), &size) == ERROR_SUCCESS) {
      gPreviousClient = previous;
    }
    SetString(clients, nullptr, kRecorderClient);
    HKEY recorder = nullptr;
    ASSERT_EQ(RegCreateKeyExW(clients, kRecorderClient, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &recorder, nullptr),
              ERROR_SUCCESS);
    // The recorder library becomes the provider that the system's mapi32.dll hands the sends to.
    SetString(recorder, L"DLLPath", PALVETTA_MAPI_RECORDER);
    RegCloseKey(recorder);
    RegCloseKey(clients);
  }

  static void TearDownTestSuite() {
    HKEY clients = nullptr;
    // Without the key there is nothing to restore.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMailClients, 0, KEY_ALL_ACCESS, &clients) != ERROR_SUCCESS) return;
    RegDeleteKeyW(clients, kRecorderClient);
    // An empty saved name means no default existed, so the value is removed rather than written
    // empty.
    if (gPreviousClient.empty()) RegDeleteValueW(clients, nullptr);
    else SetString(clients, nullptr, gPreviousClient.c_str());
    RegCloseKey(clients);
  }

  // The answer is cleared so the provider reports success unless a test sets one.
  void SetUp() override {
    FRecord = FTemp.Path() / L"record.txt";
    SetEnvironmentVariableW(L"PALVETTA_MAPI_RECORD", FRecord.c_str());
    SetEnvironmentVariableW(L"PALVETTA_MAPI_ANSWER", nullptr);
  }
  // Cleared so a provider call outside this fixture records and answers nothing.
  void TearDown() override {
    SetEnvironmentVariableW(L"PALVETTA_MAPI_RECORD", nullptr);
    SetEnvironmentVariableW(L"PALVETTA_MAPI_ANSWER", nullptr);
  }

  // A send of one plain mail with no files.
  TMapiResult Send(const std::u16string& recipients, bool hidden, HWND parent = nullptr) {
    return SendViaMapi(recipients, u"Subject", u"Body", hidden, parent, {}, {});
  }
  TRecordedMail Recorded() const { return TRecordedMail::Read(FRecord); }

  e2e::TTempFolder FTemp;
  fs::path FRecord;

 private:
  // The length in bytes includes the terminating NUL.
  static void SetString(HKEY key, const wchar_t* name, const wchar_t* text) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
  }
  // Static so the name saved in the suite's setup survives until its teardown.
  static inline std::wstring gPreviousClient;
};

TEST_F(SendViaMapiTest, HandsRecipientsTextsAndAttachmentsToTheMailProgram) {
  const fs::path report = FTemp.Path() / L"bugreport.txt";
  const fs::path picture = FTemp.Path() / L"shot 1.png";
  std::string allBytes;
  for (int b = 0; b < 256; ++b) allBytes += static_cast<char>(b);
  WriteBytes(report, "report line 1\r\nreport line 2\r\n");
  WriteBytes(picture, allBytes + allBytes);

  // A bare address and a display name with a bracketed address; the send-as names pair with the
  // paths by position.
  EXPECT_EQ(SendViaMapi(u"a@x.org; Ann Lee <b@y.org>", u"Bug report: caf\u00E9", u"Line 1\r\nLine 2", true, nullptr,
                        {u"report.txt", u"Screenshot.png"}, {U16(report.wstring()), U16(picture.wstring())}),
            TMapiResult::Sent);

  const TRecordedMail mail = Recorded();
  EXPECT_EQ(mail.Values.at("flags"), "0");
  EXPECT_EQ(mail.Values.at("session"), "0");
  // The provider gets 8-bit text, so é arrives as one byte.
  EXPECT_EQ(mail.Values.at("subject"), "Bug report: caf\xE9");  // the system code page
  EXPECT_EQ(mail.Values.at("body"), "Line 1\r\nLine 2");
  EXPECT_EQ(mail.Values.at("message-flags"), "0");
  EXPECT_EQ(mail.Values.at("originator"), "0");
  // The fields are class, name, address and entry-ID size. A bare address serves as its own name,
  // the bracketed form keeps the text before the bracket with its trailing space, and each address
  // gets an SMTP: prefix.
  const std::vector<std::vector<std::string>> recipients = {{"1", "a@x.org", "SMTP:a@x.org", "0"},
                                                            {"1", "Ann Lee ", "SMTP:b@y.org", "0"}};
  EXPECT_EQ(mail.Recipients, recipients);
  ASSERT_EQ(mail.Attachments.size(), 2u);
  // The fields are flags, position, 8-bit path and the name shown in the mail.
  const std::vector<std::string> first = {"0", "-1", report.string(), "report.txt"};
  const std::vector<std::string> second = {"0", "-1", picture.string(), "Screenshot.png"};
  EXPECT_EQ(mail.Attachments[0], first);
  EXPECT_EQ(mail.Attachments[1], second);
  EXPECT_EQ(ReadBytes(FRecord.string() + ".0"), ReadBytes(report));
  // 512 bytes covering every byte value twice, so the copy shows the file passes through
  // unchanged.
  EXPECT_EQ(ReadBytes(FRecord.string() + ".1"), allBytes + allBytes);
}

// A path with Cyrillic letters and a dash outside the code page cannot be spelled in 8 bits, so
// the provider must get a short name: no question marks, a tilde, and a copy proving it could open
// the file.
TEST_F(SendViaMapiTest, GivesAFileTheCodePageCannotSpellByItsShortPath) {
  const fs::path file = FTemp.Path() / L"\u043E\u0442\u0447\u0451\u0442 \u2014 report.txt";
  WriteBytes(file, "the report's bytes");

  EXPECT_EQ(SendViaMapi(u"a@x.org", u"s", u"b", true, nullptr, {u"report.txt"}, {U16(file.wstring())}),
            TMapiResult::Sent);

  const TRecordedMail mail = Recorded();
  ASSERT_EQ(mail.Attachments.size(), 1u);
  const std::string path = mail.Attachments[0][2];
  EXPECT_EQ(path.find('?'), std::string::npos) << path;
  EXPECT_NE(path.find('~'), std::string::npos) << path;
  EXPECT_EQ(ReadBytes(FRecord.string() + ".0"), "the report's bytes");
}

// Hidden with recipients gives flags 0; a shown send, or one without any recipient, gives 9 (1 +
// 8). Text of only blanks and separators counts as no recipient.
TEST_F(SendViaMapiTest, ShowsTheMailUnlessHiddenWithRecipients) {
  const struct {
    bool Hidden;
    std::u16string Recipients;
    const char* Flags;
    size_t Count;
  } cases[] = {
      {true, u"a@x.org", "0", 1},
      {false, u"a@x.org", "9", 1},  // logon UI and the mail's dialog
      {true, u"", "9", 0},          // the user has to fill in a recipient
      {true, u" ; , ", "9", 0},
  };
  // The provider rewrites the record on each send, so Recorded() sees only the last one.
  for (const auto& c : cases) {
    EXPECT_EQ(Send(c.Recipients, c.Hidden), TMapiResult::Sent);
    const TRecordedMail mail = Recorded();
    EXPECT_EQ(mail.Values.at("flags"), c.Flags) << c.Hidden << std::string(c.Recipients.begin(), c.Recipients.end());
    EXPECT_EQ(mail.Recipients.size(), c.Count);
  }
}

// The provider's return code decides: 0 is Sent, 1 Cancelled, and any other code, or a fault
// inside the provider, NotSent.
TEST_F(SendViaMapiTest, TellsSentCancelledAndFailedApart) {
  const struct {
    const wchar_t* Answer;
    TMapiResult Expected;
  } cases[] = {
      {L"0", TMapiResult::Sent},
      {L"1", TMapiResult::Cancelled},  // MAPI_USER_ABORT
      {L"2", TMapiResult::NotSent},    // MAPI_E_FAILURE
      {L"26", TMapiResult::NotSent},   // MAPI_E_NOT_SUPPORTED
      {L"fault", TMapiResult::NotSent},
  };
  for (const auto& c : cases) {
    SetEnvironmentVariableW(L"PALVETTA_MAPI_ANSWER", c.Answer);
    EXPECT_EQ(Send(u"a@x.org", true), c.Expected) << fs::path(c.Answer).string();
  }
}

// Both a topmost and a plain parent reach the provider as not topmost, and the parent's own style
// is back after the call.
TEST_F(SendViaMapiTest, TakesATopmostParentOutOfTheWayForTheCall) {
  for (const DWORD exStyle : {DWORD{WS_EX_TOPMOST}, DWORD{0}}) {
    const HWND parent = CreateWindowExW(exStyle, L"STATIC", L"parent", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(Send(u"a@x.org", false, parent), TMapiResult::Sent);
    const TRecordedMail mail = Recorded();
    EXPECT_EQ(mail.Values.at("parent"), std::to_string(reinterpret_cast<ULONG_PTR>(parent)));
    EXPECT_EQ(mail.Values.at("parent-topmost"), "0") << exStyle;
    EXPECT_EQ(GetWindowLongW(parent, GWL_EXSTYLE) & WS_EX_TOPMOST, static_cast<LONG>(exStyle));
    DestroyWindow(parent);
  }
}

// The hold of the crash handling, as the provider sees it in the environment.
bool gHeld = false;
// The release marks the environment that the provider copies into its record, and its result says
// whether the hold was in place; the case with gHeld false shows HoldForTest then is not called.
bool ReleaseForTest() noexcept {
  SetEnvironmentVariableW(L"PALVETTA_MAIN_THREAD", L"released");
  return gHeld;
}
void HoldForTest() noexcept { SetEnvironmentVariableW(L"PALVETTA_MAIN_THREAD", L"held again"); }

// Whether held or not, the provider must run after the release; only a hold that was in place is
// taken again afterwards.
TEST_F(SendViaMapiTest, LetsAHeldMainThreadGoForTheCall) {
  SetMailMainThreadHold({ReleaseForTest, HoldForTest});
  for (const bool held : {true, false}) {
    gHeld = held;
    SetEnvironmentVariableW(L"PALVETTA_MAIN_THREAD", L"before");
    EXPECT_EQ(Send(u"a@x.org", true), TMapiResult::Sent);
    EXPECT_EQ(Recorded().Values.at("main-thread"), "released");
    wchar_t after[32] = {};
    GetEnvironmentVariableW(L"PALVETTA_MAIN_THREAD", after, 32);
    EXPECT_EQ(std::wstring(after), held ? L"held again" : L"released") << held;
  }
  // Clears the hold so sends in later tests do not call these functions.
  SetMailMainThreadHold({});
  SetEnvironmentVariableW(L"PALVETTA_MAIN_THREAD", nullptr);
}

TEST_F(SendViaMapiTest, LoadsTheSystemsLibraryNotOnePlantedBesideTheProgram) {
  // The ordinary search would find the plant first.
  wchar_t found[MAX_PATH] = {};
  // The default search order finds the mapi32.dll lying beside this program, which makes the
  // system-folder check below meaningful.
  ASSERT_NE(SearchPathW(nullptr, L"mapi32.dll", nullptr, MAX_PATH, found, nullptr), 0u);
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  ASSERT_EQ(fs::path(found).parent_path(), fs::path(program).parent_path());

  EXPECT_EQ(Send(u"a@x.org", true), TMapiResult::Sent);
  EXPECT_TRUE(fs::exists(FRecord));
  wchar_t loaded[MAX_PATH] = {};
  ASSERT_NE(GetModuleFileNameW(GetModuleHandleW(L"mapi32.dll"), loaded, MAX_PATH), 0u);
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  // The send still reached the recorder, yet the loaded mapi32.dll must come from the system
  // folder.
  EXPECT_TRUE(fs::equivalent(fs::path(loaded).parent_path(), fs::path(system))) << fs::path(loaded).string();
}

}  // namespace
}  // namespace palvetta
