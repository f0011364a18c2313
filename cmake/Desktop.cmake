# The desktop program hd15x5 (Qt 6 Widgets) and its GUI tests. Included by the root file unless
# only the core is built.
find_package(Qt6 COMPONENTS Widgets Multimedia Test QUIET)
if(NOT Qt6_FOUND)
  message(STATUS "Qt 6 not found: the desktop program is not built")
  return()
endif()

# Two libraries on top of the core, each a folder as in cmake/CoreLibrary.cmake:
#   hd_ui   the models and widgets that render core state (src/ui): the core and Qt Widgets
#   hd_app  the main window, its controllers, prompts and sound cues (src/app): hd_ui and Qt
#           Multimedia; the programs' main() files stay out
# The programs, the GUI tests and the GUI benchmarks link hd_app.
hd_folder_library(ui DEPENDS hd_workspace Qt6::Widgets)
hd_folder_library(app DEPENDS hd_ui Qt6::Multimedia PROGRAMS main.cpp screenshot_main.cpp)
set_target_properties(hd_ui hd_app PROPERTIES AUTOMOC ON)
target_compile_definitions(hd_app PUBLIC HD_VERSION="${PROJECT_VERSION}")

add_executable(hd15x5 ${CMAKE_SOURCE_DIR}/src/app/main.cpp)
target_compile_options(hd15x5 PRIVATE ${HD_WARNINGS})
target_link_libraries(hd15x5 PRIVATE hd_app)
set_target_properties(hd15x5 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)

# The README's picture: the window after one statistics run made in it (scripts/screenshot.sh).
add_executable(hd15x5-screenshot ${CMAKE_SOURCE_DIR}/src/app/screenshot_main.cpp)
target_compile_options(hd15x5-screenshot PRIVATE ${HD_WARNINGS})
target_link_libraries(hd15x5-screenshot PRIVATE hd_app)

# The program's own cues and ball pictures go beside it.
set(HD_APP_DIR ${CMAKE_BINARY_DIR}/app)
file(GLOB HD_CUES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/music/*.wav)
set(HD_ASSET_OUTPUTS)
foreach(cue ${HD_CUES})
  get_filename_component(name ${cue} NAME)
  add_custom_command(OUTPUT ${HD_APP_DIR}/music/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${cue} ${HD_APP_DIR}/music/${name}
    DEPENDS ${cue})
  list(APPEND HD_ASSET_OUTPUTS ${HD_APP_DIR}/music/${name})
endforeach()
foreach(picture ball.jpg ball1.jpg)
  set(source ${CMAKE_SOURCE_DIR}/assets/CPdata/${picture})
  add_custom_command(OUTPUT ${HD_APP_DIR}/data/CPdata/${picture}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${HD_APP_DIR}/data/CPdata/${picture}
    DEPENDS ${source})
  list(APPEND HD_ASSET_OUTPUTS ${HD_APP_DIR}/data/CPdata/${picture})
endforeach()
add_custom_target(hd15x5_assets ALL DEPENDS ${HD_ASSET_OUTPUTS})
add_dependencies(hd15x5 hd15x5_assets)

# GUI tests: one program on Qt's offscreen platform.
file(GLOB HD_GUI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/gui/*.cpp)
if(HD_GUI_TEST_SOURCES)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(test_gui ${HD_GUI_TEST_SOURCES})
  set_target_properties(test_gui PROPERTIES AUTOMOC ON)
  target_compile_options(test_gui PRIVATE ${HD_WARNINGS})
  target_include_directories(test_gui PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(test_gui PRIVATE hd_app Qt6::Test GTest::gtest GTest::gmock)
  target_link_libraries(test_gui PRIVATE hd_test_support)  # the loopback web server
  target_compile_definitions(test_gui PRIVATE HD_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets")
  # The window's tests run hd15x5-cli beside it, as a user sharing the folder would.
  target_compile_definitions(test_gui PRIVATE HD_CLI_PATH="$<TARGET_FILE:hd15x5-cli>")
  add_dependencies(test_gui hd15x5-cli)
  gtest_discover_tests(test_gui DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
endif()

# The window's benchmarks, offscreen: runs, detail views and sorts of the statistics grid
# (gui_bench), the trend chart's paint and paging (chart_bench); and the start's loading of a
# long history into the history grid's cells (startup_bench).
if(HD_BUILD_BENCH AND NOT HD_SANITIZE)
  find_package(benchmark QUIET)
  if(benchmark_FOUND)
    file(GLOB HD_GUI_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/gui/*.cpp)
    foreach(src ${HD_GUI_BENCH_SOURCES})
      get_filename_component(name ${src} NAME_WE)
      add_executable(${name} ${src})
      target_compile_options(${name} PRIVATE ${HD_WARNINGS})
      target_link_libraries(${name} PRIVATE hd_app Qt6::Test benchmark::benchmark)
    endforeach()
  endif()
endif()
