// The upload's server address taken apart.
#include <gtest/gtest.h>

#include "crash/delivery/http_address.h"

namespace palvetta {
namespace {

TEST(SplitHttpAddress, SeparatesHostPortAndPath) {
  const struct {
    std::u16string Server;
    std::u16string Host;
    uint16_t Port;
    std::u16string Path;
    bool Valid;
  } cases[] = {
      {u"https://bugs.example.org/tools/report/upload.php", u"bugs.example.org", 0, u"/tools/report/upload.php", true},
      {u"bugs.example.org", u"bugs.example.org", 0, u"", true},
      {u"http://127.0.0.1:8080/x", u"127.0.0.1", 8080, u"/x", true},
      {u"localhost:443", u"localhost", 443, u"", true},
      {u"[::1]:81/a:b", u"[::1]", 81, u"/a:b", true},
      {u"[::1]/p", u"[::1]", 0, u"/p", true},
      {u"host:/p", u"host", 0, u"/p", false},
      {u"host:70000", u"host", 0, u"", false},
      {u"host:80x", u"host", 0, u"", false},
      {u"host:0", u"host", 0, u"", false},
  };
  for (const auto& c : cases) {
    const THttpAddress address = SplitHttpAddress(c.Server);
    EXPECT_EQ(address.Host, c.Host);
    EXPECT_EQ(address.Port, c.Port);
    EXPECT_EQ(address.Path, c.Path);
    EXPECT_EQ(address.PortValid, c.Valid);
  }
}

TEST(HttpPortToUse, TheAddressesOwnThenTheConfiguredThenTheSchemes) {
  EXPECT_EQ(HttpPortToUse(SplitHttpAddress(u"h:81"), 82, true), 81);
  EXPECT_EQ(HttpPortToUse(SplitHttpAddress(u"h"), 82, true), 82);
  EXPECT_EQ(HttpPortToUse(SplitHttpAddress(u"h"), 0, true), 443);
  EXPECT_EQ(HttpPortToUse(SplitHttpAddress(u"h"), 0, false), 80);
  EXPECT_EQ(HttpPortToUse(SplitHttpAddress(u"h"), 70000, false), 80);
}

}  // namespace
}  // namespace palvetta
