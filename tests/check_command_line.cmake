# Runs fruit-trails-cli with one command line and checks its status and what
# it printed: with EXPECT_OUT, standard output starts with it and standard
# error is empty; with EXPECT_ERROR, standard error is that one line and
# standard output is empty.
#
# -DCLI=fruit-trails-cli "-DARGS=..." -DEXPECT_STATUS=N and EXPECT_OUT or EXPECT_ERROR
cmake_minimum_required(VERSION 3.25)
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${CLI} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL EXPECT_STATUS)
  message(FATAL_ERROR "exits ${rc}, not ${EXPECT_STATUS}\nstderr: ${err}")
endif()
if(DEFINED EXPECT_OUT)
  string(LENGTH "${EXPECT_OUT}" length)
  string(SUBSTRING "${out}" 0 ${length} start)
  if(NOT start STREQUAL EXPECT_OUT)
    message(FATAL_ERROR "prints\n${out}\ninstead of a text starting\n${EXPECT_OUT}")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "says on standard error: ${err}")
  endif()
else()
  if(NOT err STREQUAL "${EXPECT_ERROR}\n")
    message(FATAL_ERROR "says\n${err}instead of\n${EXPECT_ERROR}")
  endif()
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "printed on standard output:\n${out}")
  endif()
endif()
