# What the disc's own builds of Debian's libraries share (DiscFFmpeg.cmake,
# DiscCurl.cmake): the source package and version of an installed -dev
# package, a build folder per version (a new release from Debian is fetched
# and built anew) and the C compiler, through ccache when the build uses it.
#
# cv_disc_source(<dev package> <library> <carried> <option> <folder name>
#                <package var> <version var> <root var> <cc var>)
#   <library>, <carried>  as the error names the library and what discs
#                         carry without the option ("FFmpeg libraries")
#   <option>              the option that turns the disc's build off
function(cv_disc_source dev library carried option name package_var version_var root_var cc_var)
  execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" "${dev}"
    OUTPUT_VARIABLE source RESULT_VARIABLE rc ERROR_QUIET)
  string(REPLACE " " ";" source "${source}")
  list(LENGTH source parts)
  if(NOT rc EQUAL 0 OR NOT parts EQUAL 2)
    message(FATAL_ERROR "The installed ${library}'s source package is unknown (is ${dev} installed?); "
                        "-D${option}=OFF makes discs carry Debian's own ${carried}")
  endif()
  list(GET source 0 package)
  list(GET source 1 version)
  string(REGEX REPLACE "[^A-Za-z0-9.+-]" "_" folder "${version}")
  set(cc "${CMAKE_C_COMPILER}")
  if(NOT cc)
    set(cc gcc)
  endif()
  if(CV_CCACHE)
    set(cc "${CV_CCACHE} ${cc}")
  endif()
  set(${package_var} "${package}" PARENT_SCOPE)
  set(${version_var} "${version}" PARENT_SCOPE)
  set(${root_var} "${CMAKE_BINARY_DIR}/${name}/${folder}" PARENT_SCOPE)
  set(${cc_var} "${cc}" PARENT_SCOPE)
endfunction()
