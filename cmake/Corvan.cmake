# Helpers shared by every folder.

# corvan_library(NAME SOURCES ... DEPS ... [PCH header ...])
function(corvan_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PCH" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  else()
    target_precompile_headers(${name} PRIVATE <QString> <QStringList> <QVariant> <QDate> <vector> <string> <memory>)
  endif()
endfunction()

# corvan_test(NAME SOURCES ... DEPS ...): one GoogleTest executable, each test a ctest case.
function(corvan_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} corvan_test_main GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <QString> <QStringList> <QVariant> <vector> <string>)
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# corvan_bench(NAME SOURCES ... DEPS ...): built, never run by the tests.
function(corvan_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# The one main() of every test executable: a QApplication on the offscreen platform, then GoogleTest.
add_library(corvan_test_main STATIC ${PROJECT_SOURCE_DIR}/testing/TestMain.cpp)
target_link_libraries(corvan_test_main PUBLIC Qt6::Widgets GTest::gtest)
