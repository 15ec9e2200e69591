# The build's identity, which every game record carries: the game's version
# and a hash of the core's sources and tables (every source file of the core
# and every header beside them), so that a record made by one build is never
# taken for another's, even when only the code changed. Run at every build;
# the header is rewritten only when the identity changes.
#
# cmake -DSOURCE_DIR=... -DOUT=.../ft_build_identity.h -DVERSION=0.1.0 -P build_identity.cmake

include(${SOURCE_DIR}/cmake/sources.cmake)
set(files ${FT_CORE_SOURCES})
set(dirs)
foreach(source IN LISTS FT_CORE_SOURCES)
  get_filename_component(dir ${source} DIRECTORY)
  list(APPEND dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES dirs)
foreach(dir IN LISTS dirs)
  file(GLOB headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${dir}/*.h)
  list(APPEND files ${headers})
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)

set(listing "")
foreach(file IN LISTS files)
  file(SHA256 ${SOURCE_DIR}/${file} sum)
  string(APPEND listing "${file} ${sum}\n")
endforeach()
string(SHA256 whole "${listing}")
string(SUBSTRING ${whole} 0 16 hash)

set(text "// Written by cmake/build_identity.cmake at every build.\n"
         "#define FT_GAME_VERSION \"${VERSION}\"\n"
         "#define FT_CORE_SOURCES_HASH \"${hash}\"\n")
string(CONCAT text ${text})
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
