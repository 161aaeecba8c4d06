# Collects the run-time set of the disc's programs: every shared library that
# the programs and the Qt plugins they load need, except the desktop base set
# that every Linux desktop has, and the disc's copies of the programs. Run at
# build time (cmake -P) by the rules of cmake/RunTimeSet.cmake, after the
# programs are linked.
#
# Input variables:
#   PLAYER       the player (full path); its disc copy goes to OUT_DIR
#   READERS      the reader programs (full paths); their disc copies go to
#                READERS_DIR
#   PLUGIN_DIR   the Qt plugin folder of this machine
#   PLUGINS      the plugins to bundle, relative to PLUGIN_DIR
#   BASE_LIST    the list of the desktop base set's file names
#   SEARCH_DIRS  the folders libraries are looked for in
#   OWN_DIRS     (optional) folders of libraries the disc carries in the
#                place of this machine's, under the same sonames (its FFmpeg,
#                libcurl and ICU data)
#   OUT_DIR      the program folder's "PrjFiles" folder; the set goes to its
#                "lib" folder, the plugins to "lib/plugins"
#   READERS_DIR  the program folder's "Readers" folder
#   LIST_FILE    written: one line per library and plugin of the set,
#                relative to OUT_DIR
#   BASE_FILE    written: the base set's files on this machine (full paths,
#                as the loader finds them), one a line
#   PATCHELF     the patchelf program
#   STRIP        the strip program
#   STATE_FILE   (optional) the sources' sizes and times at the last run, so
#                an unchanged library is not copied and patched again
#
# A library is copied under its soname as a plain file (a disc has no links)
# and given the run path "$ORIGIN" ("$ORIGIN/../.." for a plugin), so it finds
# its neighbours wherever the disc is mounted. A program's copy gets an old
# style run path (DT_RPATH), which the loader also follows for the needs of
# the desktop's own base libraries (libxcb's libXau, libfreetype's libpng):
# so on any desktop those come from the disc too. Every copy is stripped of
# debug information; the program folder keeps its own files for reports. A
# file whose contents did not change is left as it is, so a rebuild that
# relinks a program copies nothing.

cmake_minimum_required(VERSION 3.25)

# The build writes the inputs into one file (CONFIG); they may also be given
# one by one.
if(DEFINED CONFIG)
  include("${CONFIG}")
endif()

foreach(var PLAYER PLUGIN_DIR BASE_LIST OUT_DIR READERS_DIR LIST_FILE BASE_FILE PATCHELF STRIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CollectRunTimeSet: ${var} is not set")
  endif()
endforeach()

# The base set: the names of the list (a "#" starts a comment).
file(STRINGS "${BASE_LIST}" lines)
set(base_names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line)
    list(APPEND base_names "${line}")
  endif()
endforeach()
list(REMOVE_DUPLICATES base_names)
set(base_files "")
foreach(name IN LISTS base_names)
  foreach(dir IN LISTS SEARCH_DIRS)
    if(EXISTS "${dir}/${name}")
      list(APPEND base_files "${dir}/${name}")
      break()
    endif()
  endforeach()
endforeach()
list(SORT base_files)

set(plugin_paths "")
foreach(plugin IN LISTS PLUGINS)
  if(EXISTS "${PLUGIN_DIR}/${plugin}")
    list(APPEND plugin_paths "${PLUGIN_DIR}/${plugin}")
  endif()
endforeach()

# Libraries of our own stand in for this machine's by soname; the walk
# leaves this machine's out, and with them what only they need.
set(own_paths "")
set(own_names "")
set(exclude "")
foreach(dir IN LISTS OWN_DIRS)
  file(GLOB own_links "${dir}/lib*.so.*")
  set(found FALSE)
  foreach(link IN LISTS own_links)
    get_filename_component(name "${link}" NAME)
    if(name MATCHES "^lib[a-z0-9]+\\.so\\.[0-9]+$")
      file(REAL_PATH "${link}" path)
      list(APPEND own_paths "${path}")
      list(APPEND own_names "${name}")
      string(REPLACE "." "\\." pattern "${name}")
      list(APPEND exclude "^${pattern}$")
      set(found TRUE)
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "CollectRunTimeSet: no libraries in ${dir}")
  endif()
endforeach()

file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${PLAYER} ${READERS}
  MODULES ${plugin_paths}
  LIBRARIES ${own_paths}
  PRE_EXCLUDE_REGEXES ${exclude}
  RESOLVED_DEPENDENCIES_VAR deps
  UNRESOLVED_DEPENDENCIES_VAR unresolved
  DIRECTORIES ${SEARCH_DIRS})
if(unresolved)
  message(FATAL_ERROR "CollectRunTimeSet: libraries not found: ${unresolved}")
endif()

set(state "")
if(DEFINED STATE_FILE AND EXISTS "${STATE_FILE}")
  file(STRINGS "${STATE_FILE}" state)
endif()
set(new_state "")

# Copies from to the file to, stripped of debug information and with the run
# path runpath (an old-style one when force is FORCE), unless it holds the
# same bytes already.
function(_cv_put from to runpath force)
  file(SIZE "${from}" size)
  file(TIMESTAMP "${from}" time "%s" UTC)
  set(line "${to}|${from}|${size}|${time}|${runpath}|${force}")
  set(new_state ${new_state} "${line}" PARENT_SCOPE)
  if(EXISTS "${to}" AND line IN_LIST state)
    return()
  endif()
  set(temp "${to}.new")
  file(COPY_FILE "${from}" "${temp}")
  execute_process(COMMAND "${STRIP}" --strip-debug "${temp}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE "${temp}")
    message(FATAL_ERROR "CollectRunTimeSet: strip failed on ${from}: ${err}")
  endif()
  set(options --set-rpath "${runpath}")
  if(force STREQUAL "FORCE")
    list(PREPEND options --force-rpath)
  endif()
  execute_process(COMMAND "${PATCHELF}" ${options} "${temp}" RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE "${temp}")
    message(FATAL_ERROR "CollectRunTimeSet: patchelf failed on ${from}: ${err}")
  endif()
  file(CHMOD "${temp}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
  if(EXISTS "${to}")
    file(SHA256 "${temp}" new_hash)
    file(SHA256 "${to}" old_hash)
    if(new_hash STREQUAL old_hash)
      file(REMOVE "${temp}")
      return()
    endif()
  endif()
  file(RENAME "${temp}" "${to}")
endfunction()

set(lib_dir "${OUT_DIR}/lib")
file(MAKE_DIRECTORY "${lib_dir}")
set(listed "")
foreach(path IN LISTS deps own_paths)
  get_filename_component(name "${path}" NAME)
  list(FIND own_paths "${path}" own)
  if(own GREATER_EQUAL 0)
    list(GET own_names ${own} name)
  elseif(name IN_LIST base_names)
    continue()
  endif()
  _cv_put("${path}" "${lib_dir}/${name}" "$ORIGIN" "")
  list(APPEND listed "lib/${name}")
endforeach()
foreach(path IN LISTS plugin_paths)
  file(RELATIVE_PATH relative "${PLUGIN_DIR}" "${path}")
  get_filename_component(folder "${lib_dir}/plugins/${relative}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  _cv_put("${path}" "${lib_dir}/plugins/${relative}" "$ORIGIN/../.." "")
  list(APPEND listed "lib/plugins/${relative}")
endforeach()
list(SORT listed)

# The disc's programs: the player beside its "lib" folder, each reader in
# the disc's "Readers" folder, which finds the player's folder beside its own
# ("PrjFiles" on a disc, "prjFiles" in the per-user folder).
get_filename_component(name "${PLAYER}" NAME)
_cv_put("${PLAYER}" "${OUT_DIR}/${name}" "$ORIGIN/lib" FORCE)
file(MAKE_DIRECTORY "${READERS_DIR}")
foreach(reader IN LISTS READERS)
  get_filename_component(name "${reader}" NAME)
  _cv_put("${reader}" "${READERS_DIR}/${name}" "$ORIGIN/../PrjFiles/lib:$ORIGIN/../prjFiles/lib" FORCE)
endforeach()

# What an earlier build collected and this one does not goes.
file(GLOB_RECURSE present RELATIVE "${OUT_DIR}" "${lib_dir}/*")
foreach(file IN LISTS present)
  if(NOT file IN_LIST listed)
    file(REMOVE "${OUT_DIR}/${file}")
  endif()
endforeach()

if(DEFINED STATE_FILE)
  string(REPLACE ";" "\n" text "${new_state}")
  file(WRITE "${STATE_FILE}" "${text}\n")
endif()

string(REPLACE ";" "\n" text "${listed}")
file(WRITE "${LIST_FILE}.new" "${text}\n")
file(COPY_FILE "${LIST_FILE}.new" "${LIST_FILE}" ONLY_IF_DIFFERENT)
file(REMOVE "${LIST_FILE}.new")
string(REPLACE ";" "\n" text "${base_files}")
file(WRITE "${BASE_FILE}.new" "${text}\n")
file(COPY_FILE "${BASE_FILE}.new" "${BASE_FILE}" ONLY_IF_DIFFERENT)
file(REMOVE "${BASE_FILE}.new")
