# Run by CTest before the tests (TEST_INCLUDE_FILES): lists the tests of one
# GoogleTest program and adds CTest tests that each run a batch of its test
# suites in one process. Starting a test program (loader, Qt, fonts) costs
# about as much as a short suite, so a process per test case doubled the test
# time, and a process per suite still spent a third of it on starts. A batch
# is named after its suites ("loop_tests.TillTest+TillMoney+..."), so that
# `ctest -R TillMoney` finds it and a failing batch names what it ran; GoogleTest
# names the failed tests at the end of its output.
# VENDRANA_TEST_BATCH (environment, when CTest starts) sets the suites per
# batch; 1 gives one CTest test per suite.
# Tests whose name ends in "Worker" are the worker processes of tests of
# several workstations: they are started by those tests, never here.
# When VENDRANA_TEST_SECOND_LOCALE names a locale (scripts/test.sh sets it),
# every batch is added a second time, as "<batch>@<locale>", run with LC_ALL
# set to it: one CTest run then keeps all cores busy with both locales'
# batches. A batch never runs in both locales at the same moment (a resource
# lock of its name), so that what its suites keep outside their temporary
# folders is their own as when the locales ran one after the other.
# A program marked VENDRANA_TEST_ONE_LOCALE (vendrana_test's ONE_LOCALE) runs
# each batch once: in the second locale when there is one, else in the
# environment's.
# Set by the caller: VENDRANA_TEST_PROGRAM, VENDRANA_TEST_NAME, VENDRANA_TEST_DIR,
# VENDRANA_TEST_ONE_LOCALE.
if(NOT EXISTS "${VENDRANA_TEST_PROGRAM}")
  add_test("${VENDRANA_TEST_NAME}_NOT_BUILT" "${VENDRANA_TEST_NAME}_NOT_BUILT")
  return()
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
# Listing starts the program: allow for a busy machine and the sanitizer build.
execute_process(COMMAND "${VENDRANA_TEST_PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${VENDRANA_TEST_DIR}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed
                TIMEOUT 120)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${VENDRANA_TEST_PROGRAM} could not list its tests (${listed}):\n${listing}\n${listing_errors}")
endif()
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  ([^ ]+)" AND NOT CMAKE_MATCH_1 MATCHES "Worker$" AND NOT suite STREQUAL "")
    # A suite is run when it has at least one test that is not a worker.
    list(APPEND suites "${suite}")
    set(suite "")
  endif()
endforeach()
set(batch_size "$ENV{VENDRANA_TEST_BATCH}")
if(NOT batch_size MATCHES "^[1-9][0-9]*$")
  set(batch_size 6)
endif()
# Consecutive suites of the listing form a batch.
set(batches "")
set(batch "")
set(count 0)
foreach(suite IN LISTS suites)
  list(APPEND batch "${suite}")
  math(EXPR count "${count} + 1")
  if(count EQUAL batch_size)
    string(JOIN "+" joined ${batch})
    list(APPEND batches "${joined}")
    set(batch "")
    set(count 0)
  endif()
endforeach()
if(batch)
  string(JOIN "+" joined ${batch})
  list(APPEND batches "${joined}")
endif()
set(second_locale "$ENV{VENDRANA_TEST_SECOND_LOCALE}")
foreach(joined IN LISTS batches)
  set(test "${VENDRANA_TEST_NAME}.${joined}")
  string(REPLACE "+" ".*:" filter "${joined}")
  set(filter "--gtest_filter=${filter}.*:-*.*Worker")
  if(VENDRANA_TEST_ONE_LOCALE AND NOT second_locale STREQUAL "")
    add_test("${test}@${second_locale}" "${VENDRANA_TEST_PROGRAM}" "${filter}")
    set_tests_properties("${test}@${second_locale}" PROPERTIES
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${second_locale}"
                         WORKING_DIRECTORY "${VENDRANA_TEST_DIR}"
                         TIMEOUT 900 COST 2)
    continue()
  endif()
  add_test("${test}" "${VENDRANA_TEST_PROGRAM}" "${filter}")
  set_tests_properties("${test}" PROPERTIES
                       ENVIRONMENT QT_QPA_PLATFORM=offscreen
                       WORKING_DIRECTORY "${VENDRANA_TEST_DIR}"
                       TIMEOUT 900)
  if(NOT second_locale STREQUAL "")
    add_test("${test}@${second_locale}" "${VENDRANA_TEST_PROGRAM}" "${filter}")
    set_tests_properties("${test}@${second_locale}" PROPERTIES
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=${second_locale}"
                         WORKING_DIRECTORY "${VENDRANA_TEST_DIR}"
                         TIMEOUT 900)
    # CTest starts the batches of the first locale before those of the
    # second (a higher cost goes first while it has no times measured yet):
    # a batch then seldom waits for its other locale's to end, and the last
    # ones to run are short batches, not a long batch waiting for its twin.
    set_tests_properties("${test}" PROPERTIES COST 2)
    set_tests_properties("${test}@${second_locale}" PROPERTIES COST 1)
    set_tests_properties("${test}" "${test}@${second_locale}" PROPERTIES RESOURCE_LOCK "${test}")
  endif()
endforeach()
