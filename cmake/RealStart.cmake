# Starts a program as a new user meets it: a fresh home, the real windows and
# message boxes (no default answers), and a closer that shuts whatever window
# is in front once it has been there for a few seconds, as a user's close
# box would (common/ui/ModalCloser.h). Fails on a crash or any other signal,
# a non-zero exit, a hang, or a sanitizer report on standard error.
#   -DPROGRAM=path -DARGS=list -DSETUP=script -DSOURCE_DIR=path -DLEAK_FLAGS=options [-DEXPECT=regex]
cmake_policy(SET CMP0053 NEW)
set(ENV{QT_QPA_PLATFORM} offscreen)
unset(ENV{CV_SMOKE_TEST})
set(ENV{CV_CLOSE_WINDOWS_AFTER_MS} 3000)
# A report ends the program at once and names itself on standard error.
set(ENV{ASAN_OPTIONS} "halt_on_error=1:detect_leaks=1")
set(ENV{LSAN_OPTIONS} "${LEAK_FLAGS}")
# A window it shows by mistake fails instead of reaching a display.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
set(ENV{UBSAN_OPTIONS} "print_stacktrace=1:halt_on_error=1")

get_filename_component(name "${PROGRAM}" NAME)
string(MAKE_C_IDENTIFIER "${name}" name)
include("${CMAKE_CURRENT_LIST_DIR}/FreshHome.cmake")
cv_fresh_home(HOME "realstart-home-${name}")
if(SETUP)
  include("${SETUP}")
endif()
string(REPLACE "@HOME@" "${HOME}" ARGS "${ARGS}")

execute_process(COMMAND "${PROGRAM}" ${ARGS} RESULT_VARIABLE rc TIMEOUT 80
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${HOME}")

set(report "")
foreach(pattern "ERROR: AddressSanitizer" "ERROR: LeakSanitizer" "runtime error:" "UndefinedBehaviorSanitizer"
                "munmap_chunk" "double free" "free(): invalid")
  string(FIND "${err}" "${pattern}" at)
  if(at GREATER_EQUAL 0)
    set(report "${pattern}")
    break()
  endif()
endforeach()
if(NOT rc EQUAL 0 OR report)
  message(FATAL_ERROR "${PROGRAM} ended with ${rc} ${report}\n${out}\n${err}")
endif()
if(EXPECT AND NOT err MATCHES "${EXPECT}")
  message(FATAL_ERROR "${PROGRAM} never showed what was expected (${EXPECT})\n${out}\n${err}")
endif()
# The windows it showed, for the log.
string(REGEX MATCHALL "Closing window [^\n]*" closed "${err}")
list(LENGTH closed count)
message(STATUS "${name}: ${count} windows closed")
foreach(line IN LISTS closed)
  message(STATUS "  ${line}")
endforeach()
