/*
 * Copies the message character by character, putting CR LF in place of the blank of each ". " that
 * lies far enough from both ends.
 */
#include "crash/dialog/box_message.h"

namespace palvetta {

std::u16string SentencesOnLines(std::u16string_view message) {
  constexpr size_t kFirstStop = 19;  // the 20th character
  constexpr size_t kLastStopFromEnd = 10;
  std::u16string text;
  text.reserve(message.size() + 8);
  for (size_t at = 0; at < message.size(); ++at) {
    // The 10 characters that must follow keep message[at + 1] inside the text; in a 40-character
    // message a stop at 29 breaks, one at 30 does not.
    const bool breaks = at >= kFirstStop && at + kLastStopFromEnd < message.size() && message[at] == u'.' &&
                        message[at + 1] == u' ';
    text += message[at];
    if (breaks) {
      text += u"\r\n";
      ++at;  // the blank
    }
  }
  return text;
}

}  // namespace palvetta
