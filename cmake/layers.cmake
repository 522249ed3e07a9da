# SPDX-License-Identifier: GPL-3.0-or-later
# The layers of the engine, and the build's check of their direction.
#
# Every source includes engine headers by their folder ("board/position.h").
# A target that saw all of src/ could include any of them; instead each
# layer's target gets an include root of its own in the build tree, which
# holds links to the folders (or single headers) of src/ that the layer may
# use, and nothing else. An include against the direction of the layers finds
# no such file and fails to compile, at the line that makes it.

# Makes the include root of a target: a link in it for each entry, a folder
# of src/ or one header in it, and adds the root to the target's own include
# path (not to that of the targets that link it).
function(korvane_layer_includes target)
  set(root ${CMAKE_BINARY_DIR}/layer-includes/${target})
  file(REMOVE_RECURSE ${root})
  foreach(entry IN LISTS ARGN)
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/${entry})
      message(FATAL_ERROR "${target} sees ${entry}, which src/ does not hold")
    endif()
    get_filename_component(parent ${root}/${entry} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${entry} ${root}/${entry} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# korvane_layer(<name> [SOURCES files...] [GLOB folder] [EXCLUDE files...]
#               SEES entries... [LINKS libraries...])
# A static library of the sources (or of every .cpp of the folder but the
# excluded ones) that sees only what SEES lists and links the lower layers it
# calls, so that they follow it on the link line.
function(korvane_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "GLOB" "SOURCES;EXCLUDE;SEES;LINKS")
  set(sources ${LAYER_SOURCES})
  if(LAYER_GLOB)
    file(GLOB globbed CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${LAYER_GLOB}/*.cpp)
    foreach(excluded IN LISTS LAYER_EXCLUDE)
      list(REMOVE_ITEM globbed ${CMAKE_SOURCE_DIR}/${excluded})
    endforeach()
    list(APPEND sources ${globbed})
  endif()
  add_library(${name} STATIC ${sources})
  korvane_layer_includes(${name} ${LAYER_SEES})
  if(LAYER_LINKS)
    target_link_libraries(${name} PUBLIC ${LAYER_LINKS})
  endif()
endfunction()
