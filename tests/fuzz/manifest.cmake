# The manifest reader under the fuzzer, its sources compiled again with the fuzzer's
# coverage instrumentation; seeds from manifest_seeds/.
get_target_property(signed_sources kvl_signed_core SOURCES)
get_target_property(signed_source_dir kvl_signed_core SOURCE_DIR)
list(TRANSFORM signed_sources PREPEND ${signed_source_dir}/)

add_executable(manifest_fuzz manifest_fuzz.cpp ${signed_sources})
target_compile_options(manifest_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(manifest_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(manifest_fuzz PRIVATE kvl_http_core)

add_test(NAME manifest_fuzz
  COMMAND ${CMAKE_COMMAND}
    -DFUZZER=$<TARGET_FILE:manifest_fuzz>
    -DSEEDS=${CMAKE_CURRENT_SOURCE_DIR}/manifest_seeds
    -DPATTERN=*.txt
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/manifest_fuzz.work
    -DSECONDS=${KVL_FUZZ_SECONDS}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/RunFuzzer.cmake
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(manifest_fuzz PROPERTIES TIMEOUT 300 LABELS fuzz)
