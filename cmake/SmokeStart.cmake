# Starts a program headless with its smoke-test words and checks it exits 0.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{CV_SMOKE_TEST} 1)
set(ENV{LSAN_OPTIONS} "${LEAK_FLAGS}")
# A window it shows by mistake fails instead of reaching a display.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
include("${CMAKE_CURRENT_LIST_DIR}/FreshHome.cmake")
cv_fresh_home(home "smoke-home")
execute_process(COMMAND "${PROGRAM}" ${ARGS} RESULT_VARIABLE rc TIMEOUT 50
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE "${home}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${rc}\n${out}\n${err}")
endif()
