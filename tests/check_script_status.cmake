# Runs the runner on one script and checks its exit status and the single
# line it writes to standard error.
#
#   -DRUNNER=path to fruit-trails-cli
#   -DSCRIPT=path to the script
#   -DSTDIN=ON           feed the script on standard input ("script -")
#   -DEXPECT_STATUS=N and -DEXPECT_ERROR=LINE, or else the script's first line:
#   "# exits N with: LINE:REASON", where the runner must print SCRIPT:LINE:REASON.

if(NOT DEFINED EXPECT_STATUS)
  file(STRINGS ${SCRIPT} header LIMIT_COUNT 1)
  if(NOT header MATCHES "^# exits ([0-9]+) with: (.*)$")
    message(FATAL_ERROR "${SCRIPT}: the first line must read '# exits N with: LINE: REASON'")
  endif()
  set(EXPECT_STATUS ${CMAKE_MATCH_1})
  if(STDIN)
    set(EXPECT_ERROR "<stdin>:${CMAKE_MATCH_2}")
  else()
    set(EXPECT_ERROR "${SCRIPT}:${CMAKE_MATCH_2}")
  endif()
endif()

if(STDIN)
  execute_process(COMMAND ${RUNNER} script - INPUT_FILE ${SCRIPT}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
else()
  execute_process(COMMAND ${RUNNER} script ${SCRIPT}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()

if(NOT status STREQUAL EXPECT_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}; standard error:\n${err}")
endif()
if(NOT err STREQUAL "${EXPECT_ERROR}\n")
  message(FATAL_ERROR "standard error was\n  [${err}]\nexpected the one line\n  [${EXPECT_ERROR}]")
endif()
