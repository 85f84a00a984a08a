#pragma once
// The command line that opens the user's mail program on a prepared "mailto:" link.

#include <string>
#include <string_view>

namespace palvetta {

// Command lines are cut to this many characters (CreateProcess's limit).
inline constexpr size_t kMailtoCommandLimit = 32766;

// "mailto:" + recipients + "?subject=" + subject + "&body=" + body, each part as UTF-8
// with every byte escaped except ASCII letters, digits, "." and "@". The recipients are
// normalized (mail_recipients.h) and, for Outlook, separated by ";".
std::u16string MailtoUrl(std::u16string recipients, std::u16string_view subject, std::u16string_view body,
                         bool outlook);

// The registered open command (environment variables already expanded) with the link put
// in place of every "%1", or appended after a blank when it has none; cut to
// kMailtoCommandLimit characters without splitting an escape.
std::u16string MailtoCommand(std::u16string_view command, std::u16string_view recipients,
                             std::u16string_view subject, std::u16string_view body);

}  // namespace palvetta
