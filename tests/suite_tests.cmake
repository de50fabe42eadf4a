# Run after a test program is linked (cmake -P): lists its cases and writes OUT, a ctest file with
# one entry per test suite, named "<PREFIX>Suite.*", that runs the suite's cases in one process.
# ALONE names cases (Suite.Case, separated by ":") that run in a process of their own instead,
# under their own name.
#   -D PROGRAM=... -D OUT=... -D WORKING_DIR=... [-D PREFIX=...] [-D ALONE=...]
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}" TIMEOUT 60
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}):\n${listing}${errors}")
endif()

string(REPLACE ":" ";" alone "${ALONE}")
set(found_alone "")
set(suites "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # "Suite." or "Suite.  # TypeParam = ..." opens a suite; "  Case" or "  Case  # GetParam() = ..." is one case.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(excluded_${suite} "")
  elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
    set(case "${suite}.${CMAKE_MATCH_1}")
    if(case IN_LIST alone)
      list(APPEND found_alone "${case}")
      list(APPEND excluded_${suite} "${case}")
    else()
      set(has_shared_${suite} TRUE)
    endif()
  endif()
endforeach()

list(REMOVE_DUPLICATES suites)
# A named case that the program no longer has would otherwise drop out of its own entry unseen.
foreach(case IN LISTS alone)
  if(NOT case IN_LIST found_alone)
    message(FATAL_ERROR "${PROGRAM} has no case ${case} to run alone")
  endif()
endforeach()

set(script "")
macro(add_entry name filter)
  string(APPEND script "add_test([==[${PREFIX}${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
                       "set_tests_properties([==[${PREFIX}${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==])\n")
endmacro()
foreach(suite IN LISTS suites)
  if(has_shared_${suite})
    set(filter "${suite}.*")
    if(excluded_${suite})
      list(JOIN excluded_${suite} ":" excluded)
      string(APPEND filter "-${excluded}")
    endif()
    add_entry("${suite}.*" "${filter}")
  endif()
endforeach()
foreach(case IN LISTS found_alone)
  add_entry("${case}" "${case}")
endforeach()
file(WRITE "${OUT}" "${script}")
