# Runs one fuzz target for a fixed time on a fresh copy of its seed files.
#   cmake -DFUZZER=program -DSEEDS=folder -DWORK=folder -DSECONDS=n [-DPATTERN=*.zip] -P RunFuzzer.cmake
# Any crash, leak, hang (an input that takes longer than 10 s) or sanitizer report fails it;
# the input that caused it is kept in WORK/artifacts.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/corpus ${WORK}/artifacts)
if(NOT PATTERN)
  set(PATTERN *.zip)
endif()
file(GLOB_RECURSE seeds ${SEEDS}/${PATTERN})
if(NOT seeds)
  message(FATAL_ERROR "no seed files ${PATTERN} in ${SEEDS}")
endif()
file(COPY ${seeds} DESTINATION ${WORK}/corpus)

execute_process(
  COMMAND ${FUZZER} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -artifact_prefix=${WORK}/artifacts/ ${WORK}/corpus
  WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the fuzz target failed (${result}); see ${WORK}/artifacts")
endif()
