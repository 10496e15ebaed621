# Runs COMMAND (a list) and writes its standard output to OUTPUT, failing
# the build when the command fails: cmake -DCOMMAND=... -DOUTPUT=... -P this
execute_process(COMMAND ${COMMAND} OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "${COMMAND} failed: ${rc}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
