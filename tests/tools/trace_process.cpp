// Asks a running program for its bug report, as any other process can (support/
// trace_request.h), and prints the answer.
//
//   trace_process PID SIZE [MAPPING_SIZE]
//
// SIZE is the parameter of the thread started at the program's swTraceProcess. The
// answer mapping is MAPPING_SIZE bytes (default: SIZE; 0: none is made). With SIZE above
// 0 the mapping's text (up to its zero byte) goes to standard output as it is (UTF-8);
// with SIZE 0 or below the program puts its report on the clipboard, which is emptied
// first and printed afterwards (as UTF-8). Standard error gets "exit code: N", the
// thread's exit code. Exit code 0 when the thread ended within a minute, 1 otherwise.

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/utf.h"
#include "support/clipboard_text.h"
#include "support/trace_request.h"

namespace {

void WriteOut(const std::string& bytes) {
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: trace_process PID SIZE [MAPPING_SIZE]\n");
    return 1;
  }
  palvetta::TTraceRequest request;
  request.ProcessId = static_cast<DWORD>(std::wcstoul(argv[1], nullptr, 10));
  request.Size = static_cast<int32_t>(std::wcstol(argv[2], nullptr, 10));
  request.MappingSize = request.Size > 0 ? static_cast<uint32_t>(request.Size) : 0;
  if (argc > 3) request.MappingSize = static_cast<uint32_t>(std::wcstoul(argv[3], nullptr, 10));
  if (request.Size < 1) palvetta::SetClipboardText(L"");
  const palvetta::TTraceAnswer answer = palvetta::RequestTrace(request);
  if (!answer.Error.empty()) {
    std::fprintf(stderr, "%s\n", answer.Error.c_str());
    return 1;
  }
  if (request.Size < 1) {
    const std::wstring text = palvetta::ClipboardText();
    WriteOut(palvetta::Utf16ToUtf8(std::u16string(text.begin(), text.end())));
  } else {
    WriteOut(palvetta::AnswerText(answer.Mapping));
  }
  std::fprintf(stderr, "exit code: %lu\n", answer.ExitCode);
  return 0;
}
