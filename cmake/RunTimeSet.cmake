# The disc's programs travel with their libraries: a disc, an ISO image or a
# published folder must start Playdeck, and open a family file in
# StirpexLite, on a Linux desktop that never had this program or its build
# packages. The program folder holds what a disc carries:
#   PrjFiles/Playdeck       the player, stripped of debug information
#   PrjFiles/lib/           every shared library the programs and their Qt
#                           plugins need, except the desktop base set
#   PrjFiles/lib/plugins/   the Qt plugins the programs load
#   PrjFiles/qt.conf        points Qt at those plugins
#   Readers/StirpexLite     the genealogy viewer, stripped likewise
# and "run-time-set.txt" beside the programs lists the libraries and plugins
# (relative to "PrjFiles"), for the list of the player's run-time files. The
# start-up copies them into the per-user "prjFiles" and "Readers" folders,
# from where publishing puts them on the disc.
#
# The desktop base set is what every Linux desktop has, so a disc need not
# carry it: the published list of deps/desktop-base-libraries.txt, nothing
# more. What those libraries need beyond it travels on the disc too.
#
# Three of the libraries are the disc's own, in the place of this machine's
# under the same sonames: an FFmpeg and a libcurl built from Debian's source
# packages with only what the player and the viewer use, and ICU's data
# without what Qt never asks ICU for (cmake/DiscFFmpeg.cmake, DiscCurl.cmake,
# DiscIcuData.cmake).
cmake_host_system_information(RESULT _cv_cores QUERY NUMBER_OF_LOGICAL_CORES)
set(CV_DISC_BUILD_JOBS "${_cv_cores}" CACHE STRING "Parallel jobs of the builds of the disc's own FFmpeg and libcurl")
include("${CMAKE_CURRENT_LIST_DIR}/DiscFFmpeg.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/DiscCurl.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/DiscIcuData.cmake")
set(CV_RUN_TIME_BASE_LIST "${PROJECT_SOURCE_DIR}/deps/desktop-base-libraries.txt")

# The Qt plugins the programs load, relative to Qt's plugin folder: the
# platforms (X11, Wayland, offscreen) with what they need for OpenGL and
# window decorations, the input methods, the picture formats a project holds
# and the multimedia backend. A plugin this Qt lacks is left out.
set(CV_RUN_TIME_PLUGINS
  platforms/libqxcb.so platforms/libqoffscreen.so platforms/libqwayland-generic.so platforms/libqwayland-egl.so
  xcbglintegrations/libqxcb-glx-integration.so xcbglintegrations/libqxcb-egl-integration.so
  wayland-shell-integration/libxdg-shell.so wayland-decoration-client/libbradient.so
  wayland-graphics-integration-client/libqt-plugin-wayland-egl.so
  platforminputcontexts/libcomposeplatforminputcontextplugin.so
  platforminputcontexts/libibusplatforminputcontextplugin.so
  imageformats/libqgif.so imageformats/libqico.so imageformats/libqjpeg.so imageformats/libqtiff.so
  imageformats/libqwebp.so
  multimedia/libffmpegmediaplugin.so)

set(CV_RUN_TIME_DIR "${CV_BIN_DIR}/PrjFiles")
set(CV_RUN_TIME_LIST "${CV_BIN_DIR}/run-time-set.txt")
set(CV_RUN_TIME_BASE "${CMAKE_BINARY_DIR}/run-time-base-set.txt")

# cv_add_run_time_set(PLAYER target READERS target...)
function(cv_add_run_time_set)
  cmake_parse_arguments(ARG "" "PLAYER" "READERS" ${ARGN})

  file(CONFIGURE OUTPUT "${CV_RUN_TIME_DIR}/qt.conf" CONTENT "[Paths]\nPrefix = .\nPlugins = lib/plugins\n")

  find_program(CV_PATCHELF patchelf)
  if(NOT CV_PATCHELF)
    message(WARNING "patchelf not found (deps/debian-packages.txt): discs will not carry the player's libraries")
    return()
  endif()
  get_target_property(qt_core_location Qt6::Core LOCATION)
  get_filename_component(qt_lib_dir "${qt_core_location}" DIRECTORY)
  set(readers "")
  foreach(reader IN LISTS ARG_READERS)
    list(APPEND readers "$<TARGET_FILE:${reader}>")
  endforeach()
  # The folders of the disc's own libraries, what the collection waits for
  # and the targets that make them.
  set(own_dirs "")
  set(own_files "")
  set(own_targets "")
  cv_add_disc_ffmpeg(ffmpeg_dir)
  if(ffmpeg_dir)
    list(APPEND own_dirs "${ffmpeg_dir}")
    list(APPEND own_files "${ffmpeg_dir}/libavcodec.so")
    list(APPEND own_targets cv_disc_ffmpeg)
  endif()
  cv_add_disc_curl(curl_dir)
  if(curl_dir)
    list(APPEND own_dirs "${curl_dir}")
    list(APPEND own_files "${curl_dir}/libcurl.so")
    list(APPEND own_targets cv_disc_curl)
  endif()
  cv_add_disc_icu_data(icu_dir icu_file)
  if(icu_dir)
    list(APPEND own_dirs "${icu_dir}")
    list(APPEND own_files "${icu_file}")
    list(APPEND own_targets cv_disc_icu_data)
  endif()
  set(config "${CMAKE_BINARY_DIR}/run-time-set-$<CONFIG>.cmake")
  file(GENERATE OUTPUT "${config}" CONTENT
"set(PLAYER \"$<TARGET_FILE:${ARG_PLAYER}>\")
set(READERS \"${readers}\")
set(PLUGIN_DIR \"${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}\")
set(PLUGINS \"${CV_RUN_TIME_PLUGINS}\")
set(BASE_LIST \"${CV_RUN_TIME_BASE_LIST}\")
set(SEARCH_DIRS \"${qt_lib_dir};/lib/${CMAKE_LIBRARY_ARCHITECTURE};/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}\")
set(OWN_DIRS \"${own_dirs}\")
set(OUT_DIR \"${CV_RUN_TIME_DIR}\")
set(READERS_DIR \"${CV_BIN_DIR}/Readers\")
set(LIST_FILE \"${CV_RUN_TIME_LIST}\")
set(BASE_FILE \"${CV_RUN_TIME_BASE}\")
set(STATE_FILE \"${CMAKE_BINARY_DIR}/run-time-set-state.txt\")
set(PATCHELF \"${CV_PATCHELF}\")
set(STRIP \"${CMAKE_STRIP}\")
")
  set(stamp "${CMAKE_BINARY_DIR}/run-time-set.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DCONFIG=${config}" -P "${PROJECT_SOURCE_DIR}/cmake/CollectRunTimeSet.cmake"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${ARG_PLAYER} ${ARG_READERS} "${PROJECT_SOURCE_DIR}/cmake/CollectRunTimeSet.cmake"
            "${PROJECT_SOURCE_DIR}/cmake/RunTimeSet.cmake" "${CV_RUN_TIME_BASE_LIST}" ${own_files}
    BYPRODUCTS "${CV_RUN_TIME_LIST}" "${CV_RUN_TIME_BASE}"
    COMMENT "Collecting the disc programs' run-time set"
    VERBATIM)
  add_custom_target(cv_run_time_set ALL DEPENDS "${stamp}")
  if(own_targets)
    add_dependencies(cv_run_time_set ${own_targets})
  endif()
endfunction()
