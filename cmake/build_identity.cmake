# The build's identity, which every game record carries: the game's version
# and a hash of the core's sources and tables (every source file of the core
# and every header beside them), so that a record made by one build is never
# taken for another's, even when only the code changed; and a second hash of
# the simulator's players and counts, which its run files carry. Run at every build;
# the header is rewritten only when the identity changes.
#
# cmake -DSOURCE_DIR=... -DOUT=.../ft_build_identity.h -DVERSION=0.1.0 -P build_identity.cmake

include(${SOURCE_DIR}/cmake/sources.cmake)

# The first 16 hex digits of a hash of the given sources and of every header
# in their folders.
function(ft_sources_hash out)
  set(files ${ARGN})
  set(dirs)
  foreach(source IN LISTS ARGN)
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
  set(${out} ${hash} PARENT_SCOPE)
endfunction()

ft_sources_hash(hash ${FT_CORE_SOURCES})
# The simulator's figures also follow from its players and what it counts,
# which a run file names beside the core's hash.
ft_sources_hash(simulator_hash ${FT_PLAYERS_SOURCES} ${FT_SIM_SOURCES})

set(text "// Written by cmake/build_identity.cmake at every build.\n"
         "#define FT_GAME_VERSION \"${VERSION}\"\n"
         "#define FT_CORE_SOURCES_HASH \"${hash}\"\n"
         "#define FT_SIMULATOR_SOURCES_HASH \"${simulator_hash}\"\n")
string(CONCAT text ${text})
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUT} "${text}")
endif()
