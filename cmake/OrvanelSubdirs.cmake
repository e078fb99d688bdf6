# orvanel_add_subdirs(<dirs>): adds the named subdirectories of the calling folder. A name
# without its CMakeLists.txt (a folder renamed or removed) fails the configure: skipped, its
# targets and tests would vanish without a word.
function(orvanel_add_subdirs)
  foreach(dir ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${dir}: no such folder with a CMakeLists.txt")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
