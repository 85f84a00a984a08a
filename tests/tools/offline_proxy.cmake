# palvetta.exe checks for updates a few seconds after it starts. This makes WinHTTP's
# default proxy in the Wine prefix a closed port on 127.0.0.1, so that such a check fails
# at once, asks no name server and sends nothing off the machine; addresses on this
# machine (the servers that tests start themselves) bypass the proxy.
# Expects EMULATOR (wine64) and LOG; the Wine environment comes from the test's.
#
# The registry value is WinHTTP's settings record: a header (0x18, 0, then 2 for a named
# proxy), the proxy and the bypass list, each as a 32-bit length and its characters.
set(record "180000000000000002000000")
foreach(text IN ITEMS "127.0.0.1:9" "<local>;127.0.0.1;localhost")
  string(LENGTH "${text}" length)  # below 256: one byte and three zero bytes
  math(EXPR low_byte "${length}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" low_byte "${low_byte}")
  if(length LESS 16)
    set(low_byte "0${low_byte}")
  endif()
  string(HEX "${text}" characters)
  string(APPEND record "${low_byte}000000${characters}")
endforeach()

# Into a file, not a pipe: when this starts the Wine server, the system processes it
# starts inherit the output and keep a pipe open for as long as the server runs.
execute_process(
  COMMAND ${EMULATOR} reg add "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Connections"
          /v WinHttpSettings /t REG_BINARY /d ${record} /f
  OUTPUT_FILE "${LOG}" ERROR_FILE "${LOG}" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  file(READ "${LOG}" output)
  message(FATAL_ERROR "reg add WinHttpSettings: exit code ${code}: ${output}")
endif()
