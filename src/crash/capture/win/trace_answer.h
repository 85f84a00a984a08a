#pragma once
// The way back of a trace request's answer: the report as UTF-8 text with a terminating
// zero in the mapping the requesting process made beforehand, "Global\swTraceProcessMap",
// else "swTraceProcessMap".

#include <windows.h>

#include <cstdint>
#include <string_view>

namespace palvetta {

// Copies the text and a zero byte to the start of the mapping, the text cut to size - 1
// bytes when it is as long as size or longer. The requester's size is not trusted: the
// copy never goes past the end of the mapping as this process sees it (the text is cut
// to fit, zero byte included). False when the mapping cannot be written or size is
// below 1.
bool WriteAnswerToMapping(HANDLE mapping, std::string_view utf8, int32_t size) noexcept;

// WriteAnswerToMapping into the requester's mapping; false when there is none.
bool WriteTraceAnswer(std::string_view utf8, int32_t size) noexcept;

}  // namespace palvetta
