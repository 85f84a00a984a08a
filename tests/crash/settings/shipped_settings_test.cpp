// The settings resources that the build makes from the shipped listing and from one with
// plain passwords, read back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "crash/settings/form_stream.h"
#include "fake_settings_host.h"
#include "shipped_settings_check.h"

namespace palvetta {
namespace {

std::vector<uint8_t> ResourceFile(const char* path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ShippedResource() { return ResourceFile(PALVETTA_SHIPPED_SETTINGS); }

TEST(ShippedSettingsTest, ReadsCompletelyWithOnlyTheShippedValueCodes) {
  const std::vector<uint8_t> resource = ShippedResource();
  ASSERT_GE(resource.size(), 27u);
  EXPECT_EQ(resource[resource.size() - 2], 0);  // end of the properties
  EXPECT_EQ(resource[resource.size() - 1], 0);  // end of the child objects
  std::vector<TSWProperty> props;
  EXPECT_EQ(ReadSettingsStream(resource, props).Status, fsComplete);
  EXPECT_GT(props.size(), 100u);
  EXPECT_LE(props.size(), TSWSettingsModule::kInitialCapacity);
}

TEST(ShippedSettingsTest, AnswersEveryValueOfTheTables) {
  TFakeSettingsHost host;
  host.Resources[host.Facts.Executable] = ShippedResource();
  TISWSettings settings(host.Facts.Executable, true, host);
  ExpectShippedSettings(settings, u"palvetta.exe");
}

TEST(ShippedSettingsTest, PasswordsListedInPlainTextReachTheTransportsAsListed) {
  TFakeSettingsHost host;
  const std::vector<uint8_t> resource = ResourceFile(PALVETTA_PASSWORD_SETTINGS);
  // Enciphered: the plain text is nowhere in the resource.
  const std::string bytes(resource.begin(), resource.end());
  for (const char* plain : {"s3cr\"et 1", "only the server keys this one"}) {
    EXPECT_EQ(bytes.find(plain), std::string::npos) << plain;
  }
  host.Resources[host.Facts.Executable] = resource;
  TISWSettings settings(host.Facts.Executable, true, host);
  EXPECT_EQ(settings.GetSmtpPassword(), u"s3cr\"et 1");
  EXPECT_EQ(settings.GetHttpPassword(), u"only the server keys this one");
  EXPECT_EQ(settings.GetBugTrackerPassword(), u"x");
}

}  // namespace
}  // namespace palvetta
