# The form resource tool refuses a page listing it cannot turn into one well-formed
# object: it names the file and line, exits with an error and leaves no output behind.
set(cases
  "object TWzLabel|an object line is: object CLASS NAME"
  "end\nend|nothing may follow the page's object"
  "object TWzLabel L\nend\nCaption text \"x\"|a property belongs to an object, before its children"
  "object TWzLabel L\nend\nMessage text \"x\"|a property belongs to an object"
  "Caption maybe x|the kind is bool, int or text")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 lines)
  list(GET parts 1 message)
  file(WRITE ${WORK}/bad.txt "# comment\nobject TPage P\n${lines}\n")
  file(REMOVE ${WORK}/bad.bin)
  execute_process(COMMAND ${TOOL} --form ${WORK}/bad.txt ${WORK}/bad.bin RESULT_VARIABLE result ERROR_VARIABLE error)
  if(result EQUAL 0 OR NOT error MATCHES "bad.txt:[0-9]+: .*${message}" OR EXISTS ${WORK}/bad.bin)
    message(FATAL_ERROR "listing '${lines}': result ${result}, message '${error}'")
  endif()
endforeach()
# An object left open.
file(WRITE ${WORK}/open.txt "object TPage P\n  object TWzLabel L\n  end\n")
execute_process(COMMAND ${TOOL} --form ${WORK}/open.txt ${WORK}/open.bin RESULT_VARIABLE result ERROR_VARIABLE error)
if(result EQUAL 0 OR NOT error MATCHES "not ended" OR EXISTS ${WORK}/open.bin)
  message(FATAL_ERROR "an open object: result ${result}, message '${error}'")
endif()
