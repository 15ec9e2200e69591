# Checks that the includes between the game's folders run one way: down the
# floors of docs/architecture.md, and never round a circle between folders of
# one floor. Each folder's own headers and the standard library are not
# counted. Fails with one line for each include that breaks the rule.
#
# cmake -DSOURCE_DIR=<top of the tree> -P tests/check_floors.cmake

# The floors, lowest first: a file may include headers from its own floor
# (never round a circle) and from the floors below it.
set(FT_FLOORS
  "platform shell"                   # the ground floor: the outside world's interfaces, the shared values
  "reels reelfeatures board"         # the controllers
  "game"                             # one whole game, wired together
  "synth players frontends/view tools/options"  # built on the core
  "script tools/sim"                 # built on the players
  "tools/cli")                       # the command line

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "check_floors: give -DSOURCE_DIR=<top of the tree>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(folders "")
set(floor 0)
foreach(line IN LISTS FT_FLOORS)
  string(REPLACE " " ";" names "${line}")
  foreach(folder IN LISTS names)
    set(floor_of_${folder} ${floor})
    list(APPEND folders ${folder})
  endforeach()
  math(EXPR floor "${floor} + 1")
endforeach()
set(floor_above_all ${floor})

# The folder an include names: the longest listed folder its path starts
# with, or its own first directory when none is listed (a floor above all).
function(folder_of path out)
  set(best "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    string(LENGTH "${best}" best_n)
    if(head STREQUAL "${folder}/" AND n GREATER best_n)
      set(best ${folder})
    endif()
  endforeach()
  if(best STREQUAL "")
    string(REGEX REPLACE "/.*" "" best "${path}")
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(faults "")
set(edges "")
foreach(folder IN LISTS folders)
  set(arrows_from_${folder} "")
  file(GLOB sources LIST_DIRECTORIES false ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" path "${include}")
      if(NOT path MATCHES "/")
        continue()  # beside the file itself
      endif()
      folder_of("${path}" to)
      if(to STREQUAL folder)
        continue()
      endif()
      if(DEFINED floor_of_${to})
        set(to_floor ${floor_of_${to}})
      else()
        set(to_floor ${floor_above_all})
      endif()
      if(to_floor GREATER floor_of_${folder})
        list(APPEND faults "${name} includes ${path}: ${folder}/ may not include ${to}/, a floor above it")
      endif()
      list(APPEND arrows_from_${folder} ${to})
      list(REMOVE_DUPLICATES arrows_from_${folder})
    endforeach()
  endforeach()
endforeach()

# Circles: take away, again and again, every folder that includes nothing
# still left and every folder that nothing still left includes; what remains
# stands on a circle.
set(left ${folders})
set(took_one TRUE)
while(took_one)
  set(took_one FALSE)
  foreach(folder IN LISTS left)
    set(leads_on FALSE)
    set(led_to FALSE)
    foreach(to IN LISTS arrows_from_${folder})
      if(to IN_LIST left)
        set(leads_on TRUE)
      endif()
    endforeach()
    foreach(from IN LISTS left)
      if(folder IN_LIST arrows_from_${from})
        set(led_to TRUE)
      endif()
    endforeach()
    if(NOT leads_on OR NOT led_to)
      list(REMOVE_ITEM left ${folder})
      set(took_one TRUE)
    endif()
  endforeach()
endwhile()
foreach(folder IN LISTS left)
  set(onward "")
  foreach(to IN LISTS arrows_from_${folder})
    if(to IN_LIST left)
      list(APPEND onward "${to}/")
    endif()
  endforeach()
  list(JOIN onward ", " onward)
  list(APPEND faults "${folder}/ includes ${onward} on a circle of includes")
endforeach()

if(faults)
  foreach(fault IN LISTS faults)
    message("${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "the includes break the floors of docs/architecture.md (${count} faults above)")
endif()
list(LENGTH folders count)
message(STATUS "the includes of ${count} folders run down the floors, round no circle")
