# CTest-time half of brixo_gtest_suites (GTestSuites.cmake): lists a test
# program's cases and writes one add_test per group of suites into a CTest
# file.

# A suite as --gtest_list_tests names it ("Suite", "Instance/Suite",
# "Suite/0", "Instance/Suite/0") reduced to the suite alone.
function(brixo_gtest_suite_key full out)
  string(REPLACE "/" ";" parts "${full}")
  list(LENGTH parts count)
  list(GET parts -1 last)
  if(count GREATER 1 AND last MATCHES "^[0-9]+$")
    list(REMOVE_AT parts -1)
  endif()
  list(GET parts -1 key)
  set(${out} "${key}" PARENT_SCOPE)
endfunction()

function(brixo_gtest_suites_write program workdir tests_file timeout per_test environment properties)
  execute_process(COMMAND "${program}" --gtest_list_tests
    WORKING_DIRECTORY "${workdir}"
    TIMEOUT ${timeout}
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Could not list the tests of ${program} (${result}):\n${listing}${errors}")
  endif()

  # Suites in the order the program lists them, each with its filter.
  set(keys "")
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^ ")
      continue()
    endif()
    string(REGEX REPLACE "\\.( +#.*)?$" "" full "${line}")
    brixo_gtest_suite_key("${full}" key)
    list(FIND keys "${key}" known)
    if(known EQUAL -1)
      list(APPEND keys "${key}")
      set(filter_${key} "${full}.*")
    else()
      string(APPEND filter_${key} ":${full}.*")
    endif()
  endforeach()

  # Skipped only when every case of the group was skipped and none failed.
  set(all_skipped "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n)*$")
  # Consecutive suites share one start of the program, up to
  # BRIXO_SUITES_PER_TEST of them; a disabled suite stays alone.
  set(script "")
  set(group_names "")
  set(group_filter "")
  set(group_size 0)
  macro(flush_group)
    if(group_size GREATER 0)
      list(JOIN group_names "," group_name)
      string(APPEND script
        "add_test([==[${group_name}]==] [==[${program}]==] [==[--gtest_filter=${group_filter}]==])\n"
        "set_tests_properties([==[${group_name}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==]\n"
        "  SKIP_REGULAR_EXPRESSION [==[${all_skipped}]==] ENVIRONMENT [==[${environment}]==] ${properties})\n")
      set(group_names "")
      set(group_filter "")
      set(group_size 0)
    endif()
  endmacro()
  foreach(key IN LISTS keys)
    string(REGEX REPLACE "^DISABLED_" "" name "${key}")
    if(NOT name STREQUAL key)
      flush_group()
      string(APPEND script
        "add_test([==[${name}]==] [==[${program}]==] [==[--gtest_filter=${filter_${key}}]==])\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${workdir}]==] DISABLED TRUE)\n")
      continue()
    endif()
    list(APPEND group_names "${name}")
    if(group_filter STREQUAL "")
      set(group_filter "${filter_${key}}")
    else()
      string(APPEND group_filter ":${filter_${key}}")
    endif()
    math(EXPR group_size "${group_size} + 1")
    if(group_size GREATER_EQUAL per_test)
      flush_group()
    endif()
  endforeach()
  flush_group()
  file(WRITE "${tests_file}" "${script}")
endfunction()
