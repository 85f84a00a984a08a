#pragma once
// The reader of the binary form-stream format (the "TPF0" signature): a settings resource
// is one object (class "TStackward", object "Stackward") whose properties are the
// settings; an assistant's page is an object with nested item objects. Only the value
// types these resources can hold are understood.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "crash/settings/sw_property.h"

namespace palvetta {

enum TFormStreamStatus {
  fsComplete,     // the properties' end marker was reached
  fsBadHeader,    // not a settings object: nothing was read
  fsUnknownType,  // a value type the reader does not know stopped it
  fsTruncated,    // the bytes ended inside the properties
};

struct TFormStreamResult {
  TFormStreamStatus Status = fsComplete;
  uint8_t UnknownType = 0;  // with fsUnknownType
};

// Appends the properties of the stream to props; those read before a fault stay. Reading
// never passes the end of the bytes, whatever lengths the stream claims.
TFormStreamResult ReadSettingsStream(std::span<const uint8_t> bytes, std::vector<TSWProperty>& props);

// One object of a form stream with its properties and the objects nested in it.
struct TFormObject {
  std::string ClassName;
  std::string Name;
  std::vector<TSWProperty> Props;
  std::vector<TFormObject> Children;
};

// Reads the object that follows the "TPF0" signature, with its nested objects, into root.
// What was read before a fault stays (fsBadHeader: nothing). Nesting deeper than any form
// needs counts as truncated, so a hostile stream cannot exhaust the stack.
TFormStreamResult ReadFormStream(std::span<const uint8_t> bytes, TFormObject& root);

// The message shown for a value type the reader does not know.
std::u16string InvalidSettingsResourceMessage(uint8_t typeCode);

}  // namespace palvetta
