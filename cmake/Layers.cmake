# The layers of the tree, held by the configure step, which fails and names the chain of
# links that breaks one:
#   - the engine computes and reports; only windows show. A library marked as part of the
#     engine may not link the framework's window part (kvl_framework), neither directly
#     nor through another library;
#   - the publisher shares with the programs only what lies in common/ and framework/:
#     a library marked as the publisher's may not link a library built from launcher/ or
#     bootstrap/, neither directly nor through another library.
#
#   kvl_engine_library(target)     marks an engine library, right after its add_library
#   kvl_publisher_library(target)  marks a publisher library or program
#   kvl_check_layers()             checks every marked target, once all targets exist

set(KVL_WINDOW_CODE kvl_framework)
set(KVL_PROGRAM_FOLDERS "${CMAKE_SOURCE_DIR}/launcher" "${CMAKE_SOURCE_DIR}/bootstrap")

function(kvl_engine_library target)
  set_property(GLOBAL APPEND PROPERTY KVL_ENGINE_LIBRARIES ${target})
endfunction()

function(kvl_publisher_library target)
  set_property(GLOBAL APPEND PROPERTY KVL_PUBLISHER_TARGETS ${target})
endfunction()

# True in `out` when `link` is what the rule `rule` forbids: the window part for "window",
# a target built from a program's folder for "program".
function(_kvl_forbidden link rule out)
  set(${out} FALSE PARENT_SCOPE)
  if(rule STREQUAL "window")
    if(link STREQUAL KVL_WINDOW_CODE)
      set(${out} TRUE PARENT_SCOPE)
    endif()
    return()
  endif()
  if(NOT TARGET ${link})
    return()
  endif()
  get_target_property(folder ${link} SOURCE_DIR)
  foreach(program IN LISTS KVL_PROGRAM_FOLDERS)
    string(FIND "${folder}/" "${program}/" at)
    if(at EQUAL 0)
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Sets `out` to the first chain of links from `target` to a target that `rule` forbids,
# or to "".
function(_kvl_forbidden_chain target rule seen out)
  set(links "")
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(some ${target} ${property})
    if(some)
      list(APPEND links ${some})
    endif()
  endforeach()
  foreach(link IN LISTS links)
    _kvl_forbidden(${link} ${rule} forbidden)
    if(forbidden)
      set(${out} "${target} -> ${link}" PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${link} OR link IN_LIST seen)
      continue()
    endif()
    get_target_property(imported ${link} IMPORTED)
    if(imported)
      continue()
    endif()
    list(APPEND seen ${link})
    _kvl_forbidden_chain(${link} ${rule} "${seen}" below)
    if(below)
      set(${out} "${target} -> ${below}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(kvl_check_layers)
  get_property(engine GLOBAL PROPERTY KVL_ENGINE_LIBRARIES)
  foreach(target IN LISTS engine)
    _kvl_forbidden_chain(${target} window "${target}" chain)
    if(chain)
      message(FATAL_ERROR "${target} is engine code and may not link window code: ${chain}")
    endif()
  endforeach()
  get_property(publisher GLOBAL PROPERTY KVL_PUBLISHER_TARGETS)
  foreach(target IN LISTS publisher)
    _kvl_forbidden_chain(${target} program "${target}" chain)
    if(chain)
      message(FATAL_ERROR "${target} is publisher code and may link only common/ and framework/ code, "
                          "not the launcher's or the bootstrap's: ${chain}")
    endif()
  endforeach()
endfunction()
