# Runs the simulator with bad input and checks that it refuses it as it
# should: status 2, the one expected line on standard error, nothing on
# standard output, and no file left behind, whole or half written.
#
# -DCLI=fruit-trails-cli -DWORK=dir -DCASE=name, then the case's own
# arguments below; the cases are listed in CMakeLists.txt.

cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

if(CASE STREQUAL "damaged_shard")
  # A real run file cut short, as a copy interrupted half way leaves it.
  execute_process(COMMAND ${CLI} simulate --games 3 --jobs 1 --json ${WORK}/good.json RESULT_VARIABLE rc
                  OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not make a run file to damage (status ${rc})")
  endif()
  file(READ ${WORK}/good.json text LIMIT 120)
  file(WRITE ${WORK}/damaged.json "${text}")
  file(REMOVE ${WORK}/good.json)
endif()

separate_arguments(args UNIX_COMMAND "${ARGS}")
list(TRANSFORM args REPLACE "%WORK%" "${WORK}")
string(REPLACE "%WORK%" "${WORK}" expected "${EXPECT_ERROR}")
execute_process(COMMAND ${CLI} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "exits ${rc}, not 2\nstderr: ${err}")
endif()
if(NOT err STREQUAL "${expected}\n")
  message(FATAL_ERROR "says\n${err}instead of\n${expected}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "printed on standard output:\n${out}")
endif()
file(GLOB left RELATIVE ${WORK} ${WORK}/*)
list(REMOVE_ITEM left damaged.json)
if(left)
  message(FATAL_ERROR "left files behind: ${left}")
endif()
