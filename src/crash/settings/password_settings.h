#pragma once
// The password settings and the settings whose values key their cipher: the settings
// deciphers them when it loads, and the build tool enciphers a plain one of the listing.
// Header only, for the build tool.

#include "crash/settings/settings_table.h"

namespace palvetta {

struct TPasswordSetting {
  const char* Password;
  const char* Server;
  const char* Account;
};

inline constexpr TPasswordSetting kPasswordSettings[] = {
    {sw_keys::kSmtpPassword, sw_keys::kSmtpServer, sw_keys::kSmtpAccount},
    {sw_keys::kHttpPassword, sw_keys::kHttpServer, sw_keys::kHttpAccount},
    {sw_keys::kBugTrackerPassword, sw_keys::kHttpServer, sw_keys::kBugTrackerAccount},
};

}  // namespace palvetta
