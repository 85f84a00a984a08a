// Holds the PostScript test printer (support/postscript_printer.h) in the prefix, as the
// default printer, for a test driven from the Linux side:
//   test_printer_tool NAME UNIX_OUTPUT_FILE
// prints "ready" once the printer is there and removes it when its input ends.
#include <windows.h>

#include <cstdio>
#include <exception>
#include <string>

#include "support/postscript_printer.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::printf("usage: test_printer_tool NAME UNIX_OUTPUT_FILE\n");
    return 2;
  }
  try {
    const std::wstring output = argv[2];
    palvetta::TPostScriptTestPrinter printer(argv[1], std::string(output.begin(), output.end()));
    printer.MakeDefault();
    std::printf("ready\n");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    return 0;
  } catch (const std::exception& error) {
    std::printf("failed: %s\n", error.what());
    return 1;
  }
}
