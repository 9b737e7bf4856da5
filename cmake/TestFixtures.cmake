# Test files made at build time by a Python script, read by the component tests and fuzz
# targets of other folders through global properties.
#
#   kvl_reference_corpus(<variable> <name> <property> <what> <out>)
#       The cache setting <variable>, a folder of reference files from other projects
#       (default: the shared corpus/<name> beside the source tree); <out> and the global
#       property <property> get its absolute path.
#   kvl_script_fixtures(<target> SCRIPT <script> PROPERTY <property> COMMENT <text>
#                       [ARGS <argument>...] [DEPENDS <input>...])
#       Runs python3 <script> <folder> [ARGS] in the build, with <folder> the current
#       binary folder's "out", which the script ends by writing its "stamp" into; the
#       global property <property> gets <folder>. <script> is relative to the current
#       source folder; DEPENDS names further inputs that should make it run again.

find_program(KVL_PYTHON3 python3 REQUIRED)

function(kvl_reference_corpus variable name property what out)
  set(${variable} "${CMAKE_SOURCE_DIR}/../shared/corpus/${name}" CACHE PATH
      "${what}; its tests are skipped when it is absent")
  cmake_path(ABSOLUTE_PATH ${variable} NORMALIZE OUTPUT_VARIABLE corpus)
  set_property(GLOBAL PROPERTY ${property} ${corpus})
  set(${out} ${corpus} PARENT_SCOPE)
endfunction()

function(kvl_script_fixtures target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SCRIPT;PROPERTY;COMMENT" "ARGS;DEPENDS")
  set(script ${CMAKE_CURRENT_SOURCE_DIR}/${arg_SCRIPT})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/out)
  add_custom_command(
    OUTPUT ${folder}/stamp
    COMMAND ${KVL_PYTHON3} ${script} ${folder} ${arg_ARGS}
    DEPENDS ${script} ${arg_DEPENDS}
    COMMENT "${arg_COMMENT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${folder}/stamp)
  set_property(GLOBAL PROPERTY ${arg_PROPERTY} ${folder})
endfunction()
