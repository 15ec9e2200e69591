# Runs one fuzz target for a fixed time from its committed seeds, with new
# inputs kept in a scratch directory that starts empty every run, and fails
# on a finding (the input that found it is left in FINDINGS). The targets
# whose seeds are encoded from the scenario scripts also get them encoded
# afresh, so that a change of the layout, the fields or the saved-game
# format never leaves them with stale seeds only.
#
#   -DFUZZER=path to the target  -DNAME=its name  -DSEEDS=its seed corpus
#   -DSCRATCH=a directory to empty  -DFINDINGS=where findings go  -DSECONDS=N
#   -DINPUTS=path to fuzz_inputs  -DSCRIPTS=the scenario scripts' directory

file(REMOVE_RECURSE ${SCRATCH} ${SCRATCH}-seeds)
file(MAKE_DIRECTORY ${SCRATCH} ${FINDINGS})
set(corpora ${SCRATCH} ${SEEDS})
if(NAME STREQUAL "play" OR NAME STREQUAL "operations" OR NAME STREQUAL "snapshot" OR NAME STREQUAL "record")
  file(GLOB scripts ${SCRIPTS}/*.ft)
  execute_process(COMMAND ${INPUTS} seeds ${SCRATCH}-seeds ${scripts} RESULT_VARIABLE encoded)
  if(NOT encoded EQUAL 0)
    message(FATAL_ERROR "the scenario scripts could not be encoded as seeds")
  endif()
  list(APPEND corpora ${SCRATCH}-seeds/${NAME})
endif()
execute_process(COMMAND ${FUZZER} -seed=1 -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                        -artifact_prefix=${FINDINGS}/ ${corpora}
                RESULT_VARIABLE status ERROR_VARIABLE log)
string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" runs "${log}")
string(REGEX MATCH "stat::average_exec_per_sec: *[0-9]+" rate "${log}")
string(REGEX MATCH "frames checked: *[0-9]+" frames "${log}")
string(REGEX MATCH "[a-z ]+ accepted: [^\n]*" accepted "${log}")
message("${runs}\n${rate}\n${frames}\n${accepted}")
if(NOT status EQUAL 0)
  string(LENGTH "${log}" length)
  math(EXPR start "${length} - 6000")
  if(start LESS 0)
    set(start 0)
  endif()
  string(SUBSTRING "${log}" ${start} -1 tail)
  message(FATAL_ERROR "${FUZZER} found something (status ${status}); the input is in ${FINDINGS}\n${tail}")
endif()
