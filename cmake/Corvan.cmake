# Helpers shared by every folder.

# Two precompiled headers, one for all libraries and one for all tests (a header of Qt and GoogleTest
# weighs over 100 MB, one per target filled small build disks). They are made in a folder of the
# machine named by what goes into them, not in the build folder: a precompiled header holds the
# paths it was made from, so one made in each clone made every clone in a new folder miss the
# compiler cache for every file. Made once, a header serves every clone and build folder alike.
set(CORVAN_PCH_ROOT "" CACHE PATH "Folder of the shared precompiled headers (empty: ~/.cache/corvan-pch)")
set(corvan_pch_root "${CORVAN_PCH_ROOT}")
if(NOT corvan_pch_root)
  set(corvan_pch_root "$ENV{HOME}/.cache/corvan-pch")
  execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory "${corvan_pch_root}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT DEFINED ENV{HOME} OR NOT rc EQUAL 0)
    set(corvan_pch_root "${CMAKE_BINARY_DIR}/pch")
  endif()
endif()
get_target_property(corvan_qtcore_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
find_file(CORVAN_QSTRING_HEADER qstring.h PATHS ${corvan_qtcore_includes} NO_DEFAULT_PATH)
find_file(CORVAN_GTEST_HEADER gtest/gtest.h)
mark_as_advanced(CORVAN_QSTRING_HEADER CORVAN_GTEST_HEADER)

# corvan_make_pch(NAME DEFINES ... HEADERS ...): the custom target NAME that makes the header, and
# NAME_FILE, the header a target includes.
function(corvan_make_pch name)
  cmake_parse_arguments(ARG "" "" "DEFINES;HEADERS" ${ARGN})
  string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}}")
  set(command ${CMAKE_CXX_COMPILER})
  foreach(d IN LISTS ARG_DEFINES)
    list(APPEND command -D${d})
  endforeach()
  foreach(i IN LISTS corvan_qtcore_includes)
    list(APPEND command -isystem ${i})
  endforeach()
  list(APPEND command ${flags} -Wall -Wextra -Wno-unused-parameter -fPIC -std=c++20 -x c++-header)
  set(text "")
  foreach(h IN LISTS ARG_HEADERS)
    string(APPEND text "#include ${h}\n")
  endforeach()
  # what makes two headers differ names the folder: compiler, flags, headers and the libraries' own
  file(TIMESTAMP "${CORVAN_QSTRING_HEADER}" qt_time)
  file(TIMESTAMP "${CORVAN_GTEST_HEADER}" gtest_time)
  string(SHA1 key "${command}|${CMAKE_CXX_COMPILER_VERSION}|${text}|${Qt6_VERSION}|${qt_time}|${gtest_time}")
  string(SUBSTRING "${key}" 0 16 key)
  set(dir "${corvan_pch_root}/${name}-${key}")
  file(MAKE_DIRECTORY "${dir}")
  # written only when missing, so that its time does not make the header again
  if(NOT EXISTS "${dir}/pch.hxx")
    file(WRITE "${dir}/pch.hxx.tmp" "${text}")
    file(RENAME "${dir}/pch.hxx.tmp" "${dir}/pch.hxx")
  endif()
  string(SHA1 build "${CMAKE_BINARY_DIR}")
  string(SUBSTRING "${build}" 0 12 build)
  # through the compiler cache as well: a header is made anew whenever its folder is gone, and only
  # the cache's copy is the same to the byte, which the files made with the old one need to hit
  set(run ${CORVAN_CCACHE_LAUNCHER} ${command})
  string(REPLACE ";" "|" joined "${run}")
  add_custom_command(OUTPUT "${dir}/pch.hxx.gch"
    COMMAND ${CMAKE_COMMAND} -DDIR=${dir} -DBUILD=${build} -DCOMMAND=${joined} -P ${PROJECT_SOURCE_DIR}/cmake/MakePch.cmake
    DEPENDS "${dir}/pch.hxx" ${PROJECT_SOURCE_DIR}/cmake/MakePch.cmake
    COMMENT "Precompiled header ${name}"
    VERBATIM)
  add_custom_target(${name} DEPENDS "${dir}/pch.hxx.gch")
  set(${name}_FILE "${dir}/pch.hxx" PARENT_SCOPE)
endfunction()

# the definitions Qt and GoogleTest give every file that uses them
set(corvan_pch_defines QT_CORE_LIB)
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND corvan_pch_defines QT_NO_DEBUG)
endif()
corvan_make_pch(corvan_pch_library DEFINES ${corvan_pch_defines}
  HEADERS <QString> <QStringList> <QVariant> <QDate> <vector> <string> <memory>)
corvan_make_pch(corvan_pch_test DEFINES ${corvan_pch_defines} GTEST_HAS_PTHREAD=1
  HEADERS <gtest/gtest.h> <QString> <QStringList> <QVariant> <vector> <string>)
set(CORVAN_PCH_LIBRARY_FILE "${corvan_pch_library_FILE}" CACHE INTERNAL "")
set(CORVAN_PCH_TEST_FILE "${corvan_pch_test_FILE}" CACHE INTERNAL "")

# corvan_use_pch(TARGET library|test): the target's files start with the shared header.
function(corvan_use_pch target kind)
  if(kind STREQUAL "test")
    set(file "${CORVAN_PCH_TEST_FILE}")
    add_dependencies(${target} corvan_pch_test)
  else()
    set(file "${CORVAN_PCH_LIBRARY_FILE}")
    add_dependencies(${target} corvan_pch_library)
  endif()
  target_compile_options(${target} PRIVATE "SHELL:-include ${file}" -Winvalid-pch)
endfunction()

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
    corvan_use_pch(${name} library)
  endif()
endfunction()

# corvan_test(NAME SOURCES ... DEPS ...): one GoogleTest executable, each test a ctest case.
function(corvan_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} corvan_test_main GTest::gtest GTest::gmock)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  corvan_use_pch(${name} test)
  if(CMAKE_BUILD_TYPE STREQUAL "Sanitize")
    target_link_libraries(${name} PRIVATE corvan_sanitizer_options)
  endif()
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
# The sanitizers' defaults, linked as an object into every test executable (from an archive nothing
# would pull it in): they hold for the listing of the tests at build time as well as for ctest's runs.
if(CMAKE_BUILD_TYPE STREQUAL "Sanitize")
  add_library(corvan_sanitizer_options OBJECT ${PROJECT_SOURCE_DIR}/testing/SanitizerOptions.cpp)
  set_target_properties(corvan_sanitizer_options PROPERTIES AUTOMOC OFF)
endif()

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

# corvan_paths(TARGET NAME VALUE ...): paths of this build that the target's code needs, through a
# header "corvan_paths.h" that only the files using them include. The header holds no path, only the
# names, so that the files including it are the same in every clone and hit the compiler cache; the
# values are in a small source of their own, the one file of the target that differs from clone to
# clone. CorvanPath(NAME, "/rest") gives a path as a QString.
function(corvan_paths target)
  string(MAKE_C_IDENTIFIER "${target}" id)
  set(header "#pragma once\n#include <QString>\n\n")
  set(source "")
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args name value)
    string(APPEND header "extern const char corvan_path_${id}_${name}[];\n#define ${name} corvan_path_${id}_${name}\n")
    string(APPEND source "extern const char corvan_path_${id}_${name}[];\nconst char corvan_path_${id}_${name}[] = \"${value}\";\n")
  endwhile()
  string(APPEND header "\ninline QString CorvanPath(const char* path, const char* rest = \"\")\n{\n    return QString::fromUtf8(path) + QString::fromUtf8(rest);\n}\n")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_paths)
  file(GENERATE OUTPUT ${dir}/corvan_paths.h CONTENT "${header}")
  file(GENERATE OUTPUT ${dir}/corvan_paths.cpp CONTENT "${source}")
  target_sources(${target} PRIVATE ${dir}/corvan_paths.cpp)
  set_source_files_properties(${dir}/corvan_paths.cpp TARGET_DIRECTORY ${target}
    PROPERTIES GENERATED ON SKIP_PRECOMPILE_HEADERS ON SKIP_AUTOMOC ON SKIP_AUTOUIC ON)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
