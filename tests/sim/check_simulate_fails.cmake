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

# Real run files of two shards, made to disagree as the case asks.
function(make_shard file)
  execute_process(COMMAND ${CLI} simulate --games 4 --jobs 1 --json ${WORK}/${file} ${ARGN} RESULT_VARIABLE rc
                  OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not make the run file ${file} (status ${rc})")
  endif()
endfunction()
set(build "")
if(CASE STREQUAL "merge_other_rules")
  make_shard(a.json --shard 0/2)
  make_shard(b.json --shard 1/2 --param features=12)
elseif(CASE STREQUAL "merge_other_build")
  make_shard(a.json --shard 0/2)
  make_shard(b.json --shard 1/2)
  file(READ ${WORK}/a.json text)
  string(JSON version GET "${text}" build game_version)
  string(JSON core GET "${text}" build core_sources_hash)
  string(JSON simulator GET "${text}" build simulator_sources_hash)
  set(build "version ${version}, core ${core}, simulator ${simulator}")
  file(READ ${WORK}/b.json text)
  string(REPLACE "\"${version}\"" "\"0.0.1\"" text "${text}")
  string(REPLACE "\"${core}\"" "\"0123456789abcdef\"" text "${text}")
  string(REPLACE "\"${simulator}\"" "\"0123456789abcdef\"" text "${text}")
  file(WRITE ${WORK}/b.json "${text}")
elseif(CASE STREQUAL "merge_old_file")
  make_shard(a.json)
  file(READ ${WORK}/a.json text)
  string(REPLACE "\"version\": 2," "\"version\": 1," text "${text}")
  file(WRITE ${WORK}/a.json "${text}")
endif()

separate_arguments(args UNIX_COMMAND "${ARGS}")
list(TRANSFORM args REPLACE "%WORK%" "${WORK}")
string(REPLACE "%WORK%" "${WORK}" expected "${EXPECT_ERROR}")
string(REPLACE "%BUILD%" "${build}" expected "${expected}")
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
list(REMOVE_ITEM left damaged.json a.json b.json)
if(left)
  message(FATAL_ERROR "left files behind: ${left}")
endif()
