// Feeds any bytes to the assistant page reader. It must stop inside the bytes and always
// give a page that starts with its three page buttons.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "crash/assistant/wz_page_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace palvetta;
  const TPageReadResult result = ReadPageResource(std::span<const uint8_t>(data, size));
  if (result.Page.Items.size() < 3) std::abort();
  for (const auto& item : result.Page.Items) {
    if (!item) std::abort();
  }
  return 0;
}
