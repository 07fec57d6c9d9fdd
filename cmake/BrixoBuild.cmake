# Shared build settings: warnings, sanitizers, ccache, precompiled headers and
# the helpers that add tests and fuzz targets.

include(GTestSuites)
set(BRIXO_CMAKE_DIR "${CMAKE_CURRENT_LIST_DIR}")

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# lld links the large test programs many times faster than the default
# linker. (Debian's mold 1.10 sometimes writes a read-only-after-relocation
# segment with a wrong file offset, which the loader then refuses.)
find_program(LLD_PROGRAM ld.lld)
if(LLD_PROGRAM AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_link_options(-fuse-ld=lld)
endif()

if(BRIXO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Our own targets build with warnings on and none allowed.
# (clang would also name every table row that leaves its last fields to
# their defaults.)
function(brixo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror=return-type
    $<$<CXX_COMPILER_ID:Clang>:-Wno-missing-field-initializers>)
endfunction()

# The libraries without widgets see, ahead of Qt's own folders, a folder
# that holds every header of Qt's widget, printing and browser modules, by
# its bare name and under its module's path, each of which stops the compile.
# So a unit of such a library that includes a widget header, directly or
# through a header of ours, fails to build with a message that says why.
function(brixo_no_widget_headers target)
  set(dir "${CMAKE_BINARY_DIR}/no-widget-headers")
  if(NOT EXISTS "${dir}/.done")
    get_target_property(core_dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    foreach(base IN LISTS core_dirs)
      # Bare names that a library without widgets may use stay free.
      set(free "")
      foreach(module QtCore QtGui QtNetwork)
        if(IS_DIRECTORY "${base}/${module}")
          file(GLOB names RELATIVE "${base}/${module}" "${base}/${module}/*")
          list(APPEND free ${names})
        endif()
      endforeach()
      foreach(module QtWidgets QtPrintSupport QtWebEngineCore QtWebEngineWidgets QtPdfWidgets)
        if(IS_DIRECTORY "${base}/${module}")
          file(GLOB headers RELATIVE "${base}/${module}" "${base}/${module}/*")
          foreach(header IN LISTS headers)
            set(stop "#error \"${module}/${header}: a library without widgets includes a widget or browser header; the unit belongs in shared/widgets/ or shared/web/\"\n")
            file(WRITE "${dir}/${module}/${header}" "${stop}")
            # A module's own header shares its name with the module's folder.
            if(NOT header IN_LIST free AND NOT header STREQUAL module)
              file(WRITE "${dir}/${header}" "${stop}")
            endif()
          endforeach()
        endif()
      endforeach()
    endforeach()
    file(WRITE "${dir}/.done" "")
  endif()
  target_include_directories(${target} BEFORE PRIVATE "${dir}")
endfunction()

# Qt headers every larger target includes. WIDGETS adds the widget headers
# most forms use, WEB the browser's, TEST GoogleTest. Each kind is compiled
# once, by a target of its own, and reused by every target of that kind:
# one such header costs about as much as a batch of units. The test kind is
# first asked for under tests/, whose units are compiled with the tests' own
# flags; a header compiled with other flags than a unit's is not used (the
# compiler warns, -Winvalid-pch).
function(brixo_qt_pch target)
  cmake_parse_arguments(ARG "WIDGETS;WEB;TEST" "" "" ${ARGN})
  set(kind "core")
  set(headers <QtCore/QString> <QtCore/QStringList> <QtCore/QByteArray> <QtCore/QList>
    <QtCore/QHash> <QtCore/QObject> <QtCore/QDateTime> <QtCore/QDir>
    <QtCore/QFile> <QtCore/QFileInfo> <string> <vector> <memory> <stdexcept>
    # zlib's names go in before any unit's using-directive can shadow them
    # (brixo::Byte) when units are compiled in batches.
    <zlib.h>)
  set(libs Qt6::Core ZLIB::ZLIB)
  if(ARG_WIDGETS)
    string(APPEND kind "_widgets")
    list(APPEND headers <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QLabel> <QtWidgets/QPushButton>
      <QtWidgets/QLineEdit> <QtWidgets/QComboBox> <QtWidgets/QMenu> <QtWidgets/QApplication>)
    list(APPEND libs Qt6::Widgets)
  endif()
  if(ARG_WEB)
    string(APPEND kind "_web")
    list(APPEND headers <QtWebEngineCore/QWebEnginePage> <QtWebEngineWidgets/QWebEngineView>)
    list(APPEND libs Qt6::WebEngineWidgets)
  endif()
  if(ARG_TEST)
    string(APPEND kind "_test")
    list(APPEND headers <gtest/gtest.h> <gmock/gmock.h>)
    list(APPEND libs GTest::gtest GTest::gmock)
  endif()
  set(owner brixo_pch_${kind})
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT "${BRIXO_CMAKE_DIR}/PchOwner.cpp")
    target_link_libraries(${owner} PRIVATE ${libs})
    set_target_properties(${owner} PROPERTIES AUTOMOC OFF AUTOUIC OFF UNITY_BUILD OFF)
    brixo_warnings(${owner})
    target_precompile_headers(${owner} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# One GoogleTest executable per test folder; CTest starts it once for each
# group of SUITES_PER_TEST consecutive suites (default BRIXO_SUITES_PER_TEST),
# each test with the PROPERTIES given; tests start with their own per-user
# folders (see tests/support).
function(brixo_add_gtest name)
  cmake_parse_arguments(ARG "" "SUITES_PER_TEST" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE brixo_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  brixo_warnings(${name})
  # One precompiled header, with widgets and GoogleTest, for every test
  # program.
  brixo_qt_pch(${name} WIDGETS TEST)
  set(per_test "")
  if(ARG_SUITES_PER_TEST)
    set(per_test SUITES_PER_TEST ${ARG_SUITES_PER_TEST})
  endif()
  if(ARG_PROPERTIES)
    list(APPEND per_test PROPERTIES ${ARG_PROPERTIES})
  endif()
  brixo_gtest_suites(${name} ENVIRONMENT QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 ${per_test})
endfunction()

# A fuzz target: with libFuzzer when asked, and always as a replay of its seed
# corpus so that every build runs the corpus as an ordinary test. The fuzz
# preset compiles every unit with coverage and the sanitizers (its C and C++
# flags), so the readers under test are instrumented, not only the target's
# own file; the fuzzers add libFuzzer's main at the link. "fuzzers" builds
# every fuzz target and what they read at run time (the sample catalogue).
function(brixo_add_fuzz name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name}_replay ${ARG_SOURCES} "${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp")
  # A target may compile units of several programs' folders, whose
  # file-local names need not differ: no batches.
  set_target_properties(${name}_replay PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${name}_replay PRIVATE ${ARG_LIBS})
  brixo_warnings(${name}_replay)
  add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay "${ARG_CORPUS}")
  if(BRIXO_LIBFUZZER)
    add_executable(${name}_fuzzer ${ARG_SOURCES})
    set_target_properties(${name}_fuzzer PROPERTIES UNITY_BUILD OFF)
    target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name}_fuzzer PRIVATE ${ARG_LIBS})
    brixo_warnings(${name}_fuzzer)
    add_dependencies(fuzzers ${name}_fuzzer)
  endif()
endfunction()

if(BRIXO_LIBFUZZER)
  if(NOT CMAKE_CXX_FLAGS MATCHES "fuzzer-no-link" OR NOT CMAKE_C_FLAGS MATCHES "fuzzer-no-link")
    message(FATAL_ERROR "BRIXO_LIBFUZZER needs every unit compiled with -fsanitize=fuzzer-no-link,address,undefined: "
      "configure with the fuzz preset")
  endif()
  add_custom_target(fuzzers)
endif()

# A deliverable: built straight into the run folder, finding its libraries
# beside itself, there and where the package installs it.
function(brixo_program target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${BRIXO_RUN_DIR}"
    LIBRARY_OUTPUT_DIRECTORY "${BRIXO_RUN_DIR}"
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN")
  brixo_runtime(${target})
endfunction()

# What scripts/run needs: the "runtime" target builds these and nothing else
# (no tests, benchmarks or fuzz replays).
function(brixo_runtime target)
  set_property(GLOBAL APPEND PROPERTY BRIXO_RUNTIME_TARGETS ${target})
endfunction()

# Automoc and autouic cost every target a scan and a compiled unit even when
# nothing in it needs them; targets whose sources (and the headers beside
# them) hold no Qt meta-object macro, .moc include, form or ui_ header go
# without. A miss shows as a link error, never as a silent fault.
function(brixo_drop_needless_autogen dir)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    brixo_drop_needless_autogen("${sub}")
  endforeach()
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "EXECUTABLE|LIBRARY")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(needs OFF)
    foreach(src IN LISTS sources)
      if(src MATCHES "\\$<|\\.(ui|qrc)$")
        set(needs ON)
        break()
      endif()
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${source_dir}/${src}")
      endif()
      if(NOT EXISTS "${src}")
        set(needs ON)
        break()
      endif()
      set(files "${src}")
      string(REGEX REPLACE "\\.(cpp|cc|cxx)$" ".h" header "${src}")
      if(NOT header STREQUAL src AND EXISTS "${header}")
        list(APPEND files "${header}")
      endif()
      foreach(file IN LISTS files)
        file(STRINGS "${file}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include[ \t]*[\"<](moc_|ui_)|\\.moc[\">]")
        if(hits)
          set(needs ON)
          break()
        endif()
      endforeach()
      if(needs)
        break()
      endif()
    endforeach()
    if(NOT needs)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
    endif()
  endforeach()
endfunction()
