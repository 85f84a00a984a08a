#pragma once
// The message text an exception box shows.

#include <string>
#include <string_view>

namespace palvetta {

// A system's exception message runs several sentences into one long line; the box shows
// each sentence on a line of its own. Every ". " whose full stop is the 20th character or
// later, and at least 10 characters before the end, gets a line break in place of its
// blank, so a short message or a full stop near either end stays as it is. (A message the
// program's own exception object carries is shown as it was written.)
std::u16string SentencesOnLines(std::u16string_view message);

}  // namespace palvetta
