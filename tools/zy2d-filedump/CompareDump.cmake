# cmake -DTOOL=<zy2d-filedump> -DDIR=<folder> -DFILE=<name> -DEXPECTED=<text> -DOUT=<text> -P CompareDump.cmake
# Prints FILE (named relative to DIR, so that the heading does not depend on the checkout) and
# compares the printout with EXPECTED; a different printout is kept in OUT for diff.
execute_process(COMMAND ${TOOL} ${FILE} WORKING_DIRECTORY ${DIR} OUTPUT_VARIABLE printed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FILE} was refused (exit code ${result}):\n${printed}")
endif()
file(READ ${EXPECTED} expected)
if(NOT printed STREQUAL expected)
    file(WRITE ${OUT} "${printed}")
    message(FATAL_ERROR "the printout of ${FILE} differs from ${EXPECTED}: diff it with ${OUT}")
endif()
