#pragma once
// The words of a Windows command line by the rules CommandLineToArgvW follows, without
// loading shell32.dll: the stand-ins that print their arguments start hundreds of times a
// test run, and under Wine shell32 (with user32 and gdi32 behind it) costs a stand-in
// more than the rest of its start.
//
// The program's name ends at the next quote when it starts with one, else at the next
// blank, with no other rule. Then words part at blanks and tabs outside quotes; 2n
// backslashes before a quote give n and the quote opens or closes a quoted part, 2n+1
// give n and a literal quote, backslashes before anything else stay as they are; in a
// run of quotes, every third one (counting an opening quote before the run) is literal.

#include <string>
#include <string_view>
#include <vector>

namespace palvetta::e2e {

// An empty command line gives no words (CommandLineToArgvW gives the program's path).
std::vector<std::wstring> CommandLineWords(std::wstring_view commandLine);

}  // namespace palvetta::e2e
