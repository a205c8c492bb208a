include(GoogleTest)

# One test executable per source folder; each GoogleTest case becomes a ctest test. `application`
# is the object library that makes the tests' application object, `platform` their Qt platform.
function(pg_add_test_executable name application platform)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${application} GTest::gtest GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${platform}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# pg_add_test(<name> SOURCES <files...> LIBS <targets...>)
# Tests of windows: a QApplication on the offscreen platform.
function(pg_add_test name)
  pg_add_test_executable(${name} pg_testgui offscreen ${ARGN})
endfunction()

# pg_add_engine_test(<name> SOURCES <files...> LIBS <targets...>)
# Tests of the parts that run without a window: a QCoreApplication only, and a platform that
# does not exist, so that a widget or a QGuiApplication made by mistake fails at once.
function(pg_add_engine_test name)
  pg_add_test_executable(${name} pg_testcore none-engine-tests-need-no-platform ${ARGN})
endfunction()
