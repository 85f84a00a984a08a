#include "crash/delivery/mailto_command.h"

#include <algorithm>

#include "base/text_edit.h"
#include "base/text_search.h"
#include "base/utf.h"
#include "crash/delivery/mail_recipients.h"
#include "crash/delivery/percent_encode.h"

namespace palvetta {
namespace {

// Everything but the characters that mean the same in every mail program's URL parser.
const TByteSet& MailtoEscapes() {
  static const TByteSet escapes = [] {
    TByteSet set;
    set.set();
    for (int c = 0; c < 256; ++c) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '@') {
        set.reset(c);
      }
    }
    return set;
  }();
  return escapes;
}

std::u16string Escaped(std::u16string_view text) {
  return Utf8ToUtf16(PercentEncode(Utf16ToUtf8(text), MailtoEscapes(), '%'));
}

// Cuts an over-long command without leaving "%" or "%X" of an escape at its end.
void CutToLimit(std::u16string& command) {
  if (command.size() <= kMailtoCommandLimit) return;
  size_t keep = kMailtoCommandLimit;
  if (command[keep - 1] == u'%') {
    keep -= 1;
  } else if (command[keep - 2] == u'%') {
    keep -= 2;
  }
  command.resize(keep);
}

}  // namespace

std::u16string MailtoUrl(std::u16string recipients, std::u16string_view subject, std::u16string_view body,
                         bool outlook) {
  CountMailAddrs(recipients);
  // Outlook reads only ";" between the addresses of a link.
  if (outlook) std::replace(recipients.begin(), recipients.end(), u',', u';');
  return u"mailto:" + Escaped(recipients) + u"?subject=" + Escaped(subject) + u"&body=" + Escaped(body);
}

std::u16string MailtoCommand(std::u16string_view command, std::u16string_view recipients,
                             std::u16string_view subject, std::u16string_view body) {
  const bool outlook = PosInRange(u"OUTLOOK", command) != kNotFound;
  const std::u16string url = MailtoUrl(std::u16string(recipients), subject, body, outlook);
  std::u16string line(command);
  if (!ReplaceStr(line, u"%1", url, false)) {
    if (!line.empty() && line.back() != u' ') line += u' ';
    line += url;
  }
  CutToLimit(line);
  return line;
}

}  // namespace palvetta
