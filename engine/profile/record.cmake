# Plays the thinks of THINKS on PROGRAM, a kestrova whose engine core records its profile into
# PROFILE_DIR, and marks the record as made. Run with cmake -P.
file(REMOVE_RECURSE "${PROFILE_DIR}")
file(MAKE_DIRECTORY "${PROFILE_DIR}")
execute_process(COMMAND "${PROGRAM}" INPUT_FILE "${THINKS}" OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "The instrumented kestrova failed on ${THINKS}: ${result}")
endif()
file(TOUCH "${PROFILE_DIR}/recorded")
