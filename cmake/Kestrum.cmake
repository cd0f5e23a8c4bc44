# Helpers shared by every folder's CMakeLists.txt.
#
# Three build trees come from one source tree:
#   native (clang, Linux):    the platform-free code, its unit tests under
#                             AddressSanitizer/UBSan, and libFuzzer targets;
#   win32  (mingw i686):      the shipped Kestrum.exe, plug-ins, card library
#                             and installer, checked statically;
#   win64  (mingw x86-64):    the same sources, and the tests that run under
#                             wine64 (this kind of machine runs no 32-bit
#                             Wine).

set(KESTRUM_STAGE_DIR ${CMAKE_BINARY_DIR}/stage)              # the install folder
set(KESTRUM_TEST_PLUGIN_DIR ${CMAKE_BINARY_DIR}/testplugins)  # never shipped
set(KESTRUM_WINE_EXEC ${PROJECT_SOURCE_DIR}/scripts/wine-exec.sh)

# Everything that ships: `cmake --build <tree> --target shipped`.
if(NOT TARGET shipped)
  add_custom_target(shipped)
endif()

# A Windows program used only by tests (a key logger, a broadcaster, ...).
# ON_DEMAND: a program that no test runs (a benchmark, the screenshots), built
# only when named, by the script that runs it; the test command does not
# spend its build time on it.
function(kestrum_test_program name)
  if(NOT WIN32 OR NOT KESTRUM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(P "GUI;ON_DEMAND" "" "SOURCES;LIBS" ${ARGN})
  if(P_ON_DEMAND)
    add_executable(${name} EXCLUDE_FROM_ALL ${P_SOURCES})
  else()
    add_executable(${name} ${P_SOURCES})
  endif()
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  if(P_GUI)
    set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KESTRUM_TEST_PLUGIN_DIR})
endfunction()

# Makes the headers of the calling folder, and only those, includable as
# "<folder>/<header>" by the target and by whatever links it. Each folder gets
# an include root of its own in the build tree holding one link to it, so a
# header of a folder that a target does not link is not found: an include
# that points up the layers fails to compile.
function(kestrum_public_headers target)
  if(NOT TARGET ${target})
    return()  # a Windows-only target in the native tree
  endif()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" root_name "${folder}")
  set(root ${CMAKE_BINARY_DIR}/include/${root_name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# A library of platform-free code: builds in both trees.
function(kestrum_portable_library name)
  add_library(${name} STATIC ${ARGN})
  kestrum_public_headers(${name})
endfunction()

# A GoogleTest binary of platform-free code (one CTest test per binary). It
# runs natively under the sanitizers, and again under Wine in the Windows
# tree, where the compiler, the C library and the path rules are Windows'.
function(kestrum_unit_test name)
  if(NOT KESTRUM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testsupport GTest::gmock)
  if(WIN32)
    target_link_libraries(${name} PRIVATE testsupport_main)
    add_test(NAME ${name} COMMAND ${KESTRUM_WINE_EXEC} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS wine)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS native)
  endif()
endfunction()

# A libFuzzer target. The test command runs each for a bounded time with the
# seed corpus in CORPUS (a folder of the source tree).
function(kestrum_fuzz_target name)
  if(WIN32 OR NOT KESTRUM_FUZZ OR NOT KESTRUM_BUILD_TESTS)
    return()
  endif()
  # MAX_LEN: the largest input libFuzzer makes (its default is 4096).
  cmake_parse_arguments(F "" "CORPUS;MAX_LEN" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set(options "")
  if(F_MAX_LEN)
    set(options "-max_len=${F_MAX_LEN}")
  endif()
  set_property(GLOBAL APPEND PROPERTY KESTRUM_FUZZERS "$<TARGET_FILE:${name}>|${CMAKE_CURRENT_SOURCE_DIR}/${F_CORPUS}|${options}")
endfunction()

# A Windows GoogleTest binary run under Wine: one CTest test per binary,
# because starting a Wine process costs seconds.
function(kestrum_wine_test name)
  if(NOT WIN32 OR NOT KESTRUM_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;DEPENDS;ARGS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock testsupport_main)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${KESTRUM_WINE_EXEC} $<TARGET_FILE:${name}> ${T_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS wine)
endfunction()

# One more run of a Wine test binary's cases matching FILTER, under the Unix
# locale LOCALE: Wine takes a process's Windows locale and ANSI code page
# from it, and a process started from a test inherits it.
function(kestrum_wine_test_in_locale name binary locale filter)
  if(NOT TARGET ${binary})
    return()
  endif()
  add_test(NAME ${name} COMMAND ${KESTRUM_WINE_EXEC} $<TARGET_FILE:${binary}> --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS wine ENVIRONMENT "LC_ALL=${locale}")
endfunction()

# A driver plug-in or other DLL: __stdcall exports by their plain names.
# SHIPPED ones go to the install folder's Drivers\, the others (test
# plug-ins, vendor stand-ins) to a folder of their own.
function(kestrum_dll name)
  if(NOT WIN32)
    return()
  endif()
  cmake_parse_arguments(D "SHIPPED" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT D_SHIPPED AND NOT KESTRUM_BUILD_TESTS)
    return()
  endif()
  add_library(${name} SHARED ${D_SOURCES})
  target_link_libraries(${name} PRIVATE ${D_LIBS})
  target_link_options(${name} PRIVATE -Wl,--kill-at)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # The export list with its stdcall decorations, which --kill-at strips
    # from the DLL itself: scripts/check-stdcall.sh reads it.
    target_link_options(${name} PRIVATE -Wl,--output-def,${CMAKE_BINARY_DIR}/defs/${name}.def)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/defs)
  endif()
  set_target_properties(${name} PROPERTIES PREFIX "")
  if(D_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${D_OUTPUT_NAME})
  endif()
  if(D_SHIPPED)
    set(dir ${KESTRUM_STAGE_DIR}/Drivers)
  else()
    set(dir ${KESTRUM_TEST_PLUGIN_DIR})
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${dir}
                                           LIBRARY_OUTPUT_DIRECTORY ${dir})
  if(D_SHIPPED)
    kestrum_shipped(${name})
  endif()
endfunction()

# Headers compiled once per tree instead of once per source: in a Windows
# tree, parsing <windows.h> and the standard library's headers is about four
# fifths of an ordinary source's compile time (2.3 s of 2.6 s CPU under
# mingw-w64's g++; 0.5 s with them precompiled).
#   - test binaries (those that link GoogleTest) reuse one precompiled header
#     of GoogleTest's headers and, in a Windows tree, <windows.h> with the
#     COM and shell headers;
#   - everything else reuses one of the standard headers most sources include
#     and, in a Windows tree, <windows.h>: two of them there, because half the
#     host's libraries build with UNICODE, which changes what <windows.h>
#     declares, and a precompiled header serves only sources built with the
#     macros it was built with.
# The compiler silently ignores a precompiled header made with other options
# or macros; -Winvalid-pch (set in the Windows trees) says so instead. A
# source that must see other Windows headers' versions than the tree's sets
# SKIP_PRECOMPILE_HEADERS. GoogleTest's own libraries build with options of
# their own and keep none. Call once, after every folder.
function(kestrum_precompile_headers)
  set(common_headers <algorithm> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
                     <functional> <iterator> <memory> <optional> <stdexcept> <string>
                     <string_view> <utility> <vector>)
  if(WIN32)
    list(PREPEND common_headers <windows.h>)
  endif()
  set(stub "// A precompiled header's target needs one source.\n")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/library_headers.cpp CONTENT "${stub}")
  add_library(kestrum_library_headers OBJECT ${CMAKE_BINARY_DIR}/library_headers.cpp)
  target_precompile_headers(kestrum_library_headers PRIVATE ${common_headers})
  if(WIN32)
    add_library(kestrum_library_headers_unicode OBJECT ${CMAKE_BINARY_DIR}/library_headers.cpp)
    target_precompile_headers(kestrum_library_headers_unicode PRIVATE ${common_headers})
    target_compile_definitions(kestrum_library_headers_unicode PRIVATE UNICODE _UNICODE)
  endif()

  if(KESTRUM_BUILD_TESTS)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/test_headers.cpp CONTENT "${stub}")
    add_library(kestrum_test_headers OBJECT ${CMAKE_BINARY_DIR}/test_headers.cpp)
    target_link_libraries(kestrum_test_headers PRIVATE GTest::gmock)
    target_precompile_headers(kestrum_test_headers PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    if(WIN32)
      # With the COM and shell headers that a third of the tests reach
      # through their fixtures: they add 1.3 s to a source that parses them.
      target_precompile_headers(kestrum_test_headers PRIVATE <windows.h> <objbase.h> <commctrl.h>
                                                             <shellapi.h> <shlobj.h>)
    endif()
  endif()
  # A test binary's own sources compile without optimisation: the optimiser
  # takes about three times as long as the rest over the large functions that
  # GoogleTest's macros make, and gains the tests nothing. The code under test
  # is in the libraries they link, built as the tree builds everything else.
  # The compiler refuses a precompiled header made at another optimisation
  # level, so the header's target takes the same option.
  set(test_source_options -O0)
  if(TARGET kestrum_test_headers)
    target_compile_options(kestrum_test_headers PRIVATE ${test_source_options})
  endif()

  set(dirs ${PROJECT_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    if(NOT dir MATCHES "^${PROJECT_SOURCE_DIR}(/|$)")
      continue()  # GoogleTest's folder
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
         OR target MATCHES "^kestrum_(library|test)_headers")
        continue()
      endif()
      get_target_property(libs ${target} LINK_LIBRARIES)
      get_target_property(definitions ${target} COMPILE_DEFINITIONS)
      if(type STREQUAL "EXECUTABLE" AND libs MATCHES "GTest::|testsupport_main" AND TARGET kestrum_test_headers)
        target_precompile_headers(${target} REUSE_FROM kestrum_test_headers)
        target_compile_options(${target} PRIVATE ${test_source_options})
      elseif(WIN32 AND "UNICODE" IN_LIST definitions)
        target_precompile_headers(${target} REUSE_FROM kestrum_library_headers_unicode)
      else()
        target_precompile_headers(${target} REUSE_FROM kestrum_library_headers)
      endif()
    endforeach()
  endwhile()
endfunction()
