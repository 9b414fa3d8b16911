# zd_add_test(NAME SOURCES ... LIBS ...): a GoogleTest executable whose cases CTest runs headless.
function(zd_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ZD_TEST_TMP=${CMAKE_BINARY_DIR}/test_tmp;ZD_OFFLINE=1;SDL_AUDIODRIVER=dummy")
endfunction()

# zd_add_gl_test(NAME SOURCES ... LIBS ...): a GoogleTest executable that needs a real GL context.
# CTest runs it whole under xvfb-run on Mesa's software renderer; it is skipped when the build
# has no tests that need a display (ZD_NO_DISPLAY_TESTS).
function(zd_add_gl_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  add_test(NAME ${name}
    COMMAND xvfb-run -a -s "-screen 0 1280x720x24" $<TARGET_FILE:${name}>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES
    LABELS display
    ENVIRONMENT "ZD_TEST_TMP=${CMAKE_BINARY_DIR}/test_tmp;ZD_OFFLINE=1;LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ZD_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
