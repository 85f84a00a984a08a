#pragma once
// Turns a page's form resource into the page's items and settings: the three page
// buttons first (Continue, Skip, Cancel), then the resource's items in order.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "crash/assistant/wz_items.h"

namespace palvetta {

// The indexes of the page buttons among a page's items.
enum TPageButton { pbContinue = 0, pbSkip = 1, pbCancel = 2 };

struct TWzPageModel {
  std::u16string Name;
  std::u16string Message;
  std::u16string ActiveControl;
  std::u16string OnAction;  // the handler's name as the resource gives it
  int MinWidth = 0;
  int Timer = 0;  // milliseconds, 0 none
  std::vector<std::shared_ptr<TWzItem>> Items;

  TWzButton& PageButton(TPageButton which) const { return static_cast<TWzButton&>(*Items[which]); }
};

// The three page buttons alone: what a page without a resource has.
TWzPageModel EmptyPageModel();

struct TPageReadResult {
  TWzPageModel Page;
  // A value type the reader does not know stopped it (the page keeps what was read).
  bool UnknownType = false;
  uint8_t TypeCode = 0;
};

// Reads the bytes of a page's resource; bytes without the form-stream signature give the
// three page buttons alone.
TPageReadResult ReadPageResource(std::span<const uint8_t> bytes);

// The alert for a value type the reader does not know.
std::u16string InvalidAssistantResourceMessage(uint8_t typeCode);

}  // namespace palvetta
