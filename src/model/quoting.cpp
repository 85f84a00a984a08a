/*
 * Turns user-entered text into pieces of batch lines that cmd.exe reads back as the user meant.
 * Most helpers first bring the text onto one line, with line breaks replaced by blanks. They then
 * double percent signs that start no reference, put a caret before cmd.exe's special characters
 * outside double quotes, and add quotes where blanks or separators need them. Quotes and percent
 * signs that a path or name cannot hold are dropped and reported to the thread's innermost
 * TLeftOutCharacters, which collects each character once. The reference finder passed in decides
 * which percent signs survive: variable references, parameter references, or both.
 */
#include "model/quoting.h"

#include <algorithm>

#include "base/text.h"

namespace palvetta {
namespace {

// The characters cmd.exe reads as its own outside double quotes: a caret before each keeps
// it text.
constexpr std::string_view kBatchSpecials = "^&|<>()";

bool IsBatchSpecial(char c) { return kBatchSpecials.find(c) != std::string_view::npos; }

// The text on one line (OneLine): the text itself when it holds no line break, else its
// copy kept in `copy`. Nearly every text is one line already.
std::string_view OnOneLine(std::string_view text, std::string& copy) {
  // FindLineBreak gives the text's size when the text has no break, so the common case makes no
  // copy.
  if (FindLineBreak(text) == text.size()) return text;
  copy = OneLine(text);
  return copy;
}

// cmd.exe also splits arguments at "," ";" and "=": "CALL a,b\t.bat" calls "a".
bool NeedsQuotes(std::string_view text) {
  for (char c : text) {
    if (c == ' ' || c == ',' || c == ';' || c == '=' || IsBatchSpecial(c)) return true;
  }
  return false;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsNameCharacter(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// The length of the variable reference that starts with the "%" at the position, both
// percent signs included; 0 when none starts there.
size_t VariableReferenceAt(std::string_view text, size_t percent) {
  // For "%PATH:a=b%" the name stops at ":", then the scan runs to the closing "%" at index 9,
  // giving 10; a line break before that "%" gives 0, and so does "%1x%", whose name does not start
  // with a letter or underscore.
  size_t i = percent + 1;
  if (i >= text.size() || !(IsAsciiLetter(text[i]) || text[i] == '_')) return 0;
  while (i < text.size() && IsNameCharacter(text[i])) ++i;
  if (i < text.size() && text[i] == ':') {
    while (i < text.size() && text[i] != '%' && text[i] != '\r' && text[i] != '\n') ++i;
  }
  return i < text.size() && text[i] == '%' ? i + 1 - percent : 0;
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) {
  return IsAsciiDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Every "%" made to survive cmd.exe: "%%" is the user's own escape for one literal "%",
// a "%" at which the finder sees a variable reference keeps the reference, and each
// literal "%" is written as the given text ("%%" for a line cmd.exe expands once).
template <typename TReferenceAt>
void AppendDoubledLonePercents(std::string& out, std::string_view text, TReferenceAt referenceAt,
                               std::string_view literal = "%%") {
  // For "50% %X% %%", the lone "%" before a blank becomes "%%", the reference "%X%" is kept and
  // the closing "%%" stays one escaped pair, giving "50%% %X% %%".
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      const size_t percent = std::min(text.find('%', i), text.size());
      out.append(text.substr(i, percent - i));
      i = percent;
    } else if (i + 1 < text.size() && text[i + 1] == '%') {
      out += literal;
      i += 2;
    } else if (const size_t length = referenceAt(text, i)) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      out += literal;
      ++i;
    }
  }
}

template <typename TReferenceAt>
std::string DoubleLonePercents(std::string_view text, TReferenceAt referenceAt,
                               std::string_view literal = "%%") {
  std::string out;
  out.reserve(text.size());
  AppendDoubledLonePercents(out, text, referenceAt, literal);
  return out;
}

// The length of the batch parameter reference that starts with the "%" at the position:
// "%0" to "%9", "%*", or "%~" with modifiers and an optional "$NAME:" before the digit
// ("%~dp0", "%~$PATH:1"); 0 when none starts there.
size_t ParameterReferenceAt(std::string_view text, size_t percent) {
  size_t i = percent + 1;
  if (i >= text.size()) return 0;
  // "%0" to "%9" and "%*" are always two characters long; anything after the digit is plain text.
  if (IsAsciiDigit(text[i]) || text[i] == '*') return 2;
  if (text[i] != '~') return 0;
  ++i;
  constexpr std::string_view kModifiers = "fdpnxsatzFDPNXSATZ";
  while (i < text.size() && kModifiers.find(text[i]) != std::string_view::npos) ++i;
  if (i < text.size() && text[i] == '$') {
    const size_t colon = text.find(':', i + 1);
    // An empty "$:" name or a missing colon means no reference starts here.
    if (colon == std::string_view::npos || colon == i + 1) return 0;
    for (size_t k = i + 1; k < colon; ++k) {
      if (!IsNameCharacter(text[k])) return 0;
    }
    i = colon + 1;
  }
  // "%~dp0" gives 5 and "%~$PATH:1" gives 9; modifiers without a digit after them, as in "%~dp",
  // give 0.
  return i < text.size() && IsAsciiDigit(text[i]) ? i + 1 - percent : 0;
}

// A variable reference is tried first; a parameter reference is looked for only where none starts.
size_t ReferenceOrParameterAt(std::string_view text, size_t percent) {
  const size_t variable = VariableReferenceAt(text, percent);
  return variable != 0 ? variable : ParameterReferenceAt(text, percent);
}

// A caret at the end of the text that escapes the line break after it: one of an odd run
// of carets that stands outside double quotes.
bool EndsWithJoiningCaret(std::string_view text) {
  size_t quotes = 0;
  for (char c : text) quotes += c == '"' ? 1 : 0;
  // An odd number of quotes leaves the end inside quotes, where a caret is plain text.
  if (quotes % 2 != 0) return false;
  size_t carets = 0;
  for (size_t i = text.size(); i > 0 && text[i - 1] == '^'; --i) ++carets;
  // "a^" ends in a joining caret, while "a^^" ends in an escaped caret and does not.
  return carets % 2 != 0;
}

std::string WithoutJoiningCaret(std::string text) {
  // One more caret makes the run even, so the line ends in a literal caret and does not swallow
  // the next line.
  if (EndsWithJoiningCaret(text)) text += '^';
  return text;
}

// PathValue where it stands in the text when nothing has to be left out of it; `copy`
// holds it otherwise.
std::string_view PathValueIn(std::string_view text, std::string& copy) {
  // Trims, strips one pair of enclosing quotes and trims again; for ` "C:\My "x" dir" ` the inner
  // quotes are then dropped and noted, leaving `C:\My x dir`.
  std::string_view value = Trimmed(OnOneLine(text, copy));
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = Trimmed(value.substr(1, value.size() - 2));
  }
  if (value.find('"') != std::string_view::npos) {
    TLeftOutCharacters::Note('"');
    std::string kept(value);
    std::erase(kept, '"');
    copy = Trim(kept);
    return copy;
  }
  return value;
}

// Collectors on one thread form a chain through FOuter; only the innermost receives notes, and
// with none, Note does nothing.
thread_local TLeftOutCharacters* innermostLeftOut = nullptr;

}  // namespace

// The constructor pushes this collector and the destructor pops it, so collectors must end in the
// reverse order of their creation, as scoped objects do.
TLeftOutCharacters::TLeftOutCharacters() : FOuter(innermostLeftOut) { innermostLeftOut = this; }

TLeftOutCharacters::~TLeftOutCharacters() { innermostLeftOut = FOuter; }

void TLeftOutCharacters::Note(char c) {
  if (innermostLeftOut == nullptr) return;
  std::string& noted = innermostLeftOut->FCharacters;
  // Each character is kept once, in the order it was first dropped.
  if (noted.find(c) == std::string::npos) noted += c;
}

std::string PathValue(std::string_view text) {
  std::string copy;
  const std::string_view value = PathValueIn(text, copy);
  // When the value is the copy itself, its buffer is moved out instead of copied a second time.
  return value.data() == copy.data() ? std::move(copy) : std::string(value);
}

std::string VariableName(std::string_view text) {
  std::string name = PathValue(text);
  // After the quotes, percent signs are dropped as well: " %x% " becomes "x".
  if (name.find('%') != std::string::npos) {
    TLeftOutCharacters::Note('%');
    std::erase(name, '%');
    name = Trim(name);
  }
  return name;
}

std::string EscapeArgumentPercents(std::string_view text) {
  return DoubleLonePercents(text, ReferenceOrParameterAt);
}

std::string EscapeMessageText(std::string_view text) {
  // The percents doubled here are "%%" pairs when EscapeBatchSpecials escapes them again, and
  // pairs are kept as they are, so a lone percent is doubled once.
  return EscapeBatchSpecials(EscapeLonePercents(OneLine(text)));
}

std::string EscapeLonePercents(std::string_view text) {
  return DoubleLonePercents(text, VariableReferenceAt);
}

size_t IsVarRefAt(std::string_view text, size_t percent) {
  if (percent >= text.size() || text[percent] != '%') return 0;
  size_t i = percent + 1;
  if (i >= text.size() || !(IsAsciiLetter(text[i]) || text[i] == '_')) return 0;
  ++i;
  while (i < text.size() && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i]) || text[i] == '_')) ++i;
  if (i >= text.size() || text[i] != '%') return 0;
  const std::string_view name = text.substr(percent + 1, i - percent - 1);
  // A reference name may hold only letters, digits and underscores, with no ":" part. A name of
  // exactly two hex digits is not taken as one: EscapePercents turns "%AB%" into "%%AB%%" but
  // keeps "%AG%".
  if (name.size() == 2 && IsHexDigit(name[0]) && IsHexDigit(name[1])) return 0;
  return i + 1 - percent;
}

std::string EscapePercents(std::string_view text) { return DoubleLonePercents(text, IsVarRefAt); }

std::string QuoteIfSpaced(std::string_view text) {
  std::string out;
  AppendQuotedIfSpaced(out, text);
  return out;
}

// Doubling a "%" changes nothing that asks for quotes.
void AppendQuotedIfSpaced(std::string& out, std::string_view text) {
  std::string copy;
  const std::string_view value = PathValueIn(text, copy);
  // The quote test runs on the value before doubling: "My Docs" becomes "\"My Docs\"", while "a%b"
  // becomes "a%%b" without quotes.
  const bool quoted = NeedsQuotes(value);
  if (quoted) out += '"';
  AppendDoubledLonePercents(out, value, ReferenceOrParameterAt);
  if (quoted) out += '"';
}

std::string QuoteOnce(std::string_view text) {
  const std::string trimmed = Trim(text);
  // Only a value the user wrapped in quotes goes through PathValue and is trimmed.
  const bool wrapped = trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"';
  if (wrapped) return '"' + EscapeArgumentPercents(PathValue(trimmed)) + '"';
  // Without the user's quotes the value keeps its blanks.
  std::string value = OneLine(text);
  if (value.find('"') != std::string::npos) {
    TLeftOutCharacters::Note('"');
    std::erase(value, '"');
  }
  return '"' + EscapeArgumentPercents(value) + '"';
}

std::string QuotePath(std::string_view text) {
  return '"' + EscapeArgumentPercents(PathValue(text)) + '"';
}

std::string NormalizeQuotedPath(std::string_view text) {
  std::string path = PathValue(text);
  // A trailing backslash is dropped only from a quoted path longer than three characters: "C:\My
  // Dir\" loses it, while "C:\" and "C:\Dir\" keep theirs.
  if (path.size() > 3 && path.back() == '\\' && NeedsQuotes(path)) path.pop_back();
  return QuoteIfSpaced(path);
}

std::string QuoteArgument(std::string_view argument) {
  // Left bare only when nonempty and free of blanks, tabs and quotes; an empty argument becomes
  // two quotes.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
    return std::string(argument);
  }
  return AlwaysQuotedArgument(argument);
}

std::string AlwaysQuotedArgument(std::string_view argument) {
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    // Backslashes are held back until the next character is known, because only a following quote
    // changes how many are written.
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count as escapes only before a double quote.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // Trailing backslashes are doubled so that the closing quote stays a quote: "dir\" becomes a
  // quoted dir with two backslashes.
  out.append(backslashes * 2, '\\');
  return out + '"';
}

std::string ShieldedArgument(std::string_view argument) {
  const std::string quoted = AlwaysQuotedArgument(argument);
  // Each quote inside the argument adds one to the two wrapping quotes, so the count is odd
  // exactly when the argument holds an odd number of quotes.
  if (std::count(quoted.begin(), quoted.end(), '"') % 2 == 0) {
    return EscapeOutsideQuotes(quoted, kBatchSpecials);
  }
  // With an odd count, cmd.exe's quote state would not match the text's, so every quote and
  // special character gets a caret and cmd.exe never enters quotes.
  std::string out;
  for (char c : quoted) {
    if (c == '"' || IsBatchSpecial(c)) out += '^';
    out += c;
  }
  return out;
}

std::string EscapeOutsideQuotes(std::string_view text, std::string_view characters) {
  std::string out;
  out.reserve(text.size());
  AppendEscapedOutsideQuotes(out, text, characters);
  return out;
}

void AppendEscapedOutsideQuotes(std::string& out, std::string_view text, std::string_view characters) {
  const bool escapesCarets = characters.find('^') != std::string_view::npos;
  bool escaped[256] = {};
  for (char c : characters) escaped[static_cast<unsigned char>(c)] = true;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // The text's own caret escape is copied as a pair, unless carets are themselves to be escaped;
    // a caret as the last character falls through to the normal path.
    if (!quoted && c == '^' && !escapesCarets && i + 1 < text.size()) {
      // The text's own escape: cmd.exe takes the next character as it is, a quote too.
      out += c;
      out += text[++i];
      continue;
    }
    // The quote state flips before the check, so "a&\"b&c\"" becomes "a^&\"b&c\"".
    if (c == '"') quoted = !quoted;
    if (!quoted && escaped[static_cast<unsigned char>(c)]) out += '^';
    out += c;
  }
}

std::string OneLine(std::string_view text) { return ReplaceLineBreaks(text, " "); }

// A caret left at the end would join the next batch line onto this one, so WithoutJoiningCaret
// doubles it.
std::string UserBatchSyntax(std::string_view text) { return WithoutJoiningCaret(OneLine(text)); }

std::string LabelReference(std::string_view name) {
  return EscapeBatchSpecials(EscapeLonePercents(name));
}

std::string TrimmedLabelName(std::string_view name) { return Trim(OneLine(name)); }

std::string LabelNameFault(std::string_view name) {
  const std::string trimmed = TrimmedLabelName(name);
  // An empty result means the name is usable. Blanks around the name are trimmed first, so only
  // inner separators are reported, the first one found.
  const size_t end = trimmed.find_first_of(" \t,;=:");
  if (end == std::string::npos) return {};
  const char c = trimmed[end];
  const std::string character = c == ' '    ? std::string("a blank")
                                : c == '\t' ? std::string("a tab")
                                             : "\"" + std::string(1, c) + "\"";
  return "\"" + trimmed + "\" holds " + character +
         ", where cmd.exe ends a label: GOTO could go to another label or find none. Use a name "
         "without blanks, tabs and any of , ; = :";
}

std::string CommentText(std::string_view text) {
  std::string out;
  AppendCommentText(out, text);
  return out;
}

void AppendCommentText(std::string& out, std::string_view text) {
  std::string copy;
  const size_t start = out.size();
  AppendDoubledLonePercents(out, OnOneLine(text, copy), VariableReferenceAt);
  // The caret test looks only at what this call appended, never at text already in out.
  if (EndsWithJoiningCaret(std::string_view(out).substr(start))) out += '^';
}

std::string EscapeBatchSpecials(std::string_view text) {
  std::string out;
  AppendEscapedBatchSpecials(out, text);
  return out;
}

void AppendEscapedBatchSpecials(std::string& out, std::string_view text) {
  std::string copy;
  // Percents are doubled before the carets are added, and both variable and parameter references
  // are kept.
  AppendEscapedOutsideQuotes(out, EscapeArgumentPercents(OnOneLine(text, copy)), kBatchSpecials);
}

std::string EscapeCallArguments(std::string_view text) {
  // A literal percent becomes four, because CALL expands its arguments a second time and each
  // expansion halves a doubled percent.
  return EscapeOutsideQuotes(DoubleLonePercents(OneLine(text), ReferenceOrParameterAt, "%%%%"),
                             kBatchSpecials);
}

std::string EscapeSetAssignment(std::string_view name, std::string_view value) {
  std::string out;
  AppendEscapedSetAssignment(out, name, value);
  return out;
}

void AppendEscapedSetAssignment(std::string& out, std::string_view name, std::string_view value) {
  std::string assignment;
  assignment.reserve(name.size() + 1 + value.size());
  // Name and value are escaped as one "name=value" text, so they share one quote state: a quote
  // opened in the name covers the value too.
  assignment.append(name).append("=").append(value);
  AppendEscapedBatchSpecials(out, assignment);
}

std::string EscapeEchoText(std::string_view text) {
  // Every percent is doubled here, references included, so echoed text shows "%PATH%" as written;
  // the carets are added first.
  return ReplaceAll(EscapeOutsideQuotes(OneLine(text), kBatchSpecials), "%", "%%");
}

std::string QuoteForCommand(std::string_view text, const TCommandQuoting& quoting) {
  std::string argument = OneLine(text);
  if (quoting.Trimmed) argument = Trim(argument);
  const bool wrapped = argument.size() >= 2 && argument.front() == '"' && argument.back() == '"';
  // With KeepsQuoted, a wrapping pair of quotes is removed whole and added back below. Otherwise a
  // lone leading or trailing quote is dropped without a note.
  if (quoting.KeepsQuoted && wrapped) {
    argument = argument.substr(1, argument.size() - 2);
  } else {
    if (argument.starts_with('"')) argument.erase(0, 1);
    if (argument.ends_with('"')) argument.pop_back();
    if (quoting.Trimmed) argument = Trim(argument);
  }
  if (argument.find('"') != std::string::npos) {
    TLeftOutCharacters::Note('"');
    std::erase(argument, '"');
  }
  argument = EscapeArgumentPercents(argument);
  // For example, with KeepsQuoted the input "\"a b\"" comes back as "\"a b\"", while an unwrapped
  // value is quoted only when it holds one of the options' Specials.
  const bool quoted = (quoting.KeepsQuoted && wrapped) ||
                      argument.find_first_of(quoting.Specials) != std::string::npos;
  return quoted ? "\"" + argument + "\"" : argument;
}

}  // namespace palvetta
