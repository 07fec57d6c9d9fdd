# The GoogleTest suites of a test program as CTest tests, found when CTest
# runs (as gtest_discover_tests' PRE_TEST mode does). Each test starts the
# program once for a group of consecutive suites (SUITES_PER_TEST, by
# default BRIXO_SUITES_PER_TEST, in the order the program lists them) and is
# named after them, comma-joined:
# the programs start a Qt application linked with Qt WebEngine, which costs
# more than most of their cases (about a second under the sanitizers).
#
#   brixo_gtest_suites(<target> [ENVIRONMENT <var=value>...]
#                      [PROPERTIES <name> <value>...] [DISCOVERY_TIMEOUT <s>]
#                      [SUITES_PER_TEST <n>])
#
# All instantiations of a parameterised or typed suite belong to one group.
set(BRIXO_GTEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/GTestSuitesAddTests.cmake")

function(brixo_gtest_suites target)
  cmake_parse_arguments(ARG "" "DISCOVERY_TIMEOUT;SUITES_PER_TEST" "ENVIRONMENT;PROPERTIES" ${ARGN})
  if(NOT ARG_DISCOVERY_TIMEOUT)
    set(ARG_DISCOVERY_TIMEOUT 60)
  endif()
  if(NOT ARG_SUITES_PER_TEST)
    set(ARG_SUITES_PER_TEST ${BRIXO_SUITES_PER_TEST})
  endif()
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites")
  set(tests_file "${base}_tests.cmake")
  # Listed again only when the program or this include file changed.
  string(CONCAT content
    "set(program [==[$<TARGET_FILE:${target}>]==])\n"
    "if(EXISTS \"\${program}\")\n"
    "  if(NOT EXISTS [==[${tests_file}]==] OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${program}\" OR\n"
    "     NOT [==[${tests_file}]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    include([==[${BRIXO_GTEST_SUITES_SCRIPT}]==])\n"
    "    brixo_gtest_suites_write(\"\${program}\" [==[${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "      [==[${tests_file}]==] ${ARG_DISCOVERY_TIMEOUT} ${ARG_SUITES_PER_TEST} [==[${ARG_ENVIRONMENT}]==] [==[${ARG_PROPERTIES}]==])\n"
    "  endif()\n"
    "  include([==[${tests_file}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
