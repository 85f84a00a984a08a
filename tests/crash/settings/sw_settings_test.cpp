/*
 * Tests of TISWSettings over a fake host: each test stores a settings resource, assembled with
 * TSettingsStreamBuilder, in FHost.Resources under a module handle, then builds settings for that
 * module and checks what the typed accessors, the by-name accessors and the setters answer. The
 * fixture's FHost is shared by every object a test makes; its resources, load count, block table
 * and version texts drive what the settings read. SetMainSettings installs process-wide main
 * settings that a library's settings fall back on, so it must be called before the library reads
 * that need them. The form-cache and assistant tests drive the settings through small fakes of the
 * form-cache interfaces and a replaceable assistant loader.
 */
#include "crash/settings/sw_settings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "codec/stored_password.h"
#include "fake_settings_host.h"
#include "settings_stream_builder.h"

namespace palvetta {
namespace {

using B = TSettingsStreamBuilder;

// Module handles used as keys into FHost.Resources; kLibrary gets a resource of its own in some
// tests, while kNoResource never gets one.
constexpr uintptr_t kLibrary = 0x2000;
constexpr uintptr_t kNoResource = 0x3000;

class SWSettings : public testing::Test {
 protected:
  // The main settings installed by some tests were built over this fixture's FHost; clearing them
  // in the destructor body runs before the FHost member is destroyed, and keeps them from reaching
  // the next test.
  ~SWSettings() override { SetMainSettings(nullptr); }

  uintptr_t Exe() const { return FHost.Facts.Executable; }
  // Each call makes a new object over the same FHost, so an object made after a resource is
  // replaced reads the new bytes, provided no older object of that module is still alive.
  std::unique_ptr<TISWSettings> Settings(uintptr_t module) {
    return std::make_unique<TISWSettings>(module, true, FHost);
  }

  TFakeSettingsHost FHost;
};

// A resource that lacks a key leaves it to the built-in defaults; keys without a default
// read false, 0 or empty.
TEST_F(SWSettings, MissingKeysAnswerTheirDefaults) {
  // Only Enabled is listed; every other value read below comes from the defaults.
  FHost.Resources[Exe()] = B().Bool("Enabled", true).Bytes();
  const auto settings = Settings(Exe());
  ASSERT_TRUE(settings->IsValid());
  EXPECT_TRUE(settings->Enabled());
  EXPECT_EQ(settings->GetAutoDelay(), 60u);
  EXPECT_EQ(settings->GetMailFrom(), u"");
  EXPECT_EQ(settings->GetSmtpPort(), 0u);
  EXPECT_TRUE(settings->GetAutoClipboard());
  EXPECT_TRUE(settings->GetScreenShotAppOnly());
  EXPECT_EQ(settings->GetScreenShotDepth(), 0);
  EXPECT_EQ(settings->GetBugReportFile(), u"bugreport.mbr");
  EXPECT_EQ(settings->GetPrepareAttachMsg(), u"Prepare attachments...");
  EXPECT_FALSE(settings->LinkInSettings());  // NoSettings defaults to true
  EXPECT_FALSE(settings->CrashOnOverrun());
  EXPECT_FALSE(settings->CrashOnUnderrun());
  EXPECT_TRUE(settings->LinkInMapFile());  // MinDebugInfo is empty
  EXPECT_EQ(settings->GetPropStr("Assistant1"), u"");
  // Milliseconds like the shipped value, not 60: a module without the key must not take
  // its main thread for frozen after 60 ms.
  EXPECT_EQ(settings->FreezeTimeout(), 60000u);
}

// Overrun follows CrashOnBuffer alone, while underrun needs both keys: {Buffer false, Underrun
// true} still reads false, and only {true, true} turns it on while overrun then reads false.
TEST_F(SWSettings, CrashOnBufferCombinesWithUnderrun) {
  const struct {
    bool Buffer, Underrun, Overrun, UnderrunResult;
  } cases[] = {{false, false, false, false}, {false, true, false, false}, {true, false, true, false},
               {true, true, false, true}};
  for (const auto& c : cases) {
    // The object from the previous case is destroyed at the end of its iteration, so the new one
    // loads this case's resource instead of sharing the old block.
    FHost.Resources[Exe()] = B().Bool("CrashOnBuffer", c.Buffer).Bool("CrashOnUnderrun", c.Underrun).Bytes();
    const auto settings = Settings(Exe());
    EXPECT_EQ(settings->CrashOnOverrun(), c.Overrun);
    EXPECT_EQ(settings->CrashOnUnderrun(), c.UnderrunResult);
  }
}

// With no resource the object is invalid and reports module 0, yet getters still answer defaults;
// SetPropBool reports the refusal, and the typed setter drops the value silently.
TEST_F(SWSettings, ModuleWithoutResourceIsInvalidAndRefusesChanges) {
  const auto settings = Settings(kNoResource);
  EXPECT_FALSE(settings->IsValid());
  EXPECT_EQ(settings->Module(), 0u);
  EXPECT_EQ(settings->GetBugReportSendAs(), u"bugreport.mbr");
  EXPECT_FALSE(settings->SetPropBool("AutoSend", true));
  settings->SetAutoSend(true);
  EXPECT_FALSE(settings->GetAutoSend());
}

// A by-name setter fails when the key exists with another type and leaves the stored value as it
// was.
TEST_F(SWSettings, SettersStoreOnlyTheirOwnType) {
  FHost.Resources[Exe()] = B().Bool("AutoSend", false).Text("MailAddr", "a@b.c").Int("SmtpPort", 25).Bytes();
  const auto settings = Settings(Exe());
  EXPECT_FALSE(settings->SetPropInt("AutoSend", 1));
  EXPECT_FALSE(settings->GetAutoSend());
  EXPECT_FALSE(settings->SetPropBool("MailAddr", true));
  EXPECT_FALSE(settings->SetPropStr("SmtpPort", u"587"));
  EXPECT_EQ(settings->GetSmtpPort(), 25u);

  EXPECT_TRUE(settings->SetPropStr("MailFrom", u"me@example.com"));  // absent: created
  EXPECT_EQ(settings->GetMailFrom(), u"me@example.com");
  settings->SetSmtpPort(587);
  settings->SetFocusedButton(bCloseApplication);
  settings->SetSmtpServer("m\xE4il.example");  // 8-bit, in the ANSI code page
  EXPECT_EQ(settings->GetSmtpPort(), 587u);
  EXPECT_EQ(settings->GetFocusedButton(), bCloseApplication);
  // One stored value, two views: by name it reads as UTF-16 with U+00E4, and the narrow accessor
  // gives back the same 8-bit bytes it was set with.
  EXPECT_EQ(settings->GetPropStr("SmtpServer"), u"m\u00e4il.example");
  EXPECT_EQ(settings->GetSmtpServer(), "m\xE4il.example");
}

// A key listed twice answers its first value, through its accessor and by name alike.
TEST_F(SWSettings, ARepeatedKeyAnswersItsFirstValue) {
  // SmtpPort is listed twice, 25 then 587; the setter below then changes that first entry, which
  // is why the by-name read shows 465.
  FHost.Resources[Exe()] = B().Int("SmtpPort", 25).Int("SmtpPort", 587).Text("Plugins", "modules").Bytes();
  const auto settings = Settings(Exe());
  EXPECT_EQ(settings->GetSmtpPort(), 25u);
  EXPECT_EQ(settings->GetPropInt("SmtpPort"), 25);
  settings->SetSmtpPort(465);
  EXPECT_EQ(settings->GetPropInt("SmtpPort"), 465);
  EXPECT_TRUE(settings->GetPluginEnabled(u"modules"));
  EXPECT_FALSE(settings->GetPluginEnabled(u"hardware"));
}

// Both objects share one block loaded once, so a change through one is seen by the other.
TEST_F(SWSettings, ObjectsOfOneModuleShareOneBlock) {
  FHost.Resources[Exe()] = B().Int("HttpPort", 80).Bytes();
  {
    const auto first = Settings(Exe());
    const auto second = Settings(Exe());
    first->SetHttpPort(8080);
    EXPECT_EQ(second->GetHttpPort(), 8080u);
    EXPECT_EQ(FHost.Loads, 1);
    EXPECT_EQ(FHost.Blocks.BlockCount(), 1u);

    second->Reload();  // the resource again: the change is gone for both
    EXPECT_EQ(first->GetHttpPort(), 80u);
  }
  // Destroying the last object of the module frees its block; the next object loads the resource
  // again and the 8080 set earlier is gone.
  EXPECT_EQ(FHost.Blocks.BlockCount(), 0u);
  EXPECT_EQ(Settings(Exe())->GetHttpPort(), 80u);
}

// Readers on one thread while a setter on another replaces a text and adds keys (which
// moves the block's properties): each read sees one whole value, never freed memory.
TEST_F(SWSettings, ReadsAndWritesOnSeveralThreadsKeepEachValueWhole) {
  // The writer alternates two addresses of different lengths and adds 2000 new integer keys while
  // this thread keeps reading until the writer is done.
  FHost.Resources[Exe()] = B().Text("MailAddr", "first@example.com").Bytes();
  const auto settings = Settings(Exe());
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      settings->SetMailAddr(i % 2 ? u"first@example.com" : u"second.address@example.com");
      settings->SetPropInt("Counter" + std::to_string(i), i);
    }
    done = true;
  });
  int unexpected = 0;
  while (!done) {
    const std::u16string address = settings->GetMailAddr();
    // The comparison adds 1 for any address that is neither of the two written.
    unexpected += address != u"first@example.com" && address != u"second.address@example.com";
  }
  writer.join();
  EXPECT_EQ(unexpected, 0);
  // The last key added confirms that none of the writer's additions was lost.
  EXPECT_EQ(settings->GetPropInt("Counter1999"), 1999);
}

// A library's settings without a key of their own take the executable's value, not the
// built-in default.
TEST_F(SWSettings, LibraryAsksTheMainSettingsForWhatItLacks) {
  // The library lists MailAddr but not AutoDelay, so its AutoDelay depends on whether main
  // settings exist.
  FHost.Resources[Exe()] = B().Int("AutoDelay", 5).Text("MailAddr", "exe@example.com").Bytes();
  FHost.Resources[kLibrary] = B().Text("MailAddr", "lib@example.com").Bytes();
  const auto library = Settings(kLibrary);
  EXPECT_EQ(library->GetAutoDelay(), 60u);  // no main settings yet: the defaults
  // From here on the library's missing keys are answered by the executable's settings (5), while
  // its own MailAddr still wins.
  SetMainSettings(std::make_shared<TISWSettings>(Exe(), true, FHost));
  EXPECT_EQ(library->GetAutoDelay(), 5u);
  EXPECT_EQ(library->GetMailAddr(), u"lib@example.com");
  EXPECT_EQ(library->GetBugReportFile(), u"bugreport.mbr");  // the main settings' default
}

TEST_F(SWSettings, PasswordsAreDecipheredWhenLoaded) {
  // Each password is made by StoredPassword from the plain text, an account and a server name; the
  // tracker's is made with the HTTP server's name.
  FHost.Resources[Exe()] = B().Text("SmtpServer", "smtp.example.com")
                               .Text("SmtpAccount", "smtpuser")
                               .Text("SmtpPassword", StoredPassword("secret1", "smtpuser", "smtp.example.com"))
                               .Text("HttpServer", "www.example.com")
                               .Text("HttpAccount", "httpuser")
                               .Text("HttpPassword", StoredPassword("secret2", "httpuser", "www.example.com"))
                               .Text("BugTrAccount", "tracker")
                               .Text("BugTrPassword", StoredPassword("secret3", "tracker", "www.example.com"))
                               .Bytes();
  const auto settings = Settings(Exe());
  EXPECT_EQ(settings->GetSmtpPassword(), u"secret1");
  EXPECT_EQ(settings->GetHttpPassword(), u"secret2");
  EXPECT_EQ(settings->GetBugTrackerPassword(), u"secret3");
}

TEST_F(SWSettings, VersionVarPointsAtTheModulesVersionText) {
  // The executable's VersionVar 0x40 selects the fake host's version text for (executable, 0x40);
  // the library lists no VersionVar and has no version text.
  FHost.Resources[Exe()] = B().Int("VersionVar", 0x40).Text("TitleBar", "%appname% %appversion%").Bytes();
  FHost.Resources[kLibrary] = B().Text("TitleBar", "%modname% %modversion% of %appversion%").Bytes();
  FHost.VersionTexts[{Exe(), 0x40}] = "2.5 beta";
  SetMainSettings(std::make_shared<TISWSettings>(Exe(), true, FHost));
  const auto exe = Settings(Exe());
  EXPECT_EQ(exe->VersionVar(), u"2.5 beta");
  EXPECT_EQ(exe->GetTitleBar(), u"palvetta.exe 2.5 beta");
  // In the library's title %modname% is the library's name and %modversion% has no text, so it
  // shows "?", while %appversion% still comes from the main settings.
  EXPECT_EQ(Settings(kLibrary)->GetTitleBar(), u"plugin.dll ? of 2.5 beta");
}

// FrozenMsg stays unexpanded; in the other texts known variables are replaced and an unknown one
// such as %exceptMsg% is left as written.
TEST_F(SWSettings, TextsAreExpandedExceptTheFrozenMessage) {
  FHost.Resources[Exe()] = B().Text("FrozenMsg", "%appname% hangs")
                               .Text("TitleBar", "%appname%")
                               .Text("BugTrTitle", "%appname%, %exceptMsg%")
                               .Bytes();
  const auto settings = Settings(Exe());
  EXPECT_EQ(settings->GetFrozenMsg(), u"%appname% hangs");
  EXPECT_EQ(settings->GetTitleBar(), u"palvetta.exe");
  EXPECT_EQ(settings->GetBugTrackerTitle(), u"palvetta.exe, %exceptMsg%");
}

// Plugin names match ignoring case; removal keeps the order of the rest, and enabling appends at
// the end unless the name is already listed.
TEST_F(SWSettings, PluginsAreEnabledAndDisabledByName) {
  FHost.Resources[Exe()] = B().Text("Plugins", "modules|processes|hardware").Bytes();
  const auto settings = Settings(Exe());
  settings->SetPluginEnabled(u"Modules", false);
  EXPECT_EQ(settings->GetPropStr("Plugins"), u"processes|hardware");
  EXPECT_FALSE(settings->GetPluginEnabled(u"modules"));
  settings->SetPluginEnabled(u"modules", true);
  EXPECT_EQ(settings->GetPropStr("Plugins"), u"processes|hardware|modules");
  settings->SetPluginEnabled(u"HARDWARE", true);  // already there
  EXPECT_EQ(settings->GetPropStr("Plugins"), u"processes|hardware|modules");

  // From an empty list, enabling gives the bare name with no separator, and disabling the only
  // entry empties the list again.
  settings->SetPropStr("Plugins", u"");
  settings->SetPluginEnabled(u"hardware", true);
  EXPECT_EQ(settings->GetPropStr("Plugins"), u"hardware");
  settings->SetPluginEnabled(u"hardware", false);
  EXPECT_EQ(settings->GetPropStr("Plugins"), u"");
}

TEST_F(SWSettings, AdditionalFieldsWriteTheirChangesBack) {
  // Each field splits at its first "=", so "Formula=a=b" holds "a=b".
  FHost.Resources[Exe()] = B().Text("AddFields", "Product=Palvetta|Formula=a=b").Bytes();
  const auto settings = Settings(Exe());
  const auto fields = settings->GetAdditionalFields();
  EXPECT_EQ(fields->GetContent(u"formula"), u"a=b");
  // The same fields object is returned each time, and SetContent writes an added field back to
  // AddFields at the end.
  EXPECT_EQ(fields, settings->GetAdditionalFields());
  fields->SetContent(u"Build", u"42");
  EXPECT_EQ(settings->GetPropStr("AddFields"), u"Product=Palvetta|Formula=a=b|Build=42");
  EXPECT_EQ(settings->GetAssistant(u"sendassistant"), nullptr);
}

// A page of edits and check boxes, as the form cache sees an assistant's page.
class TFakeItem final : public IFormCacheItem {
 public:
  TFakeItem(TFormCacheItemKind kind, std::u16string name) : FKind(kind), FName(std::move(name)) {}
  TFormCacheItemKind Kind() override { return FKind; }
  std::u16string Name() override { return FName; }
  std::u16string Text() override { return Value; }
  void SetText(const std::u16string& text) override { Value = text; }
  bool Checked() override { return IsChecked; }
  void SetChecked(bool checked) override { IsChecked = checked; }

  std::u16string Value;
  bool IsChecked = false;

 private:
  TFormCacheItemKind FKind;
  std::u16string FName;
};

class TFakePage final : public IFormCachePage {
 public:
  bool Accepted() override { return IsAccepted; }
  int ItemCount() override { return static_cast<int>(Items.size()); }
  IFormCacheItem& Item(int index) override { return Items[static_cast<size_t>(index)]; }
  // Continue is always enabled here, so ContinueActive shows exactly whether the cache chose to
  // activate it.
  bool ContinueEnabled() override { return true; }
  void ActivateContinue() override { ContinueActive = true; }

  std::vector<TFakeItem> Items;
  bool IsAccepted = true;
  bool ContinueActive = false;
};

class TFakeAssistant : public IFormCacheAssistant {
 public:
  int PageCount() override { return static_cast<int>(Pages.size()); }
  IFormCachePage& Page(int index) override { return Pages[static_cast<size_t>(index)]; }
  std::vector<TFakePage> Pages;
};

// Two pages: an edit, a check box and an item of another kind, then a page with one edit.
TFakeAssistant ContactAndDetails() {
  TFakeAssistant assistant;
  assistant.Pages.resize(2);
  assistant.Pages[0].Items = {{fkEdit, u"Email"}, {fkCheckBox, u"Remember"}, {fkOther, u"Label"}};
  assistant.Pages[1].Items = {{fkEdit, u"Details"}};
  return assistant;
}

TEST_F(SWSettings, FormCacheRestoresWhatWasEntered) {
  FHost.Resources[Exe()] = B().Bytes();
  const auto settings = Settings(Exe());
  TFakeAssistant first = ContactAndDetails();
  // Without a stored cache the assistant is left untouched and Continue is not activated.
  settings->ReadFormCache(first);  // no cache yet: nothing happens
  EXPECT_FALSE(first.Pages[0].ContinueActive);

  first.Pages[0].Items[0].Value = u"me@example.com";
  first.Pages[0].Items[1].IsChecked = true;
  first.Pages[1].Items[0].Value = u"it crashed";
  first.Pages[1].IsAccepted = false;  // left with cancel: not remembered
  // Only the accepted first page is stored; the second was left with cancel.
  settings->FillFormCache(first);

  TFakeAssistant second = ContactAndDetails();
  settings->ReadFormCache(second);
  EXPECT_EQ(second.Pages[0].Items[0].Value, u"me@example.com");
  EXPECT_TRUE(second.Pages[0].Items[1].IsChecked);
  // The first page was restored completely, so its Continue is activated; the second page had
  // nothing stored.
  EXPECT_TRUE(second.Pages[0].ContinueActive);
  EXPECT_EQ(second.Pages[1].Items[0].Value, u"");
  EXPECT_FALSE(second.Pages[1].ContinueActive);

  // An emptied edit drops its entry, so that page is no longer complete.
  second.Pages[0].Items[0].Value.clear();
  settings->FillFormCache(second);
  TFakeAssistant third = ContactAndDetails();
  settings->ReadFormCache(third);
  // The check box is still restored, but with the emptied edit the page is incomplete, so Continue
  // stays inactive.
  EXPECT_TRUE(third.Pages[0].Items[1].IsChecked);
  EXPECT_FALSE(third.Pages[0].ContinueActive);
}

}  // namespace
}  // namespace palvetta

namespace palvetta {
namespace {

// The assistants come from Assistant1, Assistant2, ... up to the first empty one; the
// screenshot page only when a screenshot will be taken.
TEST_F(SWSettings, AssistantPagesAreFoundByNameIgnoringCase) {
  // Assistant3 is missing, so Assistant4 is never read; with ScrShotDepth 24 a screenshot is
  // taken, which keeps ScrShotForm among the pages.
  FHost.Resources[Exe()] = B().Text("Assistant1", "SendAssistant|Send Assistant|ContactForm|DetailsForm|ScrShotForm")
                               .Text("Assistant2", "SaveAssistant|Save Assistant|ContactForm")
                               .Text("Assistant4", "Hidden|Behind a gap|ContactForm")
                               .Int("ScrShotDepth", 24)
                               .Bytes();
  const auto settings = Settings(Exe());
  TAssistantPages send = settings->FindAssistantPages(u"sendassistant");
  EXPECT_EQ(send.Title, u"Send Assistant");
  EXPECT_EQ(send.Pages, (std::vector<std::u16string>{u"ContactForm", u"DetailsForm", u"ScrShotForm"}));
  EXPECT_EQ(settings->FindAssistantPages(u"SAVEASSISTANT").Pages, std::vector<std::u16string>{u"ContactForm"});
  EXPECT_TRUE(settings->FindAssistantPages(u"Hidden").Pages.empty());  // after the first empty one
  // Names must match whole, ignoring case; "Send" does not find "SendAssistant".
  EXPECT_TRUE(settings->FindAssistantPages(u"Send").Title.empty());

  // With depth 0 no screenshot is taken, so ScrShotForm is dropped from the pages.
  settings->SetPropInt("ScrShotDepth", 0);
  send = settings->FindAssistantPages(u"SendAssistant");
  EXPECT_EQ(send.Pages, (std::vector<std::u16string>{u"ContactForm", u"DetailsForm"}));
}

TEST_F(SWSettings, AssistantsNeedAnInstalledLoader) {
  FHost.Resources[Exe()] = B().Text("Assistant1", "A|Title|ContactForm").Bytes();
  const auto settings = Settings(Exe());
  // Static so that the capture-less loader lambda can record what it was asked for.
  static TAssistantPages asked;
  // The loader is global; the previous one is saved here and restored at the end so other tests
  // keep it.
  const TAssistantLoader previous = SetAssistantLoader(nullptr);
  EXPECT_EQ(settings->GetAssistant(u"A"), nullptr);
  SetAssistantLoader([](uintptr_t, const TAssistantPages& pages, TISWSettings&) {
    asked = pages;
    return std::shared_ptr<IWzAssistant>();
  });
  // The lowercase name still finds "A", so the loader receives its title and pages.
  settings->GetAssistant(u"a");
  EXPECT_EQ(asked.Title, u"Title");
  asked = {};
  settings->GetAssistant(u"B");
  EXPECT_TRUE(asked.Title.empty());  // the loader is not asked for an assistant none names
  SetAssistantLoader(previous);
}

}  // namespace
}  // namespace palvetta
