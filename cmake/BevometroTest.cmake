# Registers one test program with CTest. Every test runs headless and carries the label of its layer,
# so `ctest -L core` runs one layer alone.
#
#   bevometro_add_test(NAME test_core LABEL core SOURCES a.cpp b.cpp LIBS bevometro_core
#                      [ARGS arg...] [ENVIRONMENT VAR=value...] [NO_GTEST_MAIN] [TIMEOUT seconds])
function(bevometro_add_test)
    cmake_parse_arguments(T "NO_GTEST_MAIN" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS;ARGS;ENVIRONMENT" ${ARGN})
    if(NOT T_NAME OR NOT T_LABEL OR NOT T_SOURCES)
        message(FATAL_ERROR "bevometro_add_test needs NAME, LABEL and SOURCES")
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
    if(NOT T_NO_GTEST_MAIN)
        target_link_libraries(${T_NAME} PRIVATE GTest::gtest_main)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME} ${T_ARGS})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES
        LABELS ${T_LABEL}
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${T_ENVIRONMENT}")
endfunction()
