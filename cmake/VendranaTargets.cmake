# Shared helpers for the project's targets.

function(vendrana_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(CMAKE_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # In a unity build every source file is included by the generated one,
    # and GCC then takes a class of an anonymous namespace in it for one of a
    # header (-Wsubobject-linkage, a warning only GCC has). The ordinary
    # build keeps the warning.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  if(VENDRANA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# vendrana_sources(<out> <dir>...)
# The .cpp files directly in the given folders (relative to the current
# source folder), found again whenever a file is added or removed.
function(vendrana_sources out)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB dir_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# vendrana_unity_groups(<target> <sources>...)
# In a unity build (CMAKE_UNITY_BUILD, what CI builds with) the files of one
# folder are joined, at most VENDRANA_UNITY_BATCH_SIZE to one translation
# unit: files of one folder share their helpers' names and using-directives,
# while files of different folders (a handler group's, another module's)
# may name their own helpers alike. The default exceeds the files of any
# folder: at -O0 a translation unit spends most of its time on what it shares
# with the others (the headers, and the inline functions and templates of
# Qt and GoogleTest it emits), so one per folder compiles a fifth less than
# eight files each, and there are still enough of them for every core.
set(VENDRANA_UNITY_BATCH_SIZE 64 CACHE STRING "Files of one folder joined into one translation unit in a unity build")
function(vendrana_unity_groups target)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  set(folder "")
  set(count 0)
  foreach(source IN LISTS ARGN)
    get_filename_component(dir "${source}" DIRECTORY)
    if(NOT dir STREQUAL folder)
      set(folder "${dir}")
      set(count 0)
    endif()
    math(EXPR batch "${count} / ${VENDRANA_UNITY_BATCH_SIZE}")
    file(RELATIVE_PATH group "${PROJECT_SOURCE_DIR}" "${dir}")
    string(MAKE_C_IDENTIFIER "${group}_${batch}" group)
    set_source_files_properties("${source}" PROPERTIES UNITY_GROUP "${group}")
    math(EXPR count "${count} + 1")
  endforeach()
endfunction()

# vendrana_library(<name> DIRS <dir>... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...] [PCH_QT_WIDGETS])
# Builds every .cpp file below the given folders (relative to the current
# source folder) into one static library. The project root is the include root.
function(vendrana_library name)
  cmake_parse_arguments(ARG "PCH_QT_WIDGETS" "" "DIRS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  vendrana_sources(sources ${ARG_DIRS})
  if(NOT sources)
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE "${stub}" "// placeholder so that an empty layer still links\nnamespace { [[maybe_unused]] int unused_${name} = 0; }\n")
    list(APPEND sources "${stub}")
  endif()
  add_library(${name} STATIC ${sources})
  vendrana_unity_groups(${name} ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  vendrana_warnings(${name})
  if(ARG_PCH_QT_WIDGETS)
    vendrana_qt_widgets_pch()
    # CMake adds -Winvalid-pch: a file the header does not fit fails to build.
    target_precompile_headers(${name} REUSE_FROM vendrana_qt_widgets_pch)
  else()
    vendrana_ci_pch(${name} CORE)
  endif()
endfunction()

# The headers of the precompiled headers of a unity build (CI): what most
# production files include, the Qt core and standard headers and the
# platform's most used ones. Parsing them took most of the time of a
# translation unit at -O0. The developers' build (one translation unit per
# file) precompiles only the few Qt headers below, so that it still finds a
# file that leaves out an include it needs.
set(VENDRANA_CI_PCH_CORE_HEADERS
    <QtCore/QByteArray> <QtCore/QDate> <QtCore/QDateTime> <QtCore/QDir> <QtCore/QFile>
    <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QList> <QtCore/QString> <QtCore/QStringList>
    <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <string> <utility> <vector>
    "${PROJECT_SOURCE_DIR}/platform/db/database.h" "${PROJECT_SOURCE_DIR}/platform/os/files.h"
    "${PROJECT_SOURCE_DIR}/platform/text/money.h" "${PROJECT_SOURCE_DIR}/platform/text/text.h"
    "${PROJECT_SOURCE_DIR}/platform/time/datetime.h")
set(VENDRANA_CI_PCH_WIDGETS_HEADERS
    ${VENDRANA_CI_PCH_CORE_HEADERS} <QtWidgets/QApplication> <QtWidgets/QWidget>
    "${PROJECT_SOURCE_DIR}/platform/ui/ui.h")

# vendrana_ci_pch(<target> CORE|WIDGETS)
# In a unity build (CI) the target reuses the precompiled header of the
# core libraries (Qt Core) or of the widget libraries; elsewhere nothing.
# A target of Qt modules beside Qt Core (Gui, Widgets) may reuse the core
# one: the macros its modules add are not read by the core headers.
function(vendrana_ci_pch target kind)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  if(kind STREQUAL "CORE")
    vendrana_qt_core_pch()
    target_precompile_headers(${target} REUSE_FROM vendrana_qt_core_pch)
  else()
    vendrana_qt_widgets_pch()
    target_precompile_headers(${target} REUSE_FROM vendrana_qt_widgets_pch)
  endif()
endfunction()

# vendrana_shared_pch(<name> <Qt target> <what> <header>...)
# A precompiled header that several targets reuse (made once, at its first
# use), with the settings of a library of <Qt target>; <what> names it in the
# generated source file.
function(vendrana_shared_pch name qt_target what)
  if(TARGET ${name})
    return()
  endif()
  set(source "${PROJECT_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// ${what} is made with this file\n")
  add_library(${name} OBJECT "${source}")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${qt_target})
  vendrana_warnings(${name})
  target_precompile_headers(${name} PRIVATE ${ARGN})
endfunction()

# vendrana_qt_core_pch()
# The precompiled header of the libraries without widgets in a unity build.
function(vendrana_qt_core_pch)
  vendrana_shared_pch(vendrana_qt_core_pch Qt6::Core "the core libraries' precompiled header"
                      ${VENDRANA_CI_PCH_CORE_HEADERS})
endfunction()

# vendrana_qt_widgets_pch()
# The precompiled Qt Widgets header the libraries share: the same header
# compiled once instead of once per library. Its settings are those of a
# library; the Qt modules a library adds on top (print support, test) define
# nothing the header reads.
function(vendrana_qt_widgets_pch)
  if(CMAKE_UNITY_BUILD)
    set(headers ${VENDRANA_CI_PCH_WIDGETS_HEADERS})
  else()
    set(headers <QtWidgets/QWidget> <QtCore/QString> <QtCore/QList>)
  endif()
  vendrana_shared_pch(vendrana_qt_widgets_pch Qt6::Widgets "the libraries' precompiled Qt Widgets header"
                      ${headers})
endfunction()

# vendrana_test_settings(<target>)
# What every test program is compiled and linked with. The settings are the
# same for all of them, so that they can share one precompiled header
# (vendrana_test_pch, made in tests/CMakeLists.txt).
function(vendrana_test_settings target)
  target_link_libraries(${target} PRIVATE vendrana_test_support Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    VENDRANA_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VENDRANA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  vendrana_warnings(${target})
  # A precompiled header that does not fit the file's settings would be
  # skipped silently, and the file compiled three times slower.
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# vendrana_test(<name> DIRS <dir>... LIBS ... [QT_MAIN])
# One GoogleTest program per layer folder; each test suite becomes a CTest test.
# Every .cpp file of the folders is built in: test files are named *_tests.cpp,
# helpers of the folder's tests *_fixture.cpp (a warning names any other).
# Tests whose name ends in "Worker" are the worker processes of tests of
# several workstations: they are started by those tests, not by CTest.
# ONE_LOCALE: the program's batches run in one locale only, the second one
# when the run has two (see TestSuites.cmake).
function(vendrana_test name)
  cmake_parse_arguments(ARG "QT_MAIN;ONE_LOCALE" "" "DIRS;LIBS" ${ARGN})
  vendrana_sources(sources ${ARG_DIRS})
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "_(tests|fixture)\\.cpp$")
      message(WARNING "${source}: test files end in _tests.cpp, their helpers in _fixture.cpp")
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  vendrana_unity_groups(${name} ${sources})
  if(ARG_QT_MAIN)
    target_link_libraries(${name} PRIVATE vendrana_test_support_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  vendrana_test_settings(${name})
  target_precompile_headers(${name} REUSE_FROM vendrana_test_pch)
  # CTest tests of batches of test suites, listed when CTest starts (see TestSuites.cmake).
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  file(GENERATE OUTPUT "${suites_file}" CONTENT
"set(VENDRANA_TEST_PROGRAM [==[$<TARGET_FILE:${name}>]==])
set(VENDRANA_TEST_NAME [==[${name}]==])
set(VENDRANA_TEST_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(VENDRANA_TEST_ONE_LOCALE [==[${ARG_ONE_LOCALE}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${suites_file}")
endfunction()
