#include "crash/assistant/wz_items.h"

#include "base/utf.h"

namespace palvetta {
namespace {

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view part) {
  if (part.size() > text.size()) return false;
  for (size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (EqualsIgnoringCase(text.substr(i, part.size()), part)) return true;
  }
  return false;
}

std::u16string WithLineBreaks(std::u16string text) {
  for (size_t at = text.find(u"%lf%"); at != std::u16string::npos; at = text.find(u"%lf%", at + 2)) {
    text.replace(at, 4, u"\r\n");
  }
  return text;
}

}  // namespace

bool FormTruth(std::u16string_view value) {
  return EqualsIgnoringCase(value, u"yes") || EqualsIgnoringCase(value, u"true") || value == u"1";
}

int FormInteger(std::u16string_view value) {
  size_t i = 0;
  const bool negative = !value.empty() && value[0] == u'-';
  if (negative) ++i;
  if (i == value.size()) return 0;
  long long number = 0;
  for (; i < value.size(); ++i) {
    if (value[i] < u'0' || value[i] > u'9') return 0;
    number = number * 10 + (value[i] - u'0');
    if (number > 0x7FFFFFFF) return 0;
  }
  return static_cast<int>(negative ? -number : number);
}

void TWzItem::ApplyProperty(std::string_view name, const std::u16string& value) {
  if (name == "Spacing") {
    FSpacing = FormInteger(value);
  } else if (name == "Enabled") {
    FEnabled = FormTruth(value);
  } else if (name == "OutputName") {
    FOutputName = value;
  } else if (name == "OutputType") {
    FOutputType = ContainsIgnoringCase(value, u"ownSection") ? otOwnSection : otHeader;
  }
}

void TWzButton::ApplyProperty(std::string_view name, const std::u16string& value) {
  if (name == "MinWidth") {
    FMinWidth = FormInteger(value);
  } else if (name == "Caption") {
    FCaption = value;
  } else if (name == "NoOwnerDraw") {
    FNoOwnerDraw = FormTruth(value);
  } else if (name == "Visible") {
    FInvisible = !FormTruth(value);
  } else {
    TWzItem::ApplyProperty(name, value);
  }
}

void TWzLabel::ApplyProperty(std::string_view name, const std::u16string& value) {
  if (name == "Caption") {
    FCaption = value;
  } else {
    TWzItem::ApplyProperty(name, value);
  }
}

bool TWzLabel::IsHead() const {
  const std::u16string caption = ShownCaption();
  return FOneLine && !caption.empty() && (caption.back() == u':' || caption.back() == u'?');
}

void TWzEdit::ApplyProperty(std::string_view name, const std::u16string& value) {
  if (name == "Text") {
    FText = WithLineBreaks(value);
  } else if (name == "Lines") {
    FLines = FormInteger(value);
  } else if (name == "Optional") {
    FOptional = FormTruth(value);
  } else if (name == "Colored") {
    FNColored = !FormTruth(value);
  } else if (name == "Valid") {
    FNValid = !FormTruth(value);
  } else {
    TWzItem::ApplyProperty(name, value);
  }
}

void TWzCheckBox::ApplyProperty(std::string_view name, const std::u16string& value) {
  if (name == "Caption" || name == "Text") {
    FCaption = value;
  } else if (name == "Checked") {
    FChecked = FormTruth(value);
  } else {
    TWzItem::ApplyProperty(name, value);
  }
}

void TWzImage::ApplyProperty(std::string_view name, const std::u16string& value) {
  if (name == "Width") {
    FRect.Right = FRect.Left + FormInteger(value);
  } else if (name == "Height") {
    FRect.Bottom = FRect.Top + FormInteger(value);
  } else if (name == "File") {
    FFile = value;
  } else if (name == "Clickable") {
    FClickable = FormTruth(value);
  } else if (name == "Border") {
    FBorder = FormTruth(value);
  } else {
    TWzItem::ApplyProperty(name, value);
  }
}

}  // namespace palvetta
