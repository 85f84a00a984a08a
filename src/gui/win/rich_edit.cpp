/*
 * Picks the RichEdit window class the system provides and moves plain text into and out of such a
 * control. Text goes in as UTF-16 through EM_STREAMIN, whose callback hands over the widened
 * string piece by piece. It comes out through EM_GETTEXTEX, sized by EM_GETTEXTLENGTHEX, and is
 * then narrowed to UTF-8.
 */
#include "gui/win/rich_edit.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "base/win/wide.h"

namespace palvetta {
namespace {

struct TStreamSource {
  std::wstring_view Text;
  std::size_t At = 0;  // in bytes
};

// EM_STREAMIN calls this repeatedly, and a read count of zero ends the stream. The size is rounded
// down to even so that no unit is split: a 7-byte buffer takes 6.
DWORD CALLBACK ReadText(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
  auto* source = reinterpret_cast<TStreamSource*>(cookie);
  const std::size_t total = source->Text.size() * sizeof(wchar_t);
  // Whole UTF-16 units only.
  const std::size_t count = std::min(static_cast<std::size_t>(size) & ~std::size_t{1}, total - source->At);
  std::memcpy(buffer, reinterpret_cast<const char*>(source->Text.data()) + source->At, count);
  source->At += count;
  *read = static_cast<LONG>(count);
  return 0;
}

const wchar_t* LoadRichEditClass() {
  if (LoadLibraryW(L"msftedit.dll")) return MSFTEDIT_CLASS;
  if (LoadLibraryW(L"riched20.dll")) return RICHEDIT_CLASSW;
  throw std::runtime_error("No RichEdit control is available");
}

}  // namespace

const wchar_t* RichEditClass() {
  // The library is loaded on the first call only. If that call throws, the static stays
  // uninitialised and the next call tries again.
  static const wchar_t* const name = LoadRichEditClass();
  return name;
}

void StreamInText(HWND editor, std::string_view text) {
  const std::wstring wide = Widen(text);
  TStreamSource source{wide};
  EDITSTREAM stream = {};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = &ReadText;
  SendMessageW(editor, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
}

std::string RichEditText(HWND editor) {
  GETTEXTLENGTHEX length = {GTL_USECRLF | GTL_NUMCHARS | GTL_PRECISE, 1200};
  const auto count = SendMessageW(editor, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
  if (count <= 0) return {};
  // One unit more than the count, for the terminator that EM_GETTEXTEX writes. Code page 1200 is
  // UTF-16, which matches the wide buffer.
  std::wstring text(static_cast<std::size_t>(count) + 1, L'\0');
  GETTEXTEX get = {};
  get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  get.flags = GT_USECRLF;
  get.codepage = 1200;
  const auto copied = SendMessageW(editor, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(copied, 0)));
  return Narrow(text);
}

}  // namespace palvetta
