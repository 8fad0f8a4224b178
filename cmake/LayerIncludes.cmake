# Core files (src/ but ui/ and app/) must not include a ui/ or app/ header.
# Included by LayerCheck.cmake at configure time, and run as a test with
#   cmake -DSOURCE_DIR=<root> -P LayerIncludes.cmake

function(kyte_find_layer_includes root out)
  file(GLOB_RECURSE files RELATIVE ${root}/src ${root}/src/*.h ${root}/src/*.cpp)
  set(problems "")
  foreach(f IN LISTS files)
    if(f MATCHES "^(ui|app)/")
      continue()
    endif()
    file(STRINGS ${root}/src/${f} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](ui|app)/")
    foreach(h IN LISTS hits)
      string(STRIP "${h}" h)
      string(APPEND problems "  src/${f}: ${h}\n")
    endforeach()
  endforeach()
  set(${out} "${problems}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND SOURCE_DIR)
  kyte_find_layer_includes(${SOURCE_DIR} problems)
  if(problems)
    message(FATAL_ERROR "Core files include window or main() headers:\n${problems}")
  endif()
  message(STATUS "Layers hold: no core file includes a ui/ or app/ header")
endif()
