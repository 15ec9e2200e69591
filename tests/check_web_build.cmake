# Builds the core and the runner with Emscripten for Node.js, then checks that
# seeded demo games play move for move as they do natively and that every
# scenario script, the ones that must fail too, ends the same way with the
# same output: the random engine and every rule must give the same game on
# both builds.
#
# -DEMXX=em++ -DNODE=node -DNINJA=ninja -DSOURCE_DIR=... -DOUT_DIR=... -DNATIVE_CLI=... -DVERSION=0.1.0

# The same files as the native build of fruit-trails-cli.
include(${SOURCE_DIR}/cmake/sources.cmake)
set(sources ${FT_CORE_SOURCES} ${FT_HEADLESS_SOURCES} ${FT_PLAYERS_SOURCES} ${FT_SCRIPT_SOURCES} ${FT_SIM_SOURCES}
    ${FT_OPTIONS_SOURCES} ${FT_CLI_SOURCES})
list(TRANSFORM sources PREPEND ${SOURCE_DIR}/)
file(MAKE_DIRECTORY ${OUT_DIR})
set(web_cli ${OUT_DIR}/fruit-trails-cli.js)

# The same build identity as the native build's, so records pass between them.
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR} -DOUT=${OUT_DIR}/generated/ft_build_identity.h
          -DVERSION=${VERSION} -P ${SOURCE_DIR}/cmake/build_identity.cmake
  RESULT_VARIABLE identified)
if(NOT identified EQUAL 0)
  message(FATAL_ERROR "the build identity could not be made")
endif()

# Debian's emscripten finds acorn through NODE_PATH.
set(ENV{NODE_PATH} /usr/share/nodejs)

# Compiled a file at a time, several at once, by a build file of its own, so
# that a later run compiles only what changed. The runner's memory grows as
# a script needs it (every `dump` of a long script is kept until it ends),
# as the native runner's does.
set(jobs 4)
function(ninja_path out path)
  string(REPLACE "$" "$$" path "${path}")
  string(REPLACE " " "$ " path "${path}")
  string(REPLACE ":" "$:" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
set(flags "-std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -I${SOURCE_DIR} -I${OUT_DIR}/generated")
set(rules "rule compile\n  command = ${EMXX} ${flags} -MD -MF $out.d -c $in -o $out\n"
          "  depfile = $out.d\n  deps = gcc\n  description = em++ $in\n"
          "rule link\n  command = ${EMXX} -O1 $in -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 "
          "-sALLOW_MEMORY_GROWTH=1 -o $out\n  description = linking $out\n")
string(CONCAT ninja ${rules})
set(objects "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH rel ${SOURCE_DIR} ${source})
  ninja_path(object "objects/${rel}.o")
  ninja_path(input "${source}")
  string(APPEND ninja "build ${object}: compile ${input}\n")
  string(APPEND objects " ${object}")
endforeach()
string(APPEND ninja "build fruit-trails-cli.js: link${objects}\n")
set(old_ninja "")
if(EXISTS ${OUT_DIR}/build.ninja)
  file(READ ${OUT_DIR}/build.ninja old_ninja)
endif()
if(NOT old_ninja STREQUAL ninja)
  file(WRITE ${OUT_DIR}/build.ninja "${ninja}")
endif()
execute_process(COMMAND ${NINJA} -C ${OUT_DIR} -j ${jobs} RESULT_VARIABLE built OUTPUT_VARIABLE build_output
                ERROR_VARIABLE build_errors)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the web build failed:\n${build_output}${build_errors}")
endif()

# Runs one command line on both builds and fails unless both exit with the
# same status and print the same output and errors.
function(expect_same_run what)
  execute_process(COMMAND ${NATIVE_CLI} ${ARGN} OUTPUT_VARIABLE native_out ERROR_VARIABLE native_err
                  RESULT_VARIABLE native_rc)
  execute_process(COMMAND ${NODE} ${web_cli} ${ARGN} OUTPUT_VARIABLE web_out ERROR_VARIABLE web_err
                  RESULT_VARIABLE web_rc)
  if(NOT native_rc STREQUAL web_rc)
    message(FATAL_ERROR "${what}: exits ${native_rc} natively and ${web_rc} on the web build\n"
                        "native: ${native_err}\nweb: ${web_err}")
  endif()
  if(NOT native_out STREQUAL web_out)
    message(FATAL_ERROR "${what}: the web build prints a different game\n"
                        "--- native\n${native_out}\n--- web\n${web_out}")
  endif()
  if(NOT native_err STREQUAL web_err)
    message(FATAL_ERROR "${what}: the web build reports differently\nnative: ${native_err}\nweb: ${web_err}")
  endif()
endfunction()

foreach(seed 5 77)
  expect_same_run("demo seed ${seed}" demo --seed ${seed})
endforeach()

# The simulator's figures come from the same games on both builds, under
# every policy its table lists.
include(${SOURCE_DIR}/cmake/policies.cmake)
ft_policy_names(${SOURCE_DIR} policies)
list(LENGTH policies policy_count)
foreach(policy IN LISTS policies)
  # The lookahead plays its games out many times over at every choice: with
  # one rollout a choice its games show the same as well, in a fraction of
  # the time.
  set(settings)
  if(policy STREQUAL "lookahead")
    set(settings --rollouts 1)
  endif()
  expect_same_run("simulate ${policy}" simulate --games 12 --jobs 1 --policy ${policy} ${settings} --seed 7)
endforeach()

file(GLOB scripts ${SOURCE_DIR}/tests/scripts/*.ft ${SOURCE_DIR}/tests/scripts/bad/*.ft)
list(LENGTH scripts script_count)
if(script_count EQUAL 0)
  message(FATAL_ERROR "no scenario scripts found under ${SOURCE_DIR}/tests/scripts")
endif()
foreach(script IN LISTS scripts)
  file(RELATIVE_PATH name ${SOURCE_DIR} ${script})
  expect_same_run(${name} script ${script})
endforeach()
message(STATUS "the web build plays 2 demo games, ${policy_count} simulations and ${script_count} scripts as the native build does")
