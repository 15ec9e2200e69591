# Four shards of one run through GNU parallel on this machine, merged, give
# the figures and totals of the same run made in one piece.
#
# -DCLI=fruit-trails-cli -DPARALLEL=parallel -DWORK=dir
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(run simulate --games 48 --seed 424242 --policy sensible)

execute_process(COMMAND ${CLI} ${run} --jobs 2 --json ${WORK}/one.json RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the run in one piece exits ${rc}")
endif()

execute_process(COMMAND ${PARALLEL} --will-cite --halt now,fail=1 -j 4 ${CLI} ${run} --jobs 1 --shard {}/4
                        --json ${WORK}/shard{}.json ::: 0 1 2 3
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "parallel exits ${rc}: ${err}")
endif()

execute_process(COMMAND ${CLI} simulate merge ${WORK}/shard0.json ${WORK}/shard1.json ${WORK}/shard2.json
                        ${WORK}/shard3.json --json ${WORK}/merged.json --report ${WORK}/merged.html
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "merge exits ${rc}: ${err}")
endif()

file(READ ${WORK}/one.json one)
file(READ ${WORK}/merged.json merged)
foreach(member summary totals)
  string(JSON a GET "${one}" ${member})
  string(JSON b GET "${merged}" ${member})
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "the merged ${member} differs from the run in one piece:\n${b}\n--- one piece:\n${a}")
  endif()
endforeach()
string(JSON partial GET "${merged}" partial)
if(partial)
  message(FATAL_ERROR "the merge of all four shards says it is partial")
endif()
if(NOT EXISTS ${WORK}/merged.html)
  message(FATAL_ERROR "the merge wrote no report")
endif()
