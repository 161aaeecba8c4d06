# One function per kind of target, so every library, program and test of the
# project is built the same way.

set(CV_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)

# The sources of a target are compiled in batches (one translation unit for
# several files), which parses the Qt and test headers once per batch
# instead of once per file: the build takes well under half the time. A
# file whose file-local names repeat another file's of the same target is
# named in cmake/OwnTranslationUnit.txt and compiled on its own.
file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/OwnTranslationUnit.txt" CV_OWN_TRANSLATION_UNIT REGEX "^[^#]")

function(_cv_unity_options target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CV_UNITY_BATCH})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${path}")
    if(relative IN_LIST CV_OWN_TRANSLATION_UNIT)
      set_source_files_properties("${source}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

function(_cv_common_options target)
  if(CV_UNITY_BATCH GREATER 1)
    _cv_unity_options(${target})
    # A test fixture in a file's own namespace is a base of the test classes
    # of that file only, which holds in a batch as well.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  target_compile_options(${target} PRIVATE ${CV_WARNINGS})
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER
                                                QT_NO_CAST_FROM_BYTEARRAY)
  if(CV_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_compile_definitions(${target} PRIVATE _GLIBCXX_ASSERTIONS)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Test and fuzz programs are linked at a fixed address: every test case is a
# process of its own, and a position-independent start spent a fifth of its
# time applying about a million relocations. The code stays position
# independent (Qt asks for it); the shipped programs keep their PIE.
function(_cv_fixed_address target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${target} PRIVATE -no-pie)
  endif()
endfunction()

# cv_add_library(name [WIDGETS] SOURCES ... DEPENDS ... [PCH ...])
# A library without WIDGETS holds logic only: it may link QtCore and QtGui,
# never QtWidgets; a test checks the whole link closure.
function(cv_add_library name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;DEPENDS;PCH" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  _cv_common_options(${name})
  target_include_directories(${name} PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  # In the fuzz build every library carries coverage counters, so libFuzzer
  # is guided by all the code a target reaches, not only by the target.
  if(CV_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
  if(ARG_PCH)
    target_precompile_headers(${name} PRIVATE ${ARG_PCH})
  endif()
  set_property(GLOBAL APPEND PROPERTY CV_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY CV_DEPS_${name} "${ARG_DEPENDS}")
  set_property(GLOBAL PROPERTY CV_WIDGETS_${name} ${ARG_WIDGETS})
endfunction()

# cv_add_testing_library(name SOURCES ... DEPENDS ...)
# The test doubles of a library (fakes, simulated devices, recorders), in a
# testing/ folder beside it and named after it with "_testing". Tests,
# fuzzers and benchmarks that link a library get its doubles too; a program
# never does (the test programs_hold_no_test_code checks the built programs).
function(cv_add_testing_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(compiled ${ARG_SOURCES})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(compiled)
    cv_add_library(${name} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS})
    _cv_link_testing(${name} PUBLIC)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${CMAKE_CURRENT_SOURCE_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# Links the test doubles of every project library that the target needs,
# directly or through others, once every target is complete (a library may
# gain a dependency after the tests that link it are made).
function(_cv_link_testing target scope)
  set_property(GLOBAL APPEND PROPERTY CV_TESTING_USERS "${target}")
  set_property(GLOBAL PROPERTY CV_TESTING_SCOPE_${target} ${scope})
endfunction()

function(_cv_link_testing_now target)
  get_property(scope GLOBAL PROPERTY CV_TESTING_SCOPE_${target})
  set(pending ${target})
  set(seen)
  set(doubles)
  while(pending)
    list(POP_FRONT pending lib)
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    if(TARGET ${lib}_testing AND NOT "${lib}_testing" STREQUAL "${target}")
      list(APPEND doubles ${lib}_testing)
    endif()
    get_target_property(type ${lib} TYPE)
    set(deps)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${lib} LINK_LIBRARIES)
    endif()
    get_target_property(public ${lib} INTERFACE_LINK_LIBRARIES)
    foreach(dep IN LISTS deps public)
      if(dep MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(dep "${CMAKE_MATCH_1}")
      endif()
      if(TARGET "${dep}")
        list(APPEND pending "${dep}")
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES doubles)
  if(doubles)
    target_link_libraries(${target} ${scope} ${doubles})
  endif()
endfunction()

# cv_add_program(name SOURCES ... DEPENDS ... [SMOKE_ARGS ...] [NO_SMOKE]
#                [REAL_START] [REAL_START_ARGS ...] [REAL_START_SETUP script])
# Every program is started once headless by the test suite and must come up
# and go down cleanly (smoke.<name>, label smoke: questions take their
# default answer).
# REAL_START adds realstart.<name> (label realstart): a start with the real
# windows and message boxes in a fresh home, each window in front closed by
# the closer of common/ui/ModalCloser.h after a few seconds, under the
# sanitizers; see cmake/RealStart.cmake. REAL_START_ARGS may name @HOME@, the
# fresh home; REAL_START_SETUP is a CMake script run there first (it sees
# HOME and SOURCE_DIR).
function(cv_add_program name)
  cmake_parse_arguments(ARG "NO_SMOKE;REAL_START" "REAL_START_SETUP" "SOURCES;DEPENDS;SMOKE_ARGS;REAL_START_ARGS"
                        ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _cv_common_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  _cv_carry_leak_suppressions(${name})
  if(NOT ARG_NO_SMOKE)
    add_test(NAME "smoke.${name}"
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}>
                     "-DARGS=${ARG_SMOKE_ARGS}" "-DLEAK_FLAGS=${CV_LEAK_FLAGS}"
                     -P "${PROJECT_SOURCE_DIR}/cmake/SmokeStart.cmake")
    set_tests_properties("smoke.${name}" PROPERTIES TIMEOUT 60 LABELS smoke
                         ENVIRONMENT_MODIFICATION "PULSE_SERVER=set:${CV_NO_SOUND_SERVER}")
  endif()
  if(ARG_REAL_START)
    target_link_libraries(${name} PRIVATE cv_modal_closer)
    cv_add_real_start("realstart.${name}" ${name} ARGS ${ARG_REAL_START_ARGS} SETUP "${ARG_REAL_START_SETUP}")
  endif()
endfunction()

# cv_add_real_start(test program [ARGS ...] [SETUP script] [EXPECT regex])
# One more real start of a program made with REAL_START (see above), for
# another way in; EXPECT must match the standard error, where the closer
# names each window it closed and the text of each message box.
function(cv_add_real_start test program)
  cmake_parse_arguments(ARG "" "SETUP;EXPECT" "ARGS" ${ARGN})
  add_test(NAME "${test}"
           COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
                   "-DARGS=${ARG_ARGS}" "-DSETUP=${ARG_SETUP}" "-DEXPECT=${ARG_EXPECT}"
                   "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DLEAK_FLAGS=${CV_LEAK_FLAGS}"
                   -P "${PROJECT_SOURCE_DIR}/cmake/RealStart.cmake")
  set_tests_properties("${test}" PROPERTIES TIMEOUT 90 COST 150 LABELS realstart
                       ENVIRONMENT_MODIFICATION "PULSE_SERVER=set:${CV_NO_SOUND_SERVER}")
endfunction()


# The sound server of the tests (cmake/SoundServer.sh), started once per
# run for the tests that play or record through it. Every other test sees a
# server address where none answers: a computer without sound, the same on
# every machine, and no client starts a server of its own.
set(CV_SOUND_SERVER_DIR "${CMAKE_BINARY_DIR}/sound-server")
set(CV_SOUND_SERVER "unix:${CV_SOUND_SERVER_DIR}/native")
set(CV_NO_SOUND_SERVER "unix:${CV_SOUND_SERVER_DIR}/none")

# The leak check of every sanitized test and of every program a test
# starts: one list of outside libraries' leaks to leave out, and no
# interception of __tls_get_addr. GCC 12's runtime takes a thread-local
# block that a library loaded later (a Qt plugin) was given for an older
# glibc's block with a header whenever its address falls 16 bytes into a
# page, and records a range read from the bytes before it; the check at
# exit then dies scanning that range ("Tracer caught signal 11 ...
# LeakSanitizer has encountered a fatal error"), now and then, more often
# with many threads. The blocks stay reachable from the thread's own
# vector, so no leak is hidden by leaving them out.
set(CV_LEAK_SUPPRESSIONS "${PROJECT_SOURCE_DIR}/cmake/leak-suppressions.supp")
set(CV_LEAK_FLAGS "suppressions=${CV_LEAK_SUPPRESSIONS}:print_suppressions=0:intercept_tls_get_addr=0")
set(CV_LEAK_OPTIONS "LSAN_OPTIONS=${CV_LEAK_FLAGS}")
# The programs carry the same list and options themselves (cmake/
# LeakSuppressions.cpp.in), so one started by hand is checked as CTest
# checks it: for outside libraries' leaks, not ours.
if(CV_SANITIZE)
  file(READ "${CV_LEAK_SUPPRESSIONS}" CV_LEAK_SUPPRESSION_TEXT)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CV_LEAK_SUPPRESSIONS}")
  set(CV_LEAK_PROGRAM_FLAGS "print_suppressions=0:intercept_tls_get_addr=0")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/LeakSuppressions.cpp.in" "${CMAKE_BINARY_DIR}/LeakSuppressions.cpp" @ONLY)
  add_library(cv_leak_suppressions OBJECT "${CMAKE_BINARY_DIR}/LeakSuppressions.cpp")
endif()
function(_cv_carry_leak_suppressions target)
  if(TARGET cv_leak_suppressions)
    target_link_libraries(${target} PRIVATE cv_leak_suppressions)
  endif()
endfunction()

# cv_add_test(name [NEEDS_GUI] [SOUND | SOUND_MEASURED] [PROGRAM] [LABEL label] SOURCES ... DEPENDS ... [OWN_PROCESS Suite.Case ...])
# GoogleTest executable; each suite becomes a CTest test, its cases run in
# one process. NEEDS_GUI gives a QApplication on the offscreen platform,
# else a QCoreApplication. SOUND
# gives the tests the sound server (a desktop's sound device);
# SOUND_MEASURED also gives them its sink alone, for tests that measure
# what reaches it (label realdevice). PROGRAM is for tests that start built
# programs and wait for them step by step (label program): each step may
# take minutes on a busy machine, so the whole test gets more time. LABEL
# gives every case of the executable that label. OWN_PROCESS names cases
# (Suite.Case) that hold only in a process of their own (what they check
# happens once a process); each is run alone.
function(cv_add_test name)
  cmake_parse_arguments(ARG "NEEDS_GUI;SOUND;SOUND_MEASURED;PROGRAM" "LABEL" "SOURCES;DEPENDS;OWN_PROCESS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _cv_common_options(${name})
  if(ARG_NEEDS_GUI)
    target_link_libraries(${name} PRIVATE cv_test_main_gui ${ARG_DEPENDS})
  else()
    target_link_libraries(${name} PRIVATE cv_test_main_core ${ARG_DEPENDS})
  endif()
  _cv_link_testing(${name} PRIVATE)
  _cv_fixed_address(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  target_compile_definitions(${name} PRIVATE
    CV_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    CV_BIN_DIR="${CV_BIN_DIR}")
  # One value per property: the discovered tests' properties are a flat
  # list, so a list value would be split (the test mains set the leak
  # check's suppressions themselves, see common/testing/TestEnvironment.cpp).
  set(sound ENVIRONMENT_MODIFICATION "PULSE_SERVER=set:${CV_NO_SOUND_SERVER}")
  if(ARG_SOUND OR ARG_SOUND_MEASURED)
    target_compile_definitions(${name} PRIVATE CV_SOUND_SERVER="${CV_SOUND_SERVER}")
    set(sound ENVIRONMENT_MODIFICATION "PULSE_SERVER=set:${CV_SOUND_SERVER}" FIXTURES_REQUIRED sound_server)
  endif()
  set(timeout 300)
  if(ARG_SOUND_MEASURED)
    list(APPEND sound RESOURCE_LOCK sound_server_sink LABELS realdevice)
  elseif(ARG_PROGRAM)
    list(APPEND sound LABELS program)
    set(timeout 1500)
  elseif(ARG_LABEL)
    list(APPEND sound LABELS ${ARG_LABEL})
  endif()
  # Each suite of the program becomes a test, registered when CTest starts
  # (cmake/GTestSuites.cmake). Names get the program's short name first:
  # two programs may have suites of the same name.
  string(REGEX REPLACE "^(cv|sx)_(.*)_tests$" "\\2" short "${name}")
  set(include "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${sound})
  set(text "set(EXE [==[${CMAKE_BINARY_DIR}/tests/${name}]==])\n")
  string(APPEND text "set(NAME [==[${short}]==])\n")
  string(APPEND text "set(CASE_TIMEOUT ${timeout})\n")
  string(APPEND text "set(LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_cases.txt]==])\n")
  string(APPEND text "set(OWN_PROCESS [==[${ARG_OWN_PROCESS}]==])\n")
  string(APPEND text "set(EACH_CASE ${ARG_PROGRAM})\n")
  string(APPEND text "set(PROPERTIES)\n")
  foreach(item IN LISTS properties)
    string(APPEND text "list(APPEND PROPERTIES [==[${item}]==])\n")
  endforeach()
  string(APPEND text "include([==[${PROJECT_SOURCE_DIR}/cmake/GTestSuites.cmake]==])\n")
  file(WRITE "${include}" "${text}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include}")
endfunction()

# cv_add_fuzzer(name SOURCES ... DEPENDS ... [CORPUS dir])
# With CV_FUZZ (clang) the target links libFuzzer. Otherwise it gets a small
# driver that replays the seed corpus, registered as a test.
function(cv_add_fuzzer name)
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  _cv_common_options(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
  _cv_link_testing(${name} PRIVATE)
  _cv_fixed_address(${name})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/fuzz")
  if(CV_FUZZ)
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_sources(${name} PRIVATE "${PROJECT_SOURCE_DIR}/fuzz/ReplayMain.cpp")
    if(ARG_CORPUS)
      add_test(NAME "fuzz-replay.${name}" COMMAND ${name} "${ARG_CORPUS}")
      set_tests_properties("fuzz-replay.${name}" PROPERTIES TIMEOUT 120 LABELS fuzz
                           ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${CV_LEAK_OPTIONS}")
    endif()
  endif()
endfunction()

# cv_add_bench(name SOURCES ... DEPENDS ...)
function(cv_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  _cv_common_options(${name})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_DEPENDS})
  _cv_link_testing(${name} PRIVATE)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/bench")
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, in name order.
macro(cv_add_subdirectories)
  file(GLOB _cv_subdirs LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _cv_subdirs)
  foreach(_cv_sub IN LISTS _cv_subdirs)
    if(IS_DIRECTORY "${_cv_sub}" AND EXISTS "${_cv_sub}/CMakeLists.txt")
      add_subdirectory("${_cv_sub}")
    endif()
  endforeach()
endmacro()

# Every target of the folders below dir, built or not.
function(_cv_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _cv_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Writes, for the check that a subsystem folder reaches only the folders it
# builds on, those folders (CV_SUBSYSTEMS), and each target's folder with the
# project targets it links and the project folders it adds to the include
# path.
function(_cv_write_folder_reach file)
  _cv_targets_below("${PROJECT_SOURCE_DIR}" targets)
  set(text "")
  foreach(subsystem IN LISTS CV_SUBSYSTEMS)
    string(APPEND text "uses ${subsystem}\n")
  endforeach()
  foreach(target IN LISTS targets)
    get_target_property(dir ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${dir}")
    get_target_property(type ${target} TYPE)
    set(links)
    set(includes)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(includes ${target} INCLUDE_DIRECTORIES)
    endif()
    get_target_property(public ${target} INTERFACE_LINK_LIBRARIES)
    get_target_property(public_includes ${target} INTERFACE_INCLUDE_DIRECTORIES)
    set(line "link ${target} ${folder}")
    foreach(dep IN LISTS links public)
      if(dep MATCHES "^\\$<LINK_ONLY:(.+)>$")
        set(dep "${CMAKE_MATCH_1}")
      endif()
      if(TARGET "${dep}")
        get_target_property(imported "${dep}" IMPORTED)
        if(NOT imported)
          get_target_property(dep_dir "${dep}" SOURCE_DIR)
          file(RELATIVE_PATH dep_folder "${PROJECT_SOURCE_DIR}" "${dep_dir}")
          string(APPEND line " ${dep}=${dep_folder}")
        endif()
      endif()
    endforeach()
    string(APPEND text "${line}\n")
    set(line "include ${target} ${folder}")
    foreach(include IN LISTS includes public_includes)
      if(NOT IS_ABSOLUTE "${include}")
        continue()
      endif()
      file(RELATIVE_PATH include_folder "${PROJECT_SOURCE_DIR}" "${include}")
      file(RELATIVE_PATH in_build "${CMAKE_BINARY_DIR}" "${include}")
      if(include_folder MATCHES "^\\.\\./" OR NOT in_build MATCHES "^\\.\\./")
        continue() # outside the sources, or made by the build
      endif()
      if(include_folder STREQUAL "")
        set(include_folder ".")
      endif()
      string(APPEND line " ${include_folder}")
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE "${file}" "${text}")
endfunction()

# Writes the library graph and registers the test that keeps QtWidgets out of
# the logic libraries, and the one that keeps each subsystem folder to the
# folders it builds on.
function(cv_finish_project)
  get_property(users GLOBAL PROPERTY CV_TESTING_USERS)
  foreach(user IN LISTS users)
    _cv_link_testing_now(${user})
  endforeach()
  get_property(libs GLOBAL PROPERTY CV_LIBRARIES)
  set(text "")
  foreach(lib IN LISTS libs)
    get_property(deps GLOBAL PROPERTY CV_DEPS_${lib})
    get_property(widgets GLOBAL PROPERTY CV_WIDGETS_${lib})
    if(widgets)
      set(kind widgets)
    else()
      set(kind logic)
    endif()
    string(REPLACE ";" " " deps "${deps}")
    string(APPEND text "${lib} ${kind} ${deps}\n")
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/library-graph.txt" "${text}")
  add_test(NAME sound_server.start COMMAND sh "${PROJECT_SOURCE_DIR}/cmake/SoundServer.sh" start "${CV_SOUND_SERVER_DIR}")
  add_test(NAME sound_server.stop COMMAND sh "${PROJECT_SOURCE_DIR}/cmake/SoundServer.sh" stop "${CV_SOUND_SERVER_DIR}")
  set_tests_properties(sound_server.start PROPERTIES FIXTURES_SETUP sound_server TIMEOUT 180 LABELS realdevice)
  set_tests_properties(sound_server.stop PROPERTIES FIXTURES_CLEANUP sound_server TIMEOUT 120 LABELS realdevice)
  add_test(NAME logic_libraries_do_not_link_widgets
           COMMAND ${CMAKE_COMMAND} -DGRAPH=${CMAKE_BINARY_DIR}/library-graph.txt
                   -P "${PROJECT_SOURCE_DIR}/cmake/CheckLibraryReach.cmake")
  _cv_write_folder_reach("${CMAKE_BINARY_DIR}/folder-reach.txt")
  add_test(NAME subsystems_reach_only_what_they_build_on
           COMMAND ${CMAKE_COMMAND} -DREACH=${CMAKE_BINARY_DIR}/folder-reach.txt
                   -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -P "${PROJECT_SOURCE_DIR}/cmake/CheckLibraryReach.cmake")
endfunction()
