# The Paint Shop Pro reader under the fuzzer, compiled again here with the fuzzer's
# coverage instrumentation. Its seeds are the reader's test files from tests/fixtures/skin.
get_property(skin_fixtures GLOBAL PROPERTY KVL_SKIN_FIXTURE_DIR)
if(NOT TARGET kvl_psp OR NOT skin_fixtures)
  message(FATAL_ERROR "kvl_psp and tests/fixtures/skin must be configured before tests/fuzz")
endif()

get_target_property(psp_sources kvl_psp SOURCES)
get_target_property(psp_source_dir kvl_psp SOURCE_DIR)
list(TRANSFORM psp_sources PREPEND ${psp_source_dir}/)

add_executable(psp_reader_fuzz psp_reader_fuzz.cpp ${psp_sources})
target_compile_options(psp_reader_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(psp_reader_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(psp_reader_fuzz PRIVATE kvl_framework_core)
add_dependencies(psp_reader_fuzz kvl_skin_fixtures)

add_test(NAME psp_reader_fuzz
  COMMAND ${CMAKE_COMMAND}
    -DFUZZER=$<TARGET_FILE:psp_reader_fuzz>
    -DSEEDS=${skin_fixtures}
    -DPATTERN=*.psp
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/psp_reader_fuzz.work
    -DSECONDS=${KVL_FUZZ_SECONDS}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/RunFuzzer.cmake
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(psp_reader_fuzz PROPERTIES TIMEOUT 300 LABELS fuzz)
