#pragma once
// The user's browser for the address an upload was redirected to (a script's "thank you"
// page, a tracker's new issue), unless tests put a recorder in its place.

#include <functional>
#include <string>

namespace palvetta {

using TBrowserOpener = std::function<void(const std::u16string& address)>;

// Opens a well-formed http or https address (http_address.h); any other address is left
// alone, since an address from the network is no command to run.
void OpenRedirectInBrowser(const std::u16string& address);

// Replaces the browser for the opens that follow; an empty opener puts the shell's back.
void SetBrowserOpener(TBrowserOpener opener);

}  // namespace palvetta
