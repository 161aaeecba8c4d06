# Makes a copy of ICU's data library without the data items named. The
# library is ICU's common data package behind one entry point: the package is
# taken out of it, icupkg (ICU's own packaging tool) leaves the items out and
# fails when an item that stays refers to one that goes, and genccode turns
# the package back into an object with the same entry point, which is linked
# under the library's soname. Run at build time (cmake -P) by the rules of
# cmake/DiscIcuData.cmake.
#
# Input variables:
#   SOURCE    this machine's ICU data library (libicudata.so.N)
#   REMOVE    the items to leave out, as icupkg matches them, separated by
#             commas ("lang/*,unit/*")
#   OUT_DIR   the copy goes there, named by its soname
#   ICUPKG, GENCCODE, OBJCOPY, READELF, CXX   the tools

cmake_minimum_required(VERSION 3.25)

foreach(var SOURCE REMOVE OUT_DIR ICUPKG GENCCODE OBJCOPY READELF CXX)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "TrimIcuData: ${var} is not set")
  endif()
endforeach()

function(_cv_run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "TrimIcuData: ${command} failed:\n${out}${err}")
  endif()
  set(_cv_out "${out}" PARENT_SCOPE)
endfunction()

# The soname, the entry point ("icudt72_dat") and where its bytes lie: the
# package must fill the read-only data section, or its bytes are not known.
_cv_run("${READELF}" -W -d -S --dyn-syms "${SOURCE}")
set(elf "${_cv_out}")
if(NOT elf MATCHES "Library soname: \\[(lib[A-Za-z0-9_.+-]+)\\]")
  message(FATAL_ERROR "TrimIcuData: ${SOURCE} has no soname")
endif()
set(soname "${CMAKE_MATCH_1}")
if(NOT elf MATCHES "\n *[0-9]+: ([0-9a-f]+) +(0x[0-9a-f]+|[0-9]+) OBJECT +GLOBAL +DEFAULT +[0-9]+ (icudt[0-9]+)_dat\n")
  message(FATAL_ERROR "TrimIcuData: ${SOURCE} has no ICU data entry point")
endif()
set(symbol_address "0x${CMAKE_MATCH_1}")
set(symbol_size "${CMAKE_MATCH_2}")
set(entry "${CMAKE_MATCH_3}")
if(NOT elf MATCHES "\\] \\.rodata +PROGBITS +([0-9a-f]+) [0-9a-f]+ ([0-9a-f]+) ")
  message(FATAL_ERROR "TrimIcuData: ${SOURCE} has no read-only data section")
endif()
math(EXPR section_address "0x${CMAKE_MATCH_1}")
math(EXPR section_size "0x${CMAKE_MATCH_2}")
math(EXPR symbol_address "${symbol_address}")
math(EXPR symbol_size "${symbol_size}")
if(NOT symbol_address EQUAL section_address OR NOT symbol_size EQUAL section_size)
  message(FATAL_ERROR "TrimIcuData: the data package of ${SOURCE} does not fill its read-only data section")
endif()

# ICU names its package after the entry point and the platform (little-endian,
# ASCII: "l"); icupkg checks the name against the package's own.
set(package "${entry}l")
set(work "${OUT_DIR}/work")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/full")
_cv_run("${OBJCOPY}" -O binary --only-section=.rodata "${SOURCE}" "${work}/full/${package}.dat")
string(REPLACE "," "\n" remove "${REMOVE}")
file(WRITE "${work}/remove.txt" "${remove}\n")
_cv_run("${ICUPKG}" -r "${work}/remove.txt" "${work}/full/${package}.dat" "${work}/${package}.dat")
_cv_run("${GENCCODE}" -q -o -m "${SOURCE}" -e "${entry}" -d "${work}" "${work}/${package}.dat")
_cv_run("${CXX}" -shared -nostdlib "-Wl,-soname,${soname}" -Wl,-z,noexecstack -o "${work}/${soname}"
        "${work}/${package}_dat.o")
# What stays, for a person to look at.
_cv_run("${ICUPKG}" -l "${work}/${package}.dat")
file(WRITE "${OUT_DIR}/${package}.items.txt" "${_cv_out}")
file(RENAME "${work}/${soname}" "${OUT_DIR}/${soname}")
file(REMOVE_RECURSE "${work}")
