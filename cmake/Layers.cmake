# The engine computes and reports; only windows show. A library marked here as part of
# the engine may not link the framework's window part (kvl_framework), neither directly
# nor through another library: the configure step fails and names the chain.
#
#   kvl_engine_library(target)   marks a library, right after its add_library
#   kvl_check_engine_libraries() checks every marked library, once all targets exist

set(KVL_WINDOW_CODE kvl_framework)

function(kvl_engine_library target)
  set_property(GLOBAL APPEND PROPERTY KVL_ENGINE_LIBRARIES ${target})
endfunction()

# Sets `out` to the first chain of links from `target` to the window part, or to "".
function(_kvl_window_chain target seen out)
  set(links "")
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(some ${target} ${property})
    if(some)
      list(APPEND links ${some})
    endif()
  endforeach()
  foreach(link IN LISTS links)
    if(link STREQUAL KVL_WINDOW_CODE)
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
    _kvl_window_chain(${link} "${seen}" below)
    if(below)
      set(${out} "${target} -> ${below}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(kvl_check_engine_libraries)
  get_property(engine GLOBAL PROPERTY KVL_ENGINE_LIBRARIES)
  foreach(target IN LISTS engine)
    _kvl_window_chain(${target} "${target}" chain)
    if(chain)
      message(FATAL_ERROR "${target} is engine code and may not link window code: ${chain}")
    endif()
  endforeach()
endfunction()
