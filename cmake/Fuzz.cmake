# The fuzz targets: one libFuzzer program per fuzz/<reader>_fuzz.cpp, linked against the core as
# built with the fuzzer's coverage and the sanitizers (see HD_FUZZ in the top CMakeLists.txt),
# and hd_fuzz_seeds, which writes their seed inputs with the program's own writers.
file(GLOB HD_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(src ${HD_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE hdcore)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()

add_executable(hd_fuzz_seeds ${CMAKE_SOURCE_DIR}/fuzz/make_seeds.cpp)
target_link_libraries(hd_fuzz_seeds PRIVATE hdcore)
