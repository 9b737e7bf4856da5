# The ZIP reader under the fuzzer. Its sources are compiled again here with the fuzzer's
# coverage instrumentation, which the ordinary library does not carry.
# Its seeds are the reader's test archives from tests/fixtures/zip, which the tests folder adds first.
get_property(zip_fixtures GLOBAL PROPERTY KVL_ZIP_FIXTURE_DIR)
if(NOT TARGET kvl_zip OR NOT zip_fixtures)
  message(FATAL_ERROR "kvl_zip and tests/fixtures/zip must be configured before tests/fuzz")
endif()

get_target_property(zip_sources kvl_zip SOURCES)
get_target_property(zip_source_dir kvl_zip SOURCE_DIR)
list(TRANSFORM zip_sources PREPEND ${zip_source_dir}/)

add_executable(zip_reader_fuzz zip_reader_fuzz.cpp ${zip_sources})
target_compile_options(zip_reader_fuzz PRIVATE -fsanitize=fuzzer)
target_link_options(zip_reader_fuzz PRIVATE -fsanitize=fuzzer)
target_link_libraries(zip_reader_fuzz PRIVATE kvl_framework_core ZLIB::ZLIB)
add_dependencies(zip_reader_fuzz kvl_zip_fixtures)

add_test(NAME zip_reader_fuzz
  COMMAND ${CMAKE_COMMAND}
    -DFUZZER=$<TARGET_FILE:zip_reader_fuzz>
    -DSEEDS=${zip_fixtures}
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/zip_reader_fuzz.work
    -DSECONDS=${KVL_FUZZ_SECONDS}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/RunFuzzer.cmake
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(zip_reader_fuzz PROPERTIES TIMEOUT 300 LABELS fuzz)
