# palvetta.exe and its twin with the reporter's Enabled off (scripts/bench_reporter.sh)
# have the same sections, at the same addresses and file offsets, of the same sizes: a
# twin linked another way measures the linkers beside the setting. Only the export
# directory's size may differ, since it holds the file's own name.
# Expects PROGRAM, TWIN and OBJDUMP.

# One "name address offset size" line per section of the image.
function(section_layout image out_var)
  execute_process(COMMAND ${OBJDUMP} -h ${image} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  # Idx Name Size VMA LMA File-offset Align
  string(REGEX MATCHALL "\n +[0-9]+ +[^ ]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+" rows "${headers}")
  if(NOT rows)
    message(FATAL_ERROR "no sections found in ${image}")
  endif()
  set(layout "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^\n +[0-9]+ +([^ ]+) +([0-9a-f]+) +([0-9a-f]+) +[0-9a-f]+ +([0-9a-f]+)$"
      "\\1 \\3 \\4 \\2" section "${row}")
    string(REGEX REPLACE "^(\\.edata [0-9a-f]+ [0-9a-f]+) [0-9a-f]+$" "\\1" section "${section}")
    string(APPEND layout "${section}\n")
  endforeach()
  set(${out_var} "${layout}" PARENT_SCOPE)
endfunction()

section_layout(${PROGRAM} program)
section_layout(${TWIN} twin)
message(STATUS "sections (name, address, file offset, size) of ${PROGRAM}:\n${program}")
if(NOT program STREQUAL twin)
  message(STATUS "and of ${TWIN}:\n${twin}")
  message(FATAL_ERROR "the twin's sections differ")
endif()
