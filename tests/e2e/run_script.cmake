# Plays one runner script against a fresh data folder. A line "#! sandbox NAME" in the
# script picks content/sandbox/NAME; THEN names further scripts played after it against
# the same folder (a later launch).
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
foreach(one ${SCRIPT} ${THEN})
  file(STRINGS ${one} directive REGEX "^#! sandbox ")
  set(sandbox_args)
  if(directive)
    string(REGEX REPLACE "^#! sandbox +" "" name "${directive}")
    set(sandbox_args --sandbox ${CMAKE_CURRENT_LIST_DIR}/../../content/sandbox/${name})
  endif()
  execute_process(COMMAND ${BIN} --headless --script ${one} --data-dir ${DATA} --seed 1 ${sandbox_args}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "runner exited with ${rc} on ${one}")
  endif()
endforeach()
