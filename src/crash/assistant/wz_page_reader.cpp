#include "crash/assistant/wz_page_reader.h"

#include <string>

#include "base/utf.h"
#include "crash/settings/form_stream.h"

namespace palvetta {
namespace {

std::u16string PropertyText(const TSWProperty& prop) {
  switch (prop.Typ) {
    case ptInteger: return Utf8ToUtf16(std::to_string(prop.VInt));
    case ptBoolean: return prop.VBool ? u"1" : u"0";
    default: return prop.VStr;
  }
}

// The item of an object of class className (first character already "T"), or nothing
// when the object is the page itself.
std::shared_ptr<TWzItem> NewItem(const std::string& className, const std::u16string& name) {
  if (className == "TWzButton") return std::make_shared<TWzButton>(name, u"");
  if (className == "TWzLabel") return std::make_shared<TWzLabel>(name);
  if (className == "TWzEdit") return std::make_shared<TWzEdit>(name);
  if (className == "TWzCheckBox") return std::make_shared<TWzCheckBox>(name);
  if (className == "TWzImage") return std::make_shared<TWzImage>(name);
  return nullptr;
}

void ApplyToPage(TWzPageModel& page, const TSWProperty& prop) {
  const std::u16string value = PropertyText(prop);
  if (prop.Name == "MinWidth") {
    page.MinWidth = FormInteger(value);
  } else if (prop.Name == "Message") {
    page.Message = value;
  } else if (prop.Name == "ActiveControl") {
    page.ActiveControl = value;
  } else if (prop.Name == "Timer") {
    page.Timer = FormInteger(value);
  } else if (prop.Name == "OnAction") {
    page.OnAction = value;
  }
}

// The object and its children, in stream order.
void AddObject(TWzPageModel& page, const TFormObject& object, bool& named) {
  std::u16string name = Utf8ToUtf16(object.Name);
  if (name == u"AbortBtn") name = u"CancelBtn";
  std::string className = object.ClassName;
  if (!className.empty()) className[0] = 'T';
  std::shared_ptr<TWzItem> item = NewItem(className, name);
  if (item && item->Kind() == ikButton) {
    for (int i = pbContinue; i <= pbCancel; ++i) {
      if (page.Items[i]->FName == name) item = page.Items[i];
    }
  }
  if (item) {
    if (item->FIndex == 0 && item != page.Items[pbContinue]) {
      item->FIndex = static_cast<int>(page.Items.size());
      page.Items.push_back(item);
    }
    for (const TSWProperty& prop : object.Props) item->ApplyProperty(prop.Name, PropertyText(prop));
  } else {
    if (!named) page.Name = name;
    named = true;
    for (const TSWProperty& prop : object.Props) ApplyToPage(page, prop);
  }
  for (const TFormObject& child : object.Children) AddObject(page, child, named);
}

}  // namespace

TWzPageModel EmptyPageModel() {
  TWzPageModel page;
  const char16_t* names[] = {u"ContinueBtn", u"SkipBtn", u"CancelBtn"};
  const char16_t* captions[] = {u"Next >", u"Skip", u"Cancel"};
  for (int i = pbContinue; i <= pbCancel; ++i) {
    auto button = std::make_shared<TWzButton>(names[i], captions[i]);
    button->FIndex = i;
    button->FTabStop = true;
    page.Items.push_back(button);
  }
  return page;
}

TPageReadResult ReadPageResource(std::span<const uint8_t> bytes) {
  TPageReadResult result;
  result.Page = EmptyPageModel();
  TFormObject root;
  const TFormStreamResult read = ReadFormStream(bytes, root);
  if (read.Status == fsBadHeader) return result;
  bool named = false;
  AddObject(result.Page, root, named);
  if (read.Status == fsUnknownType) {
    result.UnknownType = true;
    result.TypeCode = read.UnknownType;
  }
  return result;
}

std::u16string InvalidAssistantResourceMessage(uint8_t typeCode) {
  return u"Internal error: Invalid assistant resource (" + Utf8ToUtf16(std::to_string(typeCode)) + u").";
}

}  // namespace palvetta
