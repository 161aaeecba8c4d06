# Qt's core library links ICU, whose data library (31 MB) is the largest
# file a disc would carry. Qt asks ICU for four services only: collation
# (QCollator, locale-aware comparison, the file models' sorting), case
# mapping by locale (QLocale::toUpper/toLower), code-page converters
# (QStringDecoder by name, as the viewer's ini file falls back to
# Windows-1252) and time-zone names (QTimeZone::displayName); nothing else
# on a disc links ICU. Those need the collation tree, the converters and
# their alias table, the time-zone names with the main locale tree and the
# zone, calendar and locale tables; traced over every locale Qt knows, they
# never look at the display names of languages, regions, currencies and
# units, the break rules and dictionaries, transliteration or spell-out
# rules. So the disc carries the same data library without those, made with
# ICU's own packaging tools from this machine's library; the programs of the
# program folder keep Debian's.

option(CV_DISC_ICU_DATA "Discs carry ICU's data without what Qt never asks ICU for" ON)

# The items left out, as icupkg matches them.
set(CV_ICU_DATA_LEFT_OUT
  "lang/*" "region/*" "curr/*" "unit/*"  # display names of languages, regions, currencies, units
  "brkitr/*"                             # word, line and sentence breaks, their dictionaries
  "translit/*" "rbnf/*")                 # transliteration, numbers spelt out

# cv_add_disc_icu_data(<dir> <file>): sets <dir> to the folder of the disc's
# ICU data library and <file> to the library (both empty when the option is
# off).
function(cv_add_disc_icu_data out_var file_var)
  set(${out_var} "" PARENT_SCOPE)
  set(${file_var} "" PARENT_SCOPE)
  if(NOT CV_DISC_ICU_DATA)
    return()
  endif()
  set(hint "(Debian icu-devtools, binutils); -DCV_DISC_ICU_DATA=OFF makes discs carry Debian's ICU data")
  find_program(CV_ICUPKG icupkg PATHS /usr/sbin /usr/bin)
  find_program(CV_GENCCODE genccode PATHS /usr/sbin /usr/bin)
  find_program(CV_OBJCOPY objcopy)
  find_program(CV_READELF readelf)
  foreach(tool CV_ICUPKG CV_GENCCODE CV_OBJCOPY CV_READELF)
    if(NOT ${tool})
      message(FATAL_ERROR "${tool} not found ${hint}")
    endif()
  endforeach()
  find_library(CV_ICU_DATA_LIBRARY icudata)
  if(NOT CV_ICU_DATA_LIBRARY)
    message(FATAL_ERROR "ICU's data library not found (Debian libicu-dev) ${hint}")
  endif()
  file(REAL_PATH "${CV_ICU_DATA_LIBRARY}" source)
  get_filename_component(version "${source}" NAME)
  set(folder "${CMAKE_BINARY_DIR}/disc-icu/${version}")
  string(REGEX REPLACE "\\.so\\.([0-9]+).*" ".so.\\1" soname "${version}")
  set(output "${folder}/${soname}")
  # Commas, so the list reaches the script as one argument.
  string(REPLACE ";" "," left_out "${CV_ICU_DATA_LEFT_OUT}")
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${source}" "-DREMOVE=${left_out}" "-DOUT_DIR=${folder}"
            "-DICUPKG=${CV_ICUPKG}" "-DGENCCODE=${CV_GENCCODE}" "-DOBJCOPY=${CV_OBJCOPY}"
            "-DREADELF=${CV_READELF}" "-DCXX=${CMAKE_CXX_COMPILER}"
            -P "${PROJECT_SOURCE_DIR}/cmake/TrimIcuData.cmake"
    DEPENDS "${source}" "${PROJECT_SOURCE_DIR}/cmake/TrimIcuData.cmake" "${PROJECT_SOURCE_DIR}/cmake/DiscIcuData.cmake"
    COMMENT "Making the disc's ICU data library"
    VERBATIM)
  add_custom_target(cv_disc_icu_data DEPENDS "${output}")
  set(${out_var} "${folder}" PARENT_SCOPE)
  set(${file_var} "${output}" PARENT_SCOPE)
endfunction()
