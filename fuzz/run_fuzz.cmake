# cmake -DHARNESS=... -DSEEDS=... -DWORK_DIR=... -DSECONDS=... -P run_fuzz.cmake
# Runs one harness for SECONDS on a fresh copy of its seed corpus, so the
# committed seeds stay as they are. A crashing input is kept in
# WORK_DIR/artifacts/ and fails the test.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/artifacts)
file(COPY ${SEEDS}/ DESTINATION ${WORK_DIR}/corpus)
execute_process(
  COMMAND ${HARNESS} -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 -artifact_prefix=${WORK_DIR}/artifacts/
          ${WORK_DIR}/corpus
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB found ${WORK_DIR}/artifacts/*)
  message(FATAL_ERROR "${HARNESS} failed (${result}); input kept: ${found}")
endif()
