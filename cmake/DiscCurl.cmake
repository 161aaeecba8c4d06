# The disc's genealogy viewer fetches its update and news file with libcurl:
# one GET over HTTP or HTTPS, redirects followed, certificates checked. But
# Debian's libcurl links every protocol and helper it was built with (GnuTLS
# and libunistring through RTMP and LDAP, SASL, libssh2, nghttp2, libidn2,
# libpsl, p11-kit, nettle): about 7.6 MB that a disc would carry for
# nothing. So the disc carries the very libcurl release that is installed,
# built from Debian's own source package with HTTP and HTTPS over OpenSSL
# only, keeping Debian's threaded resolver, proxies, the HTTP
# authentications, its certificate places and its symbol versions, so the
# viewer built against Debian's library takes it in its place. Host names
# are ASCII only (no libidn2) and HTTP/2 is not spoken. The programs of the
# program folder keep Debian's library.

include("${CMAKE_CURRENT_LIST_DIR}/DiscSource.cmake")

option(CV_DISC_CURL "Discs carry a libcurl of HTTP and HTTPS only, built from Debian's source package" ON)

# cv_add_disc_curl(<var>): builds it and sets <var> to the folder of its
# library (empty when the option is off).
function(cv_add_disc_curl out_var)
  set(${out_var} "" PARENT_SCOPE)
  if(NOT CV_DISC_CURL)
    return()
  endif()
  cv_disc_source(libcurl4-openssl-dev libcurl libcurl CV_DISC_CURL disc-curl package version root cc)

  set(prefix "${root}/install")
  include(ExternalProject)
  # Debian's source comes with every patch applied, the last two of which
  # turn it into its GnuTLS and NSS builds; Debian takes them off again for
  # its OpenSSL build, and so do we. The Makefiles are upstream's (no
  # maintainer mode), so the patches' changes to the build scripts (LDAP,
  # Kerberos, zsh) need no autotools, and none of them is built here.
  ExternalProject_Add(cv_disc_curl
    PREFIX "${root}"
    SOURCE_DIR "${root}/source/src"
    DOWNLOAD_COMMAND "${PROJECT_SOURCE_DIR}/scripts/debian-source.sh" "${package}" "${version}" "${root}/source"
    UPDATE_COMMAND ""
    PATCH_COMMAND patch -R -p1 -i debian/patches/99_nss.patch
          COMMAND patch -R -p1 -i debian/patches/90_gnutls.patch
    CONFIGURE_COMMAND <SOURCE_DIR>/configure --prefix=${prefix} --disable-static --enable-shared
      --disable-dependency-tracking --enable-versioned-symbols --enable-threaded-resolver
      --with-openssl --with-ca-path=/etc/ssl/certs --with-ca-bundle=/etc/ssl/certs/ca-certificates.crt
      --disable-ftp --disable-file --disable-ldap --disable-ldaps --disable-rtsp --disable-dict
      --disable-telnet --disable-tftp --disable-pop3 --disable-imap --disable-smb --disable-smtp
      --disable-gopher --disable-mqtt --disable-manual --disable-ntlm-wb
      --without-libidn2 --without-libpsl --without-librtmp --without-libssh2 --without-libssh
      --without-nghttp2 --without-brotli --without-zstd --without-gssapi --without-libgsasl
      "CC=${cc}" "CFLAGS=-O2 -fstack-protector-strong -fstack-clash-protection -fcf-protection"
      "CPPFLAGS=-D_FORTIFY_SOURCE=2" "LDFLAGS=-Wl,-z,relro -Wl,-z,now"
    BUILD_COMMAND make -C lib -j${CV_DISC_BUILD_JOBS}
    INSTALL_COMMAND make -C lib install
    BUILD_BYPRODUCTS "${prefix}/lib/libcurl.so"
    LOG_DOWNLOAD ON LOG_PATCH ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON)
  set(${out_var} "${prefix}/lib" PARENT_SCOPE)
endfunction()
