# Collects the run-time set of the disc's programs: every shared library that
# the programs and the Qt plugins they load need, except the desktop base set
# that every Linux desktop has. Run at build time (cmake -P) by the rules of
# cmake/RunTimeSet.cmake, after the programs are linked.
#
# Input variables:
#   PROGRAMS     the programs (full paths) that travel on a disc
#   PLUGIN_DIR   the Qt plugin folder of this machine
#   PLUGINS      the plugins to bundle, relative to PLUGIN_DIR
#   BASE_ROOTS   file names of the base set's own libraries
#   SEARCH_DIRS  the folders the base set's libraries are looked for in
#   OUT_DIR      the program folder's "PrjFiles" folder; the set goes to its
#                "lib" folder, the plugins to "lib/plugins"
#   LIST_FILE    written: one line per file of the set, relative to OUT_DIR
#   BASE_FILE    written: the base set's files on this machine (full paths,
#                as the loader finds them), one a line
#   PATCHELF     the patchelf program
#   STATE_FILE   (optional) the sources' sizes and times at the last run, so
#                an unchanged library is not copied and patched again
#
# A library is copied under its soname as a plain file (a disc has no links)
# and given the run path "$ORIGIN" ("$ORIGIN/../.." for a plugin), so it finds
# its neighbours wherever the disc is mounted. A file whose contents did not
# change is left as it is, so a rebuild that relinks a program copies nothing.

cmake_minimum_required(VERSION 3.25)

# The build writes the inputs into one file (CONFIG); they may also be given
# one by one.
if(DEFINED CONFIG)
  include("${CONFIG}")
endif()

foreach(var PROGRAMS PLUGIN_DIR OUT_DIR LIST_FILE BASE_FILE PATCHELF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CollectRunTimeSet: ${var} is not set")
  endif()
endforeach()

# The base set: its own libraries and everything they need on this machine,
# since a desktop that has a library has what that library needs.
set(base_paths "")
foreach(name IN LISTS BASE_ROOTS)
  foreach(dir IN LISTS SEARCH_DIRS)
    if(EXISTS "${dir}/${name}")
      list(APPEND base_paths "${dir}/${name}")
      break()
    endif()
  endforeach()
endforeach()
file(GET_RUNTIME_DEPENDENCIES
  LIBRARIES ${base_paths}
  RESOLVED_DEPENDENCIES_VAR base_deps
  UNRESOLVED_DEPENDENCIES_VAR base_unresolved
  DIRECTORIES ${SEARCH_DIRS})
set(base_names ${BASE_ROOTS})
set(base_files ${base_paths} ${base_deps})
list(REMOVE_DUPLICATES base_files)
list(SORT base_files)
foreach(path IN LISTS base_files)
  get_filename_component(name "${path}" NAME)
  list(APPEND base_names "${name}")
endforeach()
list(REMOVE_DUPLICATES base_names)

set(plugin_paths "")
foreach(plugin IN LISTS PLUGINS)
  if(EXISTS "${PLUGIN_DIR}/${plugin}")
    list(APPEND plugin_paths "${PLUGIN_DIR}/${plugin}")
  endif()
endforeach()

file(GET_RUNTIME_DEPENDENCIES
  EXECUTABLES ${PROGRAMS}
  MODULES ${plugin_paths}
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

# Copies from to the file to unless it holds the same bytes; sets the run path.
function(_cv_put from to runpath)
  file(SIZE "${from}" size)
  file(TIMESTAMP "${from}" time "%s" UTC)
  set(line "${to}|${from}|${size}|${time}|${runpath}")
  set(new_state ${new_state} "${line}" PARENT_SCOPE)
  if(EXISTS "${to}" AND line IN_LIST state)
    return()
  endif()
  set(temp "${to}.new")
  file(COPY_FILE "${from}" "${temp}")
  execute_process(COMMAND "${PATCHELF}" --set-rpath "${runpath}" "${temp}" RESULT_VARIABLE rc ERROR_VARIABLE err)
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
set(kept "")
foreach(path IN LISTS deps)
  get_filename_component(name "${path}" NAME)
  if(name IN_LIST base_names)
    continue()
  endif()
  _cv_put("${path}" "${lib_dir}/${name}" "$ORIGIN")
  list(APPEND listed "lib/${name}")
endforeach()
foreach(path IN LISTS plugin_paths)
  file(RELATIVE_PATH relative "${PLUGIN_DIR}" "${path}")
  get_filename_component(folder "${lib_dir}/plugins/${relative}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  _cv_put("${path}" "${lib_dir}/plugins/${relative}" "$ORIGIN/../..")
  list(APPEND listed "lib/plugins/${relative}")
endforeach()
list(SORT listed)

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
