/*
 * Normalizes a mail program's recipient list and splits one item into display name and address.
 */
#include "crash/delivery/mail_recipients.h"

#include <algorithm>

#include "base/text_edit.h"

namespace palvetta {

int CountMailAddrs(std::u16string& list) {
  std::replace(list.begin(), list.end(), u';', u',');
  CleanDelimitedList(list, u',');
  if (list.empty()) return 0;
  // After cleaning, no empty items are left, so the item count is the comma count plus one.
  return static_cast<int>(std::count(list.begin(), list.end(), u',')) + 1;
}

TMailRecipient SplitMapiRecipient(std::u16string_view item) {
  // This is the first "<" of the item. When no ">" follows, the address runs to the item's end.
  const size_t open = item.find(u'<');
  if (open == std::u16string_view::npos) return {std::u16string(item), std::u16string(item)};
  std::u16string_view address = item.substr(open + 1);
  address = address.substr(0, address.find(u'>'));
  return {std::u16string(item.substr(0, open)), std::u16string(address)};
}

}  // namespace palvetta
