# The settings resource tool refuses a listing it cannot read faithfully, and one the
# reporter would misread (a key no row of the settings table has, a key listed with
# another kind than its row's, a password whose text does not decipher with the account
# and server listed, a plain password for a setting that is none): it names the file and
# line, exits with an error and leaves no output file behind, so the build stops there.
# A password in its enciphered form, made by the tool itself from the plain one, passes.
set(cases
  "Key maybe true|the kind is bool, int, text or password"
  "SmtpPassword text \"s3cret\"|SmtpPassword does not decipher with the SmtpAccount and SmtpServer listed.*SmtpPassword password"
  "HttpPassword text \"hunter22\"|HttpPassword does not decipher with the HttpAccount and HttpServer listed"
  "MailAddr password \"s3cret\"|MailAddr is no password setting"
  "AutoSend bool yes|a bool is true or false"
  "FreezeTimeout int 4294967296|an int is a decimal number of 32 bits"
  "MailAddr text \"open|no closing double quote"
  "MailAddr text \"a\\qb\"|unknown escape"
  "MailAddr text \"x\" extra|unexpected text after the value"
  "NoSuchSetting bool true|unknown setting NoSuchSetting"
  "enabled bool true|unknown setting enabled"
  "FreezeTimeout text \"60000\"|FreezeTimeout is a setting of kind int, listed as text"
  "AutoSend int 1|AutoSend is a setting of kind bool, listed as int")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 line)
  list(GET parts 1 message)
  file(WRITE ${WORK}/bad.txt "# comment\nEnabled bool true\n${line}\nSmtpServer text \"mail.example.org\"\n"
       "SmtpAccount text \"ann\"\nHttpServer text \"reports.example.org\"\n")
  file(REMOVE ${WORK}/bad.bin)
  execute_process(COMMAND ${TOOL} ${WORK}/bad.txt ${WORK}/bad.bin RESULT_VARIABLE result ERROR_VARIABLE error)
  if(result EQUAL 0 OR NOT error MATCHES "bad.txt:3: .*${message}" OR EXISTS ${WORK}/bad.bin)
    message(FATAL_ERROR "listing line '${line}': result ${result}, message '${error}'")
  endif()
endforeach()

# The stored form the tool makes of a plain password is taken back as text, with the same
# account and server; with another server it does not decipher.
file(WRITE ${WORK}/plain.txt "SmtpServer text \"mail.example.org\"\nSmtpAccount text \"ann\"\n"
     "SmtpPassword password \"s3cret\"\n")
file(REMOVE ${WORK}/plain.bin)
execute_process(COMMAND ${TOOL} ${WORK}/plain.txt ${WORK}/plain.bin RESULT_VARIABLE result ERROR_VARIABLE error)
file(READ ${WORK}/plain.bin resource HEX)
# The value follows the name, its type code 0x0c and a 4-byte length.
string(HEX "SmtpPassword" name)
string(REGEX MATCH "${name}0c([0-9a-f][0-9a-f])000000" found "${resource}")
if(NOT result EQUAL 0 OR NOT found)
  message(FATAL_ERROR "a plain password: result ${result}, message '${error}'")
endif()
math(EXPR length "0x${CMAKE_MATCH_1}")
string(FIND "${resource}" "${found}" at)
string(LENGTH "${found}" skip)
math(EXPR at "${at} + ${skip}")
math(EXPR hexLength "${length} * 2")
string(SUBSTRING "${resource}" ${at} ${hexLength} storedHex)
set(stored "")
foreach(i RANGE 0 ${hexLength} 2)
  if(i LESS hexLength)
    string(SUBSTRING "${storedHex}" ${i} 2 byte)
    math(EXPR code "0x${byte}")
    string(ASCII ${code} character)
    string(APPEND stored "${character}")
  endif()
endforeach()
foreach(server_and_result "mail.example.org|0" "other.example.org|1")
  string(REPLACE "|" ";" parts "${server_and_result}")
  list(GET parts 0 server)
  list(GET parts 1 wanted)
  file(WRITE ${WORK}/stored.txt "SmtpServer text \"${server}\"\nSmtpAccount text \"ann\"\n"
       "SmtpPassword text \"${stored}\"\n")
  execute_process(COMMAND ${TOOL} ${WORK}/stored.txt ${WORK}/stored.bin RESULT_VARIABLE result ERROR_VARIABLE error)
  if((wanted EQUAL 0 AND NOT result EQUAL 0) OR (wanted EQUAL 1 AND result EQUAL 0))
    message(FATAL_ERROR "the stored form '${stored}' with ${server}: result ${result}, message '${error}'")
  endif()
endforeach()
