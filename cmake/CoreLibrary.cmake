# hd_core_library(<folder> DEPENDS <libraries>...)
#
# The library hd_<folder> of one core folder, src/<folder>. It links only what DEPENDS names
# (the layers below it, and what those need), so an upward use has nothing to link against.
# A folder with .cpp files gives a static library; one with headers only an INTERFACE library;
# a folder that does not exist or holds nothing yet is skipped until it has files (the globs are
# checked at every build). DEPENDS entries that are not targets (yet) are left out.
#
# Building a static library only archives it, so hd_<folder>_linkcheck links all of its objects
# into an empty program: an upward call shows there as an undefined reference.
function(hd_core_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  set(name hd_${folder})
  set(dir ${CMAKE_SOURCE_DIR}/src/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${dir}/*.h)
  # Files for one system only: NAME_windows.cpp on Windows alone, NAME_posix.cpp everywhere
  # else.
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  if(NOT sources AND NOT headers)
    return()
  endif()

  set(dependencies)
  foreach(dependency IN LISTS arg_DEPENDS)
    if(TARGET ${dependency})
      list(APPEND dependencies ${dependency})
    endif()
  endforeach()

  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${HD_WARNINGS})
    target_link_libraries(${name} PUBLIC ${dependencies})

    # Written only when it changes, so that configuring again relinks nothing.
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/linkcheck/empty_main.cpp
         CONTENT "int main() { return 0; }\n")
    add_executable(${name}_linkcheck ${CMAKE_BINARY_DIR}/linkcheck/empty_main.cpp)
    target_link_libraries(${name}_linkcheck PRIVATE
      -Wl,--whole-archive ${name} -Wl,--no-whole-archive)
    set_target_properties(${name}_linkcheck PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/linkcheck)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${dependencies})
  endif()
  set_property(GLOBAL APPEND PROPERTY HD_CORE_LIBRARIES ${name})
endfunction()
