# The disc's player only plays, but Debian's FFmpeg libraries link every
# outside encoder, filter and network library they were built with (x265,
# SVT-AV1, aom, codec2, librsvg and cairo, libssh, ...): about 100 MB that a
# disc would carry for nothing. So the disc carries the very FFmpeg release
# that is installed, built from Debian's own source package with FFmpeg's
# own codecs, containers, parsers and bitstream filters and no outside
# library but zlib: no filters, devices, hardware decoding or network. The
# encoders and muxers stay because Qt's FFmpeg media plugin counts what it
# can play by what it can write, and fails to start without them. The
# libraries keep their sonames and symbol versions, so they serve both the
# player and that plugin, which link the same libraries. The programs of
# the program folder keep Debian's libraries.

include("${CMAKE_CURRENT_LIST_DIR}/DiscSource.cmake")

option(CV_DISC_FFMPEG "Discs carry an FFmpeg of its own codecs only, built from Debian's source package" ON)

# The libraries of the disc's FFmpeg, as the player and the media plugin need
# them.
set(CV_FFMPEG_LIBRARIES avutil avcodec avformat swresample swscale)

# cv_add_disc_ffmpeg(<var>): builds it and sets <var> to the folder
# of its libraries (empty when the option is off).
function(cv_add_disc_ffmpeg out_var)
  set(${out_var} "" PARENT_SCOPE)
  if(NOT CV_DISC_FFMPEG)
    return()
  endif()
  cv_disc_source(libavcodec-dev FFmpeg "FFmpeg libraries" CV_DISC_FFMPEG disc-ffmpeg package version root cc)
  find_program(CV_NASM nasm REQUIRED)

  set(prefix "${root}/install")
  set(byproducts "")
  foreach(library IN LISTS CV_FFMPEG_LIBRARIES)
    list(APPEND byproducts "${prefix}/lib/lib${library}.so")
  endforeach()
  include(ExternalProject)
  ExternalProject_Add(cv_disc_ffmpeg
    PREFIX "${root}"
    SOURCE_DIR "${root}/source/src"
    DOWNLOAD_COMMAND "${PROJECT_SOURCE_DIR}/scripts/debian-source.sh" "${package}" "${version}" "${root}/source"
    UPDATE_COMMAND ""
    CONFIGURE_COMMAND <SOURCE_DIR>/configure --prefix=${prefix} --cc=${cc} --toolchain=hardened
      --enable-shared --disable-static --disable-programs --disable-doc --disable-debug
      --disable-autodetect --enable-zlib
      --disable-avdevice --disable-avfilter --disable-postproc
      --disable-filters --disable-devices --disable-hwaccels --disable-network
    BUILD_COMMAND make -j${CV_DISC_BUILD_JOBS}
    INSTALL_COMMAND make install
    BUILD_BYPRODUCTS ${byproducts}
    LOG_DOWNLOAD ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON)
  set(CV_FFMPEG_VERSION "${version}" PARENT_SCOPE)
  set(${out_var} "${prefix}/lib" PARENT_SCOPE)
endfunction()
