# Plays one runner script against a fresh data folder.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
execute_process(COMMAND ${BIN} --headless --script ${SCRIPT} --data-dir ${DATA} --seed 1
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "runner exited with ${rc}")
endif()
