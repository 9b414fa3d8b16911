# A GoogleTest executable that sees the shared test support headers (tests/support/...).
function(zd_test_executable name sources libs)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${libs} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endfunction()

# zd_add_test(NAME SOURCES ... LIBS ... [LABEL L]): a GoogleTest executable whose cases CTest runs
# headless; LABEL tags its cases (the whole-match cases, label "match", stay out of the sanitizer pass).
function(zd_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  zd_test_executable(${name} "${T_SOURCES}" "${T_LIBS}")
  set(labels)
  if(T_LABEL)
    set(labels LABELS ${T_LABEL})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ${labels} ENVIRONMENT "ZD_TEST_TMP=${CMAKE_BINARY_DIR}/test_tmp;ZD_OFFLINE=1;SDL_AUDIODRIVER=dummy")
endfunction()

# zd_xvfb_command(OUT [SCREEN]): the command prefix that runs a program under its own virtual
# display, 1280x720x24 unless SCREEN gives another size. Each test starts its search for a free
# display number at a number of its own, so tests that start at the same moment never race for
# one display (xvfb-run -a alone can). -noreset: a test program opens and closes several windows,
# and a server resetting after its last client left refuses the next one for a moment.
set_property(GLOBAL PROPERTY ZD_DISPLAY_COUNT 0)
function(zd_xvfb_command out)
  set(screen 1280x720x24)
  if(ARGC GREATER 1)
    set(screen ${ARGV1})
  endif()
  get_property(count GLOBAL PROPERTY ZD_DISPLAY_COUNT)
  math(EXPR next "${count} + 1")
  set_property(GLOBAL PROPERTY ZD_DISPLAY_COUNT ${next})
  math(EXPR display "200 + ${count} * 7")
  set(${out} xvfb-run -a -n ${display} -s "-noreset -screen 0 ${screen}" PARENT_SCOPE)
endfunction()

# zd_add_gl_test(NAME [SCREEN WxHxD] SOURCES ... LIBS ...): a GoogleTest executable that needs a real GL context.
# CTest runs it whole under xvfb-run on Mesa's software renderer.
# SCREEN sets the virtual display's size for windows larger than 1280x720.
function(zd_add_gl_test name)
  cmake_parse_arguments(T "" "SCREEN" "SOURCES;LIBS" ${ARGN})
  zd_test_executable(${name} "${T_SOURCES}" "${T_LIBS}")
  zd_xvfb_command(xvfb ${T_SCREEN})
  add_test(NAME ${name}
    COMMAND ${xvfb} $<TARGET_FILE:${name}>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES
    LABELS display
    ENVIRONMENT "ZD_TEST_TMP=${CMAKE_BINARY_DIR}/test_tmp;ZD_OFFLINE=1;LIBGL_ALWAYS_SOFTWARE=1;SDL_AUDIODRIVER=dummy;ZD_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()
