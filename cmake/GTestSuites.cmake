# Run by CTest before the tests (see cv_add_test in CvTargets.cmake): lists
# the cases of a GoogleTest program and registers one test per suite, run as
# one process with a filter. A test program's start (loading, relocating,
# the sanitizers' set-up, the leak check at exit) costs more than most of
# its cases; a process per case spent most of the suite's time starting.
#
# Expects: EXE (the program), NAME (its short name, the prefix of every
# test: suites of the same name live in different programs), CASE_TIMEOUT
# (the time one case may take; a suite gets it for each of its cases),
# LIST (the file the listing is kept in), PROPERTIES (further test
# properties, as name value pairs) and OWN_PROCESS (cases, as Suite.Case,
# that hold only in a process of their own: each is a test by itself) and
# EACH_CASE (every case is a test by itself: a program's cases, which take
# long, run side by side and their start costs little beside them).

cmake_policy(PUSH)
cmake_policy(VERSION 3.25)

function(_cv_suites_list exe list)
  if(EXISTS "${list}" AND NOT "${exe}" IS_NEWER_THAN "${list}")
    return()
  endif()
  # Listing starts the sanitized program, which a busy machine can hold up.
  execute_process(COMMAND "${exe}" --gtest_list_tests
                  OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE result
                  TIMEOUT 300)
  if(NOT result EQUAL 0)
    file(REMOVE "${list}")
    message(WARNING "Listing the cases of ${exe} failed (${result}):\n${output}${error}")
    return()
  endif()
  file(WRITE "${list}" "${output}")
endfunction()

function(cv_add_gtest_suites)
  _cv_suites_list("${EXE}" "${LIST}")
  if(NOT EXISTS "${LIST}")
    add_test("${NAME}:listing" "${EXE}" --gtest_list_tests)
    return()
  endif()
  file(STRINGS "${LIST}" lines)
  set(suites)
  set(suite)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      list(APPEND suites "${suite}")
      set(cases_${suite} 0)
      set(enabled_${suite} 0)
    elseif(suite AND line MATCHES "^  ([^ ]+)")
      set(case "${CMAKE_MATCH_1}")
      if(EACH_CASE OR "${suite}.${case}" IN_LIST OWN_PROCESS)
        list(APPEND own_${suite} "${case}")
        continue()
      endif()
      math(EXPR cases_${suite} "${cases_${suite}} + 1")
      if(NOT case MATCHES "^DISABLED_" AND NOT suite MATCHES "^(.*/)?DISABLED_")
        math(EXPR enabled_${suite} "${enabled_${suite}} + 1")
      endif()
    endif()
  endforeach()
  # About a tenth of a second a case; a case that starts programs (given
  # more time) about twenty seconds, one that measures the sound server's
  # sink (one at a time) about ten.
  set(case_cost 1)
  if(CASE_TIMEOUT GREATER 1000)
    set(case_cost 200)
  elseif("realdevice" IN_LIST PROPERTIES)
    set(case_cost 100)
  endif()
  foreach(suite IN LISTS suites)
    set(filter "${suite}.*")
    set(apart "")
    foreach(case IN LISTS own_${suite})
      set(test "${NAME}:${suite}.${case}")
      add_test("${test}" "${EXE}" "--gtest_filter=${suite}.${case}")
      set_tests_properties("${test}" PROPERTIES TIMEOUT ${CASE_TIMEOUT} COST ${case_cost} ${PROPERTIES}
                           SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
      string(APPEND apart ":${suite}.${case}")
    endforeach()
    if(apart)
      string(SUBSTRING "${apart}" 1 -1 apart)
      string(APPEND filter "-${apart}")
    endif()
    if(cases_${suite} EQUAL 0)
      continue()
    endif()
    set(test "${NAME}:${suite}")
    add_test("${test}" "${EXE}" "--gtest_filter=${filter}")
    math(EXPR timeout "${CASE_TIMEOUT} * ${cases_${suite}}")
    # Without times of an earlier run, CTest starts the dearest tests first
    # so that no long one is left to run alone at the end.
    math(EXPR cost "${case_cost} * ${cases_${suite}}")
    set_tests_properties("${test}" PROPERTIES TIMEOUT ${timeout} COST ${cost} ${PROPERTIES})
    if(enabled_${suite} EQUAL 0)
      set_tests_properties("${test}" PROPERTIES DISABLED TRUE)
    elseif(cases_${suite} EQUAL 1)
      # A suite of one case that skips itself shows as skipped; in a larger
      # suite the other cases' result stands, and the log names the skip.
      set_tests_properties("${test}" PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    endif()
  endforeach()
endfunction()

cv_add_gtest_suites()
cmake_policy(POP)
