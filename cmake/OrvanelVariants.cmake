# How the three programs are built from one tree: each layer is a static library, and an earlier
# program takes a layer's shared source list with some units replaced, left out or added.

# orvanel_layer_library(<name> SOURCES <files> INCLUDE <dirs> CONFIG <dir | target> LINK <libs>):
# one layer of the program as a static library. CONFIG is orvanel_build_config for Orvanel, or a
# variant's folder holding its orvanel_build_config.h, which then comes first on the include
# path of the library and of everything that links it.
function(orvanel_layer_library name)
  cmake_parse_arguments(L "" "CONFIG" "SOURCES;INCLUDE;LINK" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  if(TARGET ${L_CONFIG})
    target_link_libraries(${name} PUBLIC ${L_CONFIG})
  else()
    target_include_directories(${name} BEFORE PUBLIC ${L_CONFIG})
  endif()
  target_include_directories(${name} PUBLIC ${L_INCLUDE})
  target_link_libraries(${name} PUBLIC ${L_LINK})
endfunction()

# orvanel_variant_sources(<out> <shared list variable> [REPLACE <units>] [OMIT <units>]
#                         [ADD <units>]):
# the shared list without the units named in REPLACE and OMIT (file names), with the calling
# folder's units of the names in REPLACE and ADD appended. A REPLACE or OMIT name that is not
# in the shared list fails the configure, so a renamed shared unit cannot silently leave both
# versions in, or neither.
function(orvanel_variant_sources out shared)
  cmake_parse_arguments(S "" "" "REPLACE;OMIT;ADD" ${ARGN})
  set(list ${${shared}})
  foreach(f ${S_REPLACE} ${S_OMIT})
    set(found FALSE)
    foreach(s ${list})
      get_filename_component(n ${s} NAME)
      if(n STREQUAL f)
        list(REMOVE_ITEM list ${s})
        set(found TRUE)
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: no shared unit ${f} in ${shared}")
    endif()
  endforeach()
  foreach(f ${S_REPLACE} ${S_ADD})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${f})
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: no unit ${f} of its own")
    endif()
    list(APPEND list ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  set(${out} ${list} PARENT_SCOPE)
endfunction()

# orvanel_viewer(<library> <program> SOURCES <units> INCLUDE <dirs> LINK <libs>): a program's
# unit Main with the calling folder's Main.dfm as a static library (tests link it with the
# headless widget set), and the program on the FLTK widget set, when that is built, with the
# entry point app/Orvanel.cpp.
function(orvanel_viewer library program)
  cmake_parse_arguments(V "" "" "SOURCES;INCLUDE;LINK" ${ARGN})
  add_library(${library} STATIC ${V_SOURCES})
  target_include_directories(${library} PUBLIC ${PROJECT_SOURCE_DIR}/app ${V_INCLUDE})
  target_link_libraries(${library} PUBLIC ${V_LINK} vcl)
  vcl_add_form(${library} Main.dfm)
  if(TARGET vcl_fltk)
    add_executable(${program} ${PROJECT_SOURCE_DIR}/app/Orvanel.cpp)
    target_link_libraries(${program} PRIVATE ${library} vcl_fltk vcl_winmain)
  endif()
endfunction()
