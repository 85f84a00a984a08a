// Assistants built from form resources without showing them: the program's own pages
// through the settings, and a damaged page.
#include "crash/assistant/win/assistant_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crash/assistant/win/page_handlers.h"
#include "crash/settings/sw_settings.h"
#include "crash/settings/win/settings_alert.h"
#include "support/form_stream_builder.h"

namespace palvetta {
namespace {

// Alert texts caught during a test, in order. The fixture clears them before each test.
std::vector<std::u16string> gAlerts;
void RecordAlert(const std::u16string& text) { gAlerts.push_back(text); }

class AssistantLoader : public testing::Test {
 protected:
  // Installs RecordAlert as the settings alert and keeps the one it replaces, which the destructor
  // puts back. Alerts then reach neither the real alert nor the next test.
  AssistantLoader() : FPrevious(SetSettingsAlert(&RecordAlert)) { gAlerts.clear(); }
  ~AssistantLoader() override { SetSettingsAlert(FPrevious); }

 private:
  TSettingsAlert FPrevious;
};

TEST_F(AssistantLoader, TheProgramsSendAssistantHasItsThreePagesWithTheirHandlers) {
  // Installs the loader before any settings object asks for an assistant.
  InstallAssistantLoader();
  // GetModuleHandleW(nullptr) gives the running test executable, so the settings read the form
  // resources linked into it.
  TISWSettings settings(reinterpret_cast<uintptr_t>(GetModuleHandleW(nullptr)), true);
  settings.SetPropInt("ScrShotDepth", 24);
  const auto assistant = settings.GetAssistant(u"sendassistant");
  ASSERT_NE(assistant, nullptr);
  EXPECT_EQ(assistant->ReadTitle(), u"Send Assistant");
  ASSERT_EQ(assistant->ReadFormCount(), 3);
  EXPECT_EQ(assistant->ReadForm(0)->ReadName(), u"ContactForm");
  EXPECT_EQ(assistant->ReadForm(2)->ReadName(), u"ScrShotForm");
  // FindForm matches names in any case: "detailsform" finds the same object as form 1.
  EXPECT_EQ(assistant->FindForm(u"detailsform"), assistant->ReadForm(1));
  // An index past the last form gives nullptr rather than failing.
  EXPECT_EQ(assistant->ReadForm(3), nullptr);
  EXPECT_NE(assistant->ReadForm(0)->FindEdit(u"EmailEdit"), nullptr);
  // The lookup checks the kind as well as the name, so an edit's name gives no check box.
  EXPECT_EQ(assistant->ReadForm(0)->FindCheckBox(u"EmailEdit"), nullptr);  // not of that kind
  // Building all three pages raised no alert.
  EXPECT_TRUE(gAlerts.empty());
  EXPECT_EQ(settings.GetAssistant(u"NoSuchAssistant"), nullptr);
}

// Handler names need the "Stackward." prefix and match in any case. A bare handler name or any
// other module-and-function text gives nullptr.
TEST_F(AssistantLoader, HandlersAreFoundByNameInTheirTableOnly) {
  EXPECT_EQ(FindPageHandler(u"stackward.handlecontactform"), &HandleContactForm);
  EXPECT_EQ(FindPageHandler(u"Stackward.HandleScreenshotForm"), &HandleScreenshotForm);
  EXPECT_EQ(FindPageHandler(u"HandleContactForm"), nullptr);
  EXPECT_EQ(FindPageHandler(u"kernel32.ExitProcess"), nullptr);
}

// A value type the reader does not know is told through the settings' alert; the page
// keeps what was read and the pages after it are built.
TEST_F(AssistantLoader, AnUnknownValueTypeIsToldThroughTheSettingsAlert) {
  // Raw writes value type 0x21, which the reader does not know. The alert shows it in decimal as
  // 33.
  TFormStreamBuilder damaged;
  damaged.Begin("TPage", "Damaged").Text("Message", "kept").Raw("Odd", 0x21, "xx").End();
  TFormStreamBuilder whole;
  whole.Begin("TPage", "Whole").End();
  const auto damagedBytes = damaged.Bytes();
  const auto wholeBytes = whole.Bytes();
  const auto assistant = BuildAssistant(u"T", {damagedBytes, wholeBytes}, nullptr);
  ASSERT_EQ(gAlerts.size(), 1u);
  EXPECT_EQ(gAlerts[0], u"Internal error: Invalid assistant resource (33).");
  ASSERT_EQ(assistant->ReadFormCount(), 2);
  EXPECT_EQ(assistant->ReadForm(0)->ReadMessage(), u"kept");
  EXPECT_EQ(assistant->ReadForm(1)->ReadName(), u"Whole");
}

}  // namespace
}  // namespace palvetta
