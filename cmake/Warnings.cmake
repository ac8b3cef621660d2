# The compiler warnings of every target, set in one place. CI builds with
# LISTXFR_WERROR=ON on gcc and clang, so that a new warning fails the build.
option(LISTXFR_WERROR "Treat compiler warnings as errors" OFF)

function(listxfr_target_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # The target property, not a -Werror flag, so that
  # `cmake --compile-no-warning-as-error` still turns it off for one build.
  set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ${LISTXFR_WERROR})
endfunction()

# Gives the warnings to every target compiled in folder and the folders
# below it; the top CMakeLists.txt calls it once all targets are declared,
# so that no target can miss them.
function(listxfr_warn_targets_in folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      listxfr_target_warnings(${target})
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(below IN LISTS folders)
    listxfr_warn_targets_in(${below})
  endforeach()
endfunction()
