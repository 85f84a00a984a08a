#pragma once
// The clipboard's Unicode text, read and set by tests.

#include <string>

namespace palvetta {

// Empty when the clipboard holds no text or cannot be opened.
std::wstring ClipboardText();
// Replaces the clipboard's content; an empty text leaves it empty.
bool SetClipboardText(const std::wstring& text);

}  // namespace palvetta
