# Runs tilekeep-sim twice with the same options and fails unless the JSON reports (wall_seconds
# aside) and the traces are identical.
# Usage: cmake -DSIM=<exe> -DWORK=<dir> [-DARGS="<options>"] [-DEXPECT=<regex>] -P CompareRuns.cmake
# EXPECT, when given, must match the report.
if(NOT DEFINED ARGS)
  set(ARGS "--level 1 --seed 7 --autopilot builder")
endif()
separate_arguments(ARGS)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(run 1 2)
  execute_process(
    COMMAND "${SIM}" ${ARGS} --json --trace "${WORK}/trace${run}.jsonl"
    OUTPUT_VARIABLE out${run}
    RESULT_VARIABLE rc${run})
  if(NOT rc${run} EQUAL 0)
    message(FATAL_ERROR "tilekeep-sim run ${run} exited with ${rc${run}}")
  endif()
  string(STRIP "${out${run}}" out${run})
  string(REGEX REPLACE "\"wall_seconds\":[^,]*," "" report${run} "${out${run}}")
endforeach()
message(STATUS "report: ${out1}")
if(DEFINED EXPECT AND NOT out1 MATCHES "${EXPECT}")
  message(FATAL_ERROR "the report does not match ${EXPECT}")
endif()
if(NOT report1 STREQUAL report2)
  message(FATAL_ERROR "the reports differ:\n${out1}\n${out2}")
endif()
file(SHA256 "${WORK}/trace1.jsonl" trace1)
file(SHA256 "${WORK}/trace2.jsonl" trace2)
if(NOT trace1 STREQUAL trace2)
  message(FATAL_ERROR "the traces differ: ${WORK}/trace1.jsonl ${WORK}/trace2.jsonl")
endif()
file(READ "${WORK}/trace1.jsonl" trace)
string(LENGTH "${trace}" traceLength)
if(traceLength EQUAL 0)
  message(FATAL_ERROR "the trace is empty")
endif()
