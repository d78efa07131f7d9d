# Every command line below (arguments separated by commas) must be refused with exit code 2
# and a usage message.
set(cases
  "--level,0"
  "--level,abc"
  "--size,540"
  "--size,0x960"
  "--size,540x-960"
  "--size,99999x10"
  "--autopilot,pilot"
  "--scene,nowhere"
  "--frames,10"
  "--screenshot,x.png,--frames,0"
  "--screenshot="
  "--screenshot,x.png,--bench-frames,5"
  "--bench-frames,-1"
  "--seconds,0"
  "--seconds,abc"
  "--seconds,3,--screenshot,x.png"
  "--unknown-option"
  "stray-argument")
foreach(case IN LISTS cases)
  string(REPLACE "," " " shown "${case}")
  string(REPLACE "," ";" args "${case}")
  execute_process(COMMAND ${TILEKEEP} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "tilekeep ${shown}: exit code ${rc}, expected 2\n${out}${err}")
  endif()
  if(NOT err MATCHES "Usage")
    message(FATAL_ERROR "tilekeep ${shown}: no usage message\n${err}")
  endif()
endforeach()
message(STATUS "${CMAKE_CURRENT_LIST_FILE}: every bad command line was refused")
