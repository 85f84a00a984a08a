/*
 * Reads and replaces the clipboard's Unicode text, opening the clipboard without an owner window
 * and closing it again on every path once it has opened.
 */
#include "support/clipboard_text.h"

#include <windows.h>

#include <cstring>

namespace palvetta {

std::wstring ClipboardText() {
  if (!OpenClipboard(nullptr)) return {};
  std::wstring text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* locked = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = locked;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

bool SetClipboardText(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return false;
  bool done = EmptyClipboard() != 0;
  if (done && !text.empty()) {
    // Counts the null terminator too: "ab" needs (2 + 1) × 2 = 6 bytes.
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    void* target = block ? GlobalLock(block) : nullptr;
    if (target) {
      std::memcpy(target, text.c_str(), bytes);
      GlobalUnlock(block);
    }
    // After a successful SetClipboardData the system owns the block, so the block is freed here
    // only when that handoff failed.
    done = target && SetClipboardData(CF_UNICODETEXT, block);
    if (!done && block) GlobalFree(block);
  }
  CloseClipboard();
  return done;
}

}  // namespace palvetta
