// Run with mapi32.dll switched off in Wine: the system has no Simple MAPI at all.
#include <windows.h>

#include <gtest/gtest.h>

#include "crash/delivery/win/mapi_mail.h"

namespace palvetta {
namespace {

TEST(SendViaMapiWithoutLibrary, SendsNothing) {
  EXPECT_EQ(SendViaMapi(u"a@x.org", u"s", u"b", true, nullptr, {}, {}), TMapiResult::NotSent);
  EXPECT_EQ(SendViaMapi(u"a@x.org", u"s", u"b", false, nullptr, {}, {}), TMapiResult::NotSent);
  EXPECT_EQ(GetModuleHandleW(L"mapi32.dll"), nullptr);
}

}  // namespace
}  // namespace palvetta
