# One library per source folder, and the include folders that keep each one to its layer.
#
# Includes name a header by its folder ("store/history.h"). A library does not put all of src/
# on its include path: it gets build/include/<folder>, which holds only the link
# <folder> -> src/<folder>, as its PUBLIC include directory. Whatever links it sees that folder
# (and, through the links, the folders of the layers below); an include of a folder it does not
# link is not found, so an upward use fails to compile even where it would need nothing to link.

# hd_folder_include_dir(<folder> <out-var>)
#
# Sets <out-var> to the include directory that shows src/<folder> alone, making it if needed.
function(hd_folder_include_dir folder out_var)
  set(dir ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${dir})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${dir}/${folder} SYMBOLIC)
  set(${out_var} ${dir} PARENT_SCOPE)
endfunction()

# hd_folder_library(<folder> [DEPENDS <targets>...] [PROGRAMS <files>...])
#
# The library hd_<folder> of src/<folder>. It links only what DEPENDS names (the layers below
# it, and what those need), so an upward use has neither a header to include nor anything to
# link against. Every DEPENDS entry must be a target already defined: a misspelt or missing
# one stops the configure instead of leaving the library without it. PROGRAMS are files of the
# folder that hold a main() of their own and stay out of the library.
#
# Files for one system only follow their names: NAME_windows.cpp builds on Windows alone,
# NAME_posix.cpp everywhere else.
#
# A folder with .cpp files gives a static library; one with headers only an INTERFACE library;
# a folder that does not exist or holds nothing yet is skipped until it has files (the globs are
# checked at every build). Building a static library only archives it, so
# hd_<folder>_linkcheck links all of its objects into an empty program: an upward call shows
# there as an undefined reference.
function(hd_folder_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;PROGRAMS")
  set(name hd_${folder})
  set(src ${CMAKE_SOURCE_DIR}/src/${folder})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${src}/*.cpp)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${src}/*.h)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_windows\\.cpp$")
  endif()
  foreach(program IN LISTS arg_PROGRAMS)
    list(REMOVE_ITEM sources ${src}/${program})
  endforeach()
  if(NOT sources AND NOT headers)
    return()
  endif()

  foreach(dependency IN LISTS arg_DEPENDS)
    if(NOT TARGET ${dependency})
      message(FATAL_ERROR "${name}: DEPENDS names ${dependency}, which is not a target "
        "(a library defined further down, misspelt, or of a folder with no files yet)")
    endif()
  endforeach()

  hd_folder_include_dir(${folder} include_dir)
  if(sources)
    # The headers too: the desktop folders' moc finds its classes there.
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${include_dir})
    target_compile_options(${name} PRIVATE ${HD_WARNINGS})
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS})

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
    target_include_directories(${name} INTERFACE ${include_dir})
    target_link_libraries(${name} INTERFACE ${arg_DEPENDS})
  endif()
endfunction()

# hd_core_library(<folder> DEPENDS <targets>...)
#
# A folder of the Qt-free core: hd_folder_library, and a part of hdcore, the whole core.
function(hd_core_library folder)
  hd_folder_library(${folder} ${ARGN})
  if(TARGET hd_${folder})
    set_property(GLOBAL APPEND PROPERTY HD_CORE_LIBRARIES hd_${folder})
  endif()
endfunction()
