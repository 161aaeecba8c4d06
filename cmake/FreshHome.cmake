# A new, empty home with every per-user folder variable pointing into it, so
# a started program sees a first start and never touches the real ones.
# Sets <var> to the folder.
function(cv_fresh_home var prefix)
  string(RANDOM LENGTH 8 suffix)
  set(home "${CMAKE_CURRENT_BINARY_DIR}/${prefix}-${suffix}")
  file(MAKE_DIRECTORY "${home}" "${home}/run")
  set(ENV{HOME} "${home}")
  set(ENV{XDG_DATA_HOME} "${home}/.local/share")
  set(ENV{XDG_STATE_HOME} "${home}/.local/state")
  set(ENV{XDG_CONFIG_HOME} "${home}/.config")
  set(ENV{XDG_CACHE_HOME} "${home}/.cache")
  set(ENV{XDG_RUNTIME_DIR} "${home}/run")
  set(${var} "${home}" PARENT_SCOPE)
endfunction()
