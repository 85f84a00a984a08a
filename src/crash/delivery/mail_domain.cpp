/*
 * Reduces a mail address to its domain and cuts a domain down to its last three labels.
 */
#include "crash/delivery/mail_domain.h"

namespace palvetta {

std::string MailDomain(std::string_view address) {
  const size_t at = address.find('@');
  std::string_view domain = at == std::string_view::npos ? address : address.substr(at + 1);
  if (domain.ends_with('>')) domain.remove_suffix(1);
  return std::string(domain);
}

std::string BaseDomain(std::string_view domain) {
  size_t start = domain.size();
  for (int dots = 0; dots < 3; ++dots) {
    // Each search starts before the dot found last. "a.b.example.org" stops at its third dot from
    // the end and keeps "b.example.org". "example.org" runs out of dots and comes back whole.
    const size_t dot = domain.rfind('.', start == 0 ? 0 : start - 1);
    if (start == 0 || dot == std::string_view::npos) return std::string(domain);
    start = dot;
  }
  return std::string(domain.substr(start + 1));
}

}  // namespace palvetta
