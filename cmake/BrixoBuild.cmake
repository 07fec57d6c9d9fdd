# Shared build settings: warnings, sanitizers, ccache, precompiled headers and
# the helpers that add tests and fuzz targets.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(BRIXO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Our own targets build with warnings on and none allowed.
function(brixo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror=return-type)
  target_include_directories(${target} PRIVATE "${CMAKE_BINARY_DIR}/generated")
endfunction()

# Qt headers every larger target includes; compiled once per target.
function(brixo_qt_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QList>
    <QtCore/QHash> <QtCore/QObject> <QtCore/QDateTime> <QtCore/QDir>
    <QtCore/QFile> <QtCore/QFileInfo> <string> <vector> <memory> <stdexcept>)
endfunction()

# One GoogleTest executable per test folder; tests start with their own
# per-user folders (see tests/support).
function(brixo_add_gtest name)
  cmake_parse_arguments(ARG "QT_PCH" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE brixo_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  brixo_warnings(${name})
  if(ARG_QT_PCH)
    brixo_qt_pch(${name})
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTWEBENGINE_DISABLE_SANDBOX=1"
    DISCOVERY_TIMEOUT 60)
endfunction()

# A fuzz target: with libFuzzer when asked, and always as a replay of its seed
# corpus so that every build runs the corpus as an ordinary test.
function(brixo_add_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name}_replay ${ARG_SOURCES} "${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp")
  target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
  brixo_warnings(${name}_replay)
  add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay "${ARG_CORPUS}")
  if(BRIXO_LIBFUZZER)
    add_executable(${name}_fuzzer ${ARG_SOURCES})
    target_compile_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name}_fuzzer PRIVATE ${ARG_LIBS})
  endif()
endfunction()

if(BRIXO_LIBFUZZER)
  # Coverage for the libraries the fuzz targets link.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# A deliverable: built straight into the run folder, finding its libraries
# beside itself.
function(brixo_program target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${BRIXO_RUN_DIR}"
    LIBRARY_OUTPUT_DIRECTORY "${BRIXO_RUN_DIR}"
    BUILD_RPATH "$ORIGIN")
endfunction()
