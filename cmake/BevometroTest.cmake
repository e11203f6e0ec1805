# Registers one test program with CTest. Every test runs headless and carries the label of its layer,
# so `ctest -L core` runs one layer alone.
#
#   bevometro_add_test(NAME test_core LABEL core SOURCES a.cpp b.cpp LIBS bevometro_core
#                      [ARGS arg...] [ENVIRONMENT VAR=value...] [NO_GTEST_MAIN] [TIMEOUT seconds])
#
# A test that is a script rather than a program of its own gives COMMAND instead of SOURCES. PLATFORM
# names the Qt platform (offscreen by default): only a test that starts its own display names another.
# SKIP_RETURN_CODE is the exit code by which a test says it could not run here.
function(bevometro_add_test)
    cmake_parse_arguments(T "NO_GTEST_MAIN" "NAME;LABEL;TIMEOUT;PLATFORM;SKIP_RETURN_CODE"
                          "SOURCES;LIBS;ARGS;ENVIRONMENT;COMMAND" ${ARGN})
    if(NOT T_NAME OR NOT T_LABEL OR NOT (T_SOURCES OR T_COMMAND))
        message(FATAL_ERROR "bevometro_add_test needs NAME, LABEL and SOURCES or COMMAND")
    endif()
    if(T_COMMAND)
        add_test(NAME ${T_NAME} COMMAND ${T_COMMAND} ${T_ARGS})
    else()
        add_executable(${T_NAME} ${T_SOURCES})
        target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
        # A test's own helpers are included by their path from the source tree (tests/...).
        target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
        if(NOT T_NO_GTEST_MAIN)
            target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
        endif()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    if(NOT T_PLATFORM)
        set(T_PLATFORM offscreen)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS ${T_LABEL}
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=${T_PLATFORM};LANGUAGE=it;${T_ENVIRONMENT}")
    if(T_SKIP_RETURN_CODE)
        set_tests_properties(${T_NAME} PROPERTIES SKIP_RETURN_CODE ${T_SKIP_RETURN_CODE})
    endif()
endfunction()

set(BEVOMETRO_FUZZ_SECONDS 30 CACHE STRING "Length of each fuzzing run inside the test suite")

# Registers one libFuzzer target and a CTest run of it (label "fuzz") that starts from the committed
# seed corpus. New inputs go to a corpus in the build tree, so the run never writes to the sources.
#
#   bevometro_add_fuzzer(NAME fuzz_x SOURCES fuzz.cpp LIBS bevometro_core CORPUS corpus)
function(bevometro_add_fuzzer)
    cmake_parse_arguments(F "" "NAME;CORPUS;LABEL" "SOURCES;LIBS" ${ARGN})
    add_executable(${F_NAME} ${F_SOURCES})
    target_link_libraries(${F_NAME} PRIVATE ${F_LIBS})
    target_include_directories(${F_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_options(${F_NAME} PRIVATE -fsanitize=fuzzer)
    set(work ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME}-corpus)
    file(MAKE_DIRECTORY ${work})
    add_test(NAME ${F_NAME}
        COMMAND ${F_NAME} -max_total_time=${BEVOMETRO_FUZZ_SECONDS} -timeout=10 -rss_limit_mb=4096
                ${work} ${CMAKE_CURRENT_SOURCE_DIR}/${F_CORPUS})
    set_tests_properties(${F_NAME} PROPERTIES
        LABELS "fuzz;${F_LABEL}"
        TIMEOUT 600
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
