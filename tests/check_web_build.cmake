# Builds the core and the runner with Emscripten for Node.js, then checks that
# a seeded demo game plays move for move as it does natively: the random
# engine and every rule must give the same game on both builds.
#
# -DEMXX=em++ -DNODE=node -DSOURCE_DIR=... -DOUT_DIR=... -DNATIVE_CLI=...

# The same files as the native build of fruit-trails-cli.
include(${SOURCE_DIR}/cmake/sources.cmake)
set(sources ${FT_CORE_SOURCES} ${FT_HEADLESS_SOURCES} ${FT_SCRIPT_SOURCES} ${FT_CLI_SOURCES})
list(TRANSFORM sources PREPEND ${SOURCE_DIR}/)
file(MAKE_DIRECTORY ${OUT_DIR})
set(web_cli ${OUT_DIR}/fruit-trails-cli.js)

# Debian's emscripten finds acorn through NODE_PATH.
set(ENV{NODE_PATH} /usr/share/nodejs)
execute_process(
  COMMAND ${EMXX} -std=c++20 -O1 -Wall -Wextra -Wpedantic -Werror -I${SOURCE_DIR} ${sources}
          -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1 -o ${web_cli}
  RESULT_VARIABLE built ERROR_VARIABLE build_errors)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the web build failed:\n${build_errors}")
endif()

foreach(seed 5 77)
  execute_process(COMMAND ${NATIVE_CLI} demo --seed ${seed} OUTPUT_VARIABLE native RESULT_VARIABLE native_rc)
  execute_process(COMMAND ${NODE} ${web_cli} demo --seed ${seed} OUTPUT_VARIABLE web RESULT_VARIABLE web_rc)
  if(NOT native_rc EQUAL 0 OR NOT web_rc EQUAL 0)
    message(FATAL_ERROR "seed ${seed}: the demo exited ${native_rc} natively and ${web_rc} on the web build")
  endif()
  if(NOT native STREQUAL web)
    message(FATAL_ERROR "seed ${seed}: the web build plays a different game from the native one")
  endif()
endforeach()
