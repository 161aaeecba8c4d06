# The disc's programs travel with their libraries: a disc, an ISO image or a
# published folder must start Playdeck, and open a family file in
# StirpexLite, on a Linux desktop that never had this program or its build
# packages. The program folder's "PrjFiles" folder holds the run-time set:
#   PrjFiles/lib/           every shared library the programs and their Qt
#                           plugins need, except the desktop base set below
#   PrjFiles/lib/plugins/   the Qt plugins the programs load
#   PrjFiles/qt.conf        points Qt at those plugins
# and "run-time-set.txt" beside the programs lists the set (relative to
# "PrjFiles"), for the list of the player's run-time files. The start-up
# copies them into the per-user "prjFiles" folder, from where publishing
# puts them on the disc.
#
# The desktop base set is what every Linux desktop has, so a disc need not
# carry it: the C library family, X11 and the core xcb libraries,
# OpenGL/EGL/GLX, fontconfig and freetype, the ALSA and PulseAudio clients,
# GLib and D-Bus, xkbcommon, and whatever those need on this machine.

set(CV_RUN_TIME_BASE_ROOTS
  # C library family
  ld-linux-x86-64.so.2 libc.so.6 libm.so.6 libpthread.so.0 libdl.so.2 librt.so.1 libresolv.so.2 libutil.so.1
  libmvec.so.1 libanl.so.1 libnss_files.so.2 libnss_dns.so.2 libgcc_s.so.1
  # X11 and xcb
  libX11.so.6 libX11-xcb.so.1 libXext.so.6 libXrender.so.1 libXfixes.so.3 libXi.so.6 libXcursor.so.1
  libXrandr.so.2 libXinerama.so.1 libSM.so.6 libICE.so.6 libXau.so.6 libXdmcp.so.6
  libxcb.so.1 libxcb-shm.so.0 libxcb-render.so.0 libxcb-randr.so.0 libxcb-xfixes.so.0 libxcb-shape.so.0
  libxcb-sync.so.1 libxcb-xkb.so.1 libxcb-xinerama.so.0 libxcb-glx.so.0 libxcb-dri2.so.0 libxcb-dri3.so.0
  libxcb-present.so.0 libxcb-xinput.so.0
  # OpenGL, EGL, GLX
  libGL.so.1 libGLX.so.0 libOpenGL.so.0 libGLdispatch.so.0 libEGL.so.1 libgbm.so.1 libdrm.so.2
  # fonts
  libfontconfig.so.1 libfreetype.so.6
  # sound servers' clients
  libasound.so.2 libpulse.so.0 libpulse-simple.so.0 libpulse-mainloop-glib.so.0
  # GLib and D-Bus
  libglib-2.0.so.0 libgobject-2.0.so.0 libgio-2.0.so.0 libgmodule-2.0.so.0 libgthread-2.0.so.0 libdbus-1.so.3
  # keyboard maps
  libxkbcommon.so.0 libxkbcommon-x11.so.0)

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
# The player finds the set in "lib" beside it, a reader in the player's
# folder beside its own ("PrjFiles" on a disc, "prjFiles" in the per-user
# folder).
function(cv_add_run_time_set)
  cmake_parse_arguments(ARG "" "PLAYER" "READERS" ${ARGN})
  set_target_properties(${ARG_PLAYER} PROPERTIES BUILD_RPATH "$ORIGIN/lib" INSTALL_RPATH "$ORIGIN/lib")
  foreach(reader IN LISTS ARG_READERS)
    set_target_properties(${reader} PROPERTIES BUILD_RPATH "$ORIGIN/../PrjFiles/lib:$ORIGIN/../prjFiles/lib"
                                               INSTALL_RPATH "$ORIGIN/../PrjFiles/lib:$ORIGIN/../prjFiles/lib")
  endforeach()

  file(CONFIGURE OUTPUT "${CV_RUN_TIME_DIR}/qt.conf" CONTENT "[Paths]\nPrefix = .\nPlugins = lib/plugins\n")

  find_program(CV_PATCHELF patchelf)
  if(NOT CV_PATCHELF)
    message(WARNING "patchelf not found (deps/debian-packages.txt): discs will not carry the player's libraries")
    return()
  endif()
  get_target_property(qt_core_location Qt6::Core LOCATION)
  get_filename_component(qt_lib_dir "${qt_core_location}" DIRECTORY)
  set(programs "$<TARGET_FILE:${ARG_PLAYER}>")
  foreach(reader IN LISTS ARG_READERS)
    string(APPEND programs ";$<TARGET_FILE:${reader}>")
  endforeach()
  set(config "${CMAKE_BINARY_DIR}/run-time-set-$<CONFIG>.cmake")
  file(GENERATE OUTPUT "${config}" CONTENT
"set(PROGRAMS \"${programs}\")
set(PLUGIN_DIR \"${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}\")
set(PLUGINS \"${CV_RUN_TIME_PLUGINS}\")
set(BASE_ROOTS \"${CV_RUN_TIME_BASE_ROOTS}\")
set(SEARCH_DIRS \"${qt_lib_dir};/lib/${CMAKE_LIBRARY_ARCHITECTURE};/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}\")
set(OUT_DIR \"${CV_RUN_TIME_DIR}\")
set(LIST_FILE \"${CV_RUN_TIME_LIST}\")
set(BASE_FILE \"${CV_RUN_TIME_BASE}\")
set(STATE_FILE \"${CMAKE_BINARY_DIR}/run-time-set-state.txt\")
set(PATCHELF \"${CV_PATCHELF}\")
")
  set(stamp "${CMAKE_BINARY_DIR}/run-time-set.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" "-DCONFIG=${config}" -P "${PROJECT_SOURCE_DIR}/cmake/CollectRunTimeSet.cmake"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${ARG_PLAYER} ${ARG_READERS} "${PROJECT_SOURCE_DIR}/cmake/CollectRunTimeSet.cmake"
            "${PROJECT_SOURCE_DIR}/cmake/RunTimeSet.cmake"
    BYPRODUCTS "${CV_RUN_TIME_LIST}" "${CV_RUN_TIME_BASE}"
    COMMENT "Collecting the disc programs' run-time set"
    VERBATIM)
  add_custom_target(cv_run_time_set ALL DEPENDS "${stamp}")
endfunction()
