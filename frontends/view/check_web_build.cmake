# Compiles the view with Emscripten, as the browser game will: it must build
# there with the standard library alone.
#
# -DEMXX=em++ -DSOURCE_DIR=... -DOUT_DIR=...

include(${SOURCE_DIR}/cmake/sources.cmake)
set(sources ${FT_VIEW_SOURCES})
list(TRANSFORM sources PREPEND ${SOURCE_DIR}/)
file(MAKE_DIRECTORY ${OUT_DIR})
# Debian's emscripten finds acorn through NODE_PATH.
set(ENV{NODE_PATH} /usr/share/nodejs)
foreach(source IN LISTS sources)
  get_filename_component(stem ${source} NAME_WE)
  execute_process(
    COMMAND ${EMXX} -std=c++20 -O1 -Wall -Wextra -Wpedantic -Wshadow -Werror -I${SOURCE_DIR} -c ${source}
            -o ${OUT_DIR}/${stem}.o
    RESULT_VARIABLE built ERROR_VARIABLE build_errors)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "the web build of ${source} failed:\n${build_errors}")
  endif()
endforeach()
