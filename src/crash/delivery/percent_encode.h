#pragma once
// Escaping bytes as "%XX", the way URLs carry them.

#include <bitset>
#include <string>
#include <string_view>

namespace palvetta {

using TByteSet = std::bitset<256>;

// Every byte in the set becomes escapeChar and two upper-case hexadecimal digits; the
// other bytes stay as they are.
std::string PercentEncode(std::string_view bytes, const TByteSet& characterSet, char escapeChar);

}  // namespace palvetta
