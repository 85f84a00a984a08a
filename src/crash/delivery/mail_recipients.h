#pragma once
// Recipient lists of a mail handed to the user's mail program: "a@x.org; Ann <b@y.org>".

#include <string>
#include <string_view>

namespace palvetta {

// Normalizes the list in place and returns the number of its items: every ";" becomes
// ",", and blanks and control characters at both ends and around each "," go (empty
// items with them). 0 for an empty list.
int CountMailAddrs(std::u16string& list);

struct TMailRecipient {
  std::u16string DisplayName;
  std::u16string Address;
};

// One item of a normalized list. Without "<" name and address are the whole item;
// otherwise the name is everything before "<" (blanks kept) and the address the text
// after it up to a following ">" (the rest is dropped).
TMailRecipient SplitMapiRecipient(std::u16string_view item);

}  // namespace palvetta
