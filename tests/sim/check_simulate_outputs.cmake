# The simulator's output files when something other than a fresh regular
# file is named: one output that cannot be written leaves neither, and a
# link is written through rather than replaced.
#
# -DCLI=fruit-trails-cli -DBASH=bash -DWORK=dir -DCASE=one_output_fails|through_a_link
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(run simulate --games 1 --jobs 1)

if(CASE STREQUAL "one_output_fails")
  # The run file (about 15 KB) fits under a 20 KiB limit on the size of a
  # file, the report (about 26 KB) does not: the write fails as on a full disk.
  execute_process(COMMAND ${BASH} -c "trap '' XFSZ; ulimit -f 20; exec \"$@\"" sh ${CLI} ${run}
                          --json ${WORK}/run.json --report ${WORK}/run.html
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "exits ${rc}, not 2\nstderr: ${err}")
  endif()
  set(expected "fruit-trails-cli: simulate: ${WORK}/run.html: could not be written in full: File too large\n")
  if(NOT err STREQUAL expected)
    message(FATAL_ERROR "says\n${err}instead of\n${expected}")
  endif()
  file(GLOB left RELATIVE ${WORK} ${WORK}/*)
  if(left)
    message(FATAL_ERROR "left files behind: ${left}")
  endif()
elseif(CASE STREQUAL "through_a_link")
  file(WRITE ${WORK}/kept.html "old")
  file(CREATE_LINK kept.html ${WORK}/link.html SYMBOLIC)
  execute_process(COMMAND ${CLI} ${run} --report ${WORK}/link.html RESULT_VARIABLE rc OUTPUT_QUIET
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "exits ${rc}: ${err}")
  endif()
  if(NOT IS_SYMLINK ${WORK}/link.html)
    message(FATAL_ERROR "the link was replaced by a file")
  endif()
  file(READ ${WORK}/kept.html report LIMIT 64)
  string(FIND "${report}" "<!DOCTYPE html>" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "the file the link points to does not hold the report: ${report}")
  endif()
  file(GLOB left RELATIVE ${WORK} ${WORK}/*)
  if(NOT left STREQUAL "kept.html;link.html")
    message(FATAL_ERROR "left other files: ${left}")
  endif()
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
