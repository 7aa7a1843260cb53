# A fresh home: without the calibration set zy2d-measure names the instrument and the folder it looked
# in; after the step of scripts/run.sh that places the set, the simulated instrument connects and
# measures with no calibration option, where the program looks.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home)
set(ENV{HOME} ${WORK}/home)
set(ENV{XDG_CONFIG_HOME} ${WORK}/home/.config)
set(ENV{XDG_DATA_HOME} ${WORK}/home/.local/share)
unset(ENV{ZY5KSIM_SCENARIO})
set(expected "${WORK}/home/TOLVIRA NEMSKO/ZY-Q41w/CalibrationData")

execute_process(COMMAND ${MEASURE} --calibration-folder OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT folder STREQUAL expected)
    message(FATAL_ERROR "the program's calibration folder is \"${folder}\", not \"${expected}\"")
endif()
execute_process(COMMAND ${MEASURE} --size 196 ${WORK}/Demo RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed EQUAL 0 OR NOT why MATCHES "no calibration data for instrument 21000001 in ${expected}")
    message(FATAL_ERROR "a missing calibration set was not named: ${failed}\n${why}")
endif()

execute_process(COMMAND bash ${SCRIPT} ${BIN} RESULT_VARIABLE placed ERROR_VARIABLE why)
if(NOT placed EQUAL 0 OR NOT IS_DIRECTORY "${expected}/21000001")
    message(FATAL_ERROR "the calibration set was not placed: ${why}")
endif()
execute_process(COMMAND ${MEASURE} --size 196 ${WORK}/Demo RESULT_VARIABLE measured ERROR_VARIABLE why)
if(NOT measured EQUAL 0 OR NOT EXISTS ${WORK}/Demo/DATA0000.dzy)
    message(FATAL_ERROR "the simulated instrument did not measure with the program's folder: ${why}")
endif()
file(REMOVE_RECURSE ${WORK})
