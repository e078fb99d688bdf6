# cmake -DCASE=<case> -P refusals.cmake: each case names what the tree's CMake helpers must
# refuse, and fails the configure with the message its test expects.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/OrvanelSubdirs.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/OrvanelVariants.cmake)

set(SHARED /shared/Main.cpp /shared/MainOpen1Click.cpp)
if(CASE STREQUAL "missing_folder")
  orvanel_add_subdirs(no-such-folder)
elseif(CASE STREQUAL "replace_unknown")
  orvanel_variant_sources(out SHARED REPLACE MainRenamed.cpp)
elseif(CASE STREQUAL "omit_unknown")
  orvanel_variant_sources(out SHARED OMIT MainRenamed.cpp)
elseif(CASE STREQUAL "add_missing")
  orvanel_variant_sources(out SHARED ADD MainOwn.cpp)
endif()
message("accepted")
