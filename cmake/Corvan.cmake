# Helpers shared by every folder.

# One precompiled header for all libraries and one for all tests: a header of Qt and GoogleTest weighs
# about 175 MB with debug information, and one per target filled small build disks.
add_library(corvan_pch_library STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(corvan_pch_library PUBLIC Qt6::Core)
target_compile_options(corvan_pch_library PRIVATE -Wall -Wextra -Wno-unused-parameter)
target_precompile_headers(corvan_pch_library PRIVATE <QString> <QStringList> <QVariant> <QDate> <vector> <string> <memory>)
add_library(corvan_pch_test STATIC ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
target_link_libraries(corvan_pch_test PUBLIC Qt6::Core GTest::gtest)
target_compile_options(corvan_pch_test PRIVATE -Wall -Wextra -Wno-unused-parameter)
target_precompile_headers(corvan_pch_test PRIVATE <gtest/gtest.h> <QString> <QStringList> <QVariant> <vector> <string>)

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
    target_precompile_headers(${name} REUSE_FROM corvan_pch_library)
  endif()
endfunction()

# corvan_test(NAME SOURCES ... DEPS ...): one GoogleTest executable, each test a ctest case.
function(corvan_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} corvan_test_main GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(${name} REUSE_FROM corvan_pch_test)
  include(GoogleTest)
  # A parametrised case is named by its suite's name generator alone: the printed parameter would
  # append its raw bytes to the name.
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# corvan_bench(NAME SOURCES ... DEPS ...): built, never run by the tests.
function(corvan_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  foreach(src IN LISTS ARG_SOURCES)
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src} AND NOT EXISTS ${src})
      message(STATUS "bench ${name}: ${src} not written yet, skipped")
      return()
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# The one main() of every test executable: a QApplication on the offscreen platform, then GoogleTest,
# with the command dispatcher's registrations put back after each test.
add_library(corvan_test_main STATIC ${PROJECT_SOURCE_DIR}/testing/TestMain.cpp)
target_link_libraries(corvan_test_main PUBLIC Qt6::Widgets GTest::gtest corvan_core_menu)

# corvan_folder(NAME DEPS ... [TEST_DEPS ...]): the library of the current folder from its *.cpp
# files (and headers, for moc), and, when tests/ holds *.cpp files, one test executable NAME_tests.
function(corvan_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS;PCH" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  corvan_library(${name} SOURCES ${srcs} DEPS ${ARG_DEPS} PCH ${ARG_PCH})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
  if(tests)
    corvan_test(${name}_tests SOURCES ${tests} DEPS ${name} ${ARG_TEST_DEPS})
  endif()
endfunction()

# corvan_paths(TARGET NAME VALUE ...): paths of this build that the target's code needs, as macros of a
# header "corvan_paths.h" that only the files using them include: a path on the command line would
# make every file of the target differ from clone to clone, and miss the compiler cache.
function(corvan_paths target)
  set(content "#pragma once\n")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name value)
    string(APPEND content "#define ${name} \"${value}\"\n")
  endwhile()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths)
  file(GENERATE OUTPUT ${dir}/corvan_paths.h CONTENT "${content}")
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
