# Fails when a source file includes a header from a layer above its own. Layers, lowest first, come from
# STONESPRINT_LAYERS in the top-level CMakeLists; a folder inside a layer belongs to that layer unless it is
# a layer of its own (engine/platform/sdl sits above engine/platform). The utility library counts as one
# layer: its folders may use each other. The game's folders are layers of their own, in the list's order
# (racers, watcher, flow, presentation): the layers above listen to the signals of those below.
#   cmake -DROOT=<source dir> "-DLAYERS=engine/core;engine/physics;..." -P check_layers.cmake

function(layer_rank path out)
  set(rank -1)
  set(best_length 0)
  set(index 0)
  foreach(layer IN LISTS LAYERS)
    string(LENGTH "${layer}" length)
    string(FIND "${path}" "${layer}/" position)
    if(position EQUAL 0 AND length GREATER best_length)
      set(best_length ${length})
      set(rank ${index})
      # Folders of one group share the group's rank: the rank of its first folder.
      foreach(group core_extensions)
        string(FIND "${layer}" "${group}/" in_group)
        if(in_group EQUAL 0)
          set(rank ${GROUP_RANK_${group}})
        endif()
      endforeach()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# The rank of a group is the index of its first folder in the layer list.
set(index 0)
foreach(layer IN LISTS LAYERS)
  foreach(group core_extensions)
    string(FIND "${layer}" "${group}/" in_group)
    if(in_group EQUAL 0 AND NOT DEFINED GROUP_RANK_${group})
      set(GROUP_RANK_${group} ${index})
    endif()
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()

set(violations "")
foreach(layer IN LISTS LAYERS)
  file(GLOB_RECURSE sources RELATIVE "${ROOT}" "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(source IN LISTS sources)
    layer_rank("${source}" own_rank)
    file(STRINGS "${ROOT}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^\"]+)\".*" "\\1" header "${line}")
      layer_rank("${header}" header_rank)
      if(header_rank GREATER own_rank)
        list(APPEND violations "${source} includes ${header}, a layer above its own")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "layer includes: every include points down or sideways")
