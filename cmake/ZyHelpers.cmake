# Header boundaries. Every include is written from the repository root ("sdk/Zy2DSDK.h"). What a
# library publishes lives in <folder>/include/<folder>/ and reaches its callers through the library's
# PUBLIC include folder; its other headers are reachable only through a private folder that holds
# one link, <folder> -> the source folder, and that only the library's own targets, tests, benchmarks
# and fuzzers name. The repository root is on no include path, so including another library's
# private header fails the build.

# zy_public_headers(<target> <folder>): callers of <target> may include <folder>/include/<folder>/*.
function(zy_public_headers target folder)
    if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/include/${folder})
        message(FATAL_ERROR "${folder} has no public include folder ${folder}/include/${folder}")
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/${folder}/include)
    else()
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/${folder}/include)
    endif()
endfunction()

# zy_private_headers(<target> <folders...>): <target> may include every header of each folder.
function(zy_private_headers target)
    foreach(folder IN LISTS ARGN)
        if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
            message(FATAL_ERROR "zy_private_headers: no folder ${folder}")
        endif()
        string(REPLACE "/" "_" key ${folder})
        set(base ${CMAKE_BINARY_DIR}/private/${key})
        if(NOT EXISTS ${base}/${folder})
            get_filename_component(parent ${base}/${folder} DIRECTORY)
            file(MAKE_DIRECTORY ${parent})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${base}/${folder} SYMBOLIC)
        endif()
        target_include_directories(${target} PRIVATE ${base})
        if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}/include)
            target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/${folder}/include)
        endif()
    endforeach()
endfunction()

# zy_use_headers(<target> <library>): <target> includes what <library> publishes without linking it
# (for tests of a plug-in that bind it by name, as its callers do).
function(zy_use_headers target library)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:${library},INTERFACE_INCLUDE_DIRECTORIES>)
endfunction()

# Test sources are mostly GoogleTest templates: line tables and light optimisation compile them in
# less than half the time; the code under test keeps the build's own flags. At -O1 GCC 12 reports
# string copies inside libstdc++ as out of bounds (its known false positive), hence the switch.
function(zy_test_compile_options target)
    target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1 -Wno-array-bounds> -g1)
endfunction()

# zy_add_test(<name> SOURCES <files...> LIBS <targets...> [INTERNAL <folders...>] [LABELS <labels...>]
#             [DISPLAY <name>])
# One GoogleTest executable registered with CTest. INTERNAL names the folders whose private headers
# the test reads (its own library's, as a rule). Tests labelled "gui" are left out of the sanitizer run;
# they take main() from ZyGuiTest (a wx application around the tests) and run on the zy_display
# fixture's Xvfb through cmake/RunGuiTest.sh, which pins their environment. DISPLAY puts a long GUI
# test on a display of its own (zy_add_display_fixture(<name>)), so the others run beside it;
# DISPLAY desktop is the display with a window manager (openbox), for tests of stacking and focus.
function(zy_add_test name)
    cmake_parse_arguments(ARG "" "DISPLAY" "SOURCES;LIBS;LABELS;INTERNAL" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if("gui" IN_LIST ARG_LABELS)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} ZyGuiTest GTest::gtest GTest::gmock)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ZyTestMain)
    endif()
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    zy_test_compile_options(${name})
    target_precompile_headers(${name} REUSE_FROM zy_test_pch)
    zy_private_headers(${name} ${ARG_INTERNAL})
    if("gui" IN_LIST ARG_LABELS)
        set(display zy_display)
        set(state ${ZY_DISPLAY_STATE})
        if(ARG_DISPLAY)
            set(display zy_display_${ARG_DISPLAY})
            set(state ${ZY_DISPLAY_STATE}-${ARG_DISPLAY})
        endif()
        add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/cmake/RunGuiTest.sh ${state}
            $<TARGET_FILE:${name}> --gtest_brief=1)
        # one at a time on a display: they share its pointer, keyboard focus and pixels
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED ${display} RESOURCE_LOCK ${display})
    else()
        add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    endif()
    # ThreadSanitizer slows the pixel work of the correction tests more than ten times.
    if(ZY_SANITIZE_THREAD)
        set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${ZY_OUT} TIMEOUT 3600)
    else()
        set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${ZY_OUT} TIMEOUT 600)
    endif()
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# zy_add_bench(<name> SOURCES <files...> LIBS <targets...> [INTERNAL <folders...>])
function(zy_add_bench name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INTERNAL" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    zy_private_headers(${name} ${ARG_INTERNAL})
endfunction()

# zy_add_fuzzer(<name> SOURCES <files...> LIBS <targets...> [INTERNAL <folders...>] [CORPUS <folder>]
# [SECONDS <n>]): a libFuzzer harness, run by CTest (label "fuzz") for a bounded time over the
# checked-in seeds.
function(zy_add_fuzzer name)
    cmake_parse_arguments(ARG "" "CORPUS;SECONDS" "SOURCES;LIBS;INTERNAL" ${ARGN})
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 10)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    zy_private_headers(${name} ${ARG_INTERNAL})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${name})
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus)
    file(MAKE_DIRECTORY ${work})
    set(seeds "")
    if(ARG_CORPUS)
        set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_CORPUS})
    endif()
    # A fixed seed: the bounded run in the test suite gives the same verdict on every machine.
    add_test(NAME ${name} COMMAND ${name} -seed=1 -max_total_time=${ARG_SECONDS} -rss_limit_mb=4096
        -timeout=10 -print_final_stats=1 ${work} ${seeds})
    set_tests_properties(${name} PROPERTIES LABELS fuzz WORKING_DIRECTORY ${ZY_OUT})
endfunction()

# The shared Xvfb of a test run, started before the first GUI test and stopped after the last;
# zy_add_display_fixture(<name> [WINDOW_MANAGER openbox]) adds a display of that name for the tests
# that ask for it (zy_add_test(... DISPLAY <name>)), with that window manager running on it.
set(ZY_DISPLAY_STATE ${CMAKE_BINARY_DIR}/xvfb)
function(zy_add_display_fixture)
    cmake_parse_arguments(ARG "" "WINDOW_MANAGER" "" ${ARGN})
    set(fixture zy_display)
    set(state ${ZY_DISPLAY_STATE})
    if(ARG_UNPARSED_ARGUMENTS)
        set(fixture zy_display_${ARG_UNPARSED_ARGUMENTS})
        set(state ${ZY_DISPLAY_STATE}-${ARG_UNPARSED_ARGUMENTS})
    endif()
    set(wm none)
    if(ARG_WINDOW_MANAGER)
        set(wm ${ARG_WINDOW_MANAGER})
    endif()
    add_test(NAME ${fixture}_start
        COMMAND ${CMAKE_SOURCE_DIR}/cmake/XvfbFixture.sh start ${state} 1920x1080x24 96 ${wm})
    add_test(NAME ${fixture}_stop COMMAND ${CMAKE_SOURCE_DIR}/cmake/XvfbFixture.sh stop ${state})
    set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture} LABELS gui)
    set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture} LABELS gui)
endfunction()

# zy_unity_exclude(<folder> <files...>): the files of <folder> (a source folder, as added to the
# build) compile alone in a unity build, because a file-local name of theirs clashes with another
# file of the same target. Renaming is the better cure; this is for files others are changing.
function(zy_unity_exclude folder)
    set(files "")
    foreach(file IN LISTS ARGN)
        if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/${file})
            message(FATAL_ERROR "zy_unity_exclude: no file ${folder}/${file}")
        endif()
        list(APPEND files ${CMAKE_SOURCE_DIR}/${folder}/${file})
    endforeach()
    set_source_files_properties(${files} DIRECTORY ${CMAKE_SOURCE_DIR}/${folder}
        PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
