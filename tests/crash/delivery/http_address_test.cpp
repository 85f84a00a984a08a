// The upload's server address taken apart.
#include <gtest/gtest.h>

#include "base/utf.h"
#include "crash/delivery/http_address.h"

namespace palvetta {
namespace {

// Each case gives the address, then the host, port, path and port validity it should split into.
// The scheme is dropped, the path keeps its leading slash, and a bracketed IPv6 host keeps its
// brackets. A colon after the first slash belongs to the path, as in "[::1]:81/a:b". The port
// reads 0 when none is given.
TEST(SplitHttpAddress, SeparatesHostPortAndPath) {
  const struct {
    std::u16string Server;
    std::u16string Host;
    uint16_t Port;
    std::u16string Path;
    // False when a colon is followed by nothing, by digits with letters after them, by 0, or by a
    // number above 65535 such as 70000. The port then reads 0, as with no colon at all.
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

// The port comes from the address first, then from the configured value, then from the scheme: 443
// when the last argument is true, 80 otherwise. A configured 70000 lies outside the port range and
// is passed over, leaving 80.
TEST(HttpPortToUse, TheAddressesOwnThenTheConfiguredThenTheSchemes) {
  EXPECT_EQ(HttpPortToUse(SplitHttpAddress(u"h:81"), 82, true), 81);
  EXPECT_EQ(HttpPortToUse(SplitHttpAddress(u"h"), 82, true), 82);
  EXPECT_EQ(HttpPortToUse(SplitHttpAddress(u"h"), 0, true), 443);
  EXPECT_EQ(HttpPortToUse(SplitHttpAddress(u"h"), 0, false), 80);
  EXPECT_EQ(HttpPortToUse(SplitHttpAddress(u"h"), 70000, false), 80);
}

// Only http and https are accepted, with the scheme in any case and a host that is present.
// Rejected: blanks, quotes, apostrophes, tabs, backslashes, angle brackets and characters beyond
// ASCII. Also rejected: escapes without two hex digits, user info, ports that are empty, 0 or over
// 65535, labels that start with a hyphen or are empty, an unclosed bracket, a leading blank, and a
// link of over 2100 characters.
TEST(IsWebAddress, TakesOnlyWellFormedWebAddresses) {
  const struct {
    std::u16string Address;
    bool Web;
  } cases[] = {
      {u"http://127.0.0.1:8080/thanks?id=5", true},
      {u"HTTPS://example.org/case/7", true},
      {u"https://bugs.example.org", true},
      {u"http://[::1]:81/a%20b#top", true},
      {u"https://x-y.example.org/show_bug.cgi?id=1&ctype=xml", true},
      {u"http://", false},
      {u"http:///path", false},
      {u"http://exa mple.org/", false},
      {u"http://example.org/a b", false},
      {u"http://example.org/\"x\"", false},
      {u"http://example.org/it's", false},
      {u"http://example.org/\" calc.exe \"", false},
      {u"http://example.org/\tx", false},
      {u"http://example.org\\share", false},
      {u"http://example.org/%zz", false},
      {u"http://example.org/%4", false},
      {u"http://example.org/<b>", false},
      {u"http://example.org/caf\u00e9", false},
      {u"http://user@example.org/", false},
      {u"http://example.org:0/", false},
      {u"http://example.org:99999/", false},
      {u"http://example.org:/", false},
      {u"http://-bad.example.org/", false},
      {u"http://bad..example.org/", false},
      {u"http://[::1/", false},
      {u"file:///C:/windows/notepad.exe", false},
      {u"notepad.exe", false},
      {u" http://example.org/", false},
      {u"http://example.org/" + std::u16string(2100, u'a'), false},
  };
  // The address is written as UTF-8 beside a failure, so the failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.Address), c.Web) << Utf16ToUtf8(c.Address);
}

}  // namespace
}  // namespace palvetta
