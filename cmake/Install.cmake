# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it
# (scripts/package.sh). The programs go to bin/ and the files they ship with to share/hd15x5/,
# laid out as beside the program in the build folder (music/, data/CPdata/): an installed copy
# finds them at ../share/hd15x5 from its own folder (src/store/program_folders.h).
set(HD_SHARE_DIR share/hd15x5)

# hd15x5_installed builds just what is installed (scripts/package.sh).
add_custom_target(hd15x5_installed)
foreach(program hd15x5 hd15x5-cli Update)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
    add_dependencies(hd15x5_installed ${program})
  endif()
endforeach()

if(TARGET hd15x5)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/music/ DESTINATION ${HD_SHARE_DIR}/music
    FILES_MATCHING PATTERN "*.wav")
  file(GLOB HD_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/CPdata/*.jpg)
  install(FILES ${HD_PICTURES} DESTINATION ${HD_SHARE_DIR}/data/CPdata)

  # The application menu's entry and its icon (assets/icon/make_icon.py draws it).
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/hd15x5.desktop DESTINATION share/applications)
  foreach(size 48 256)
    install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/hd15x5-${size}.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME hd15x5.png)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/assets/icon/hd15x5.svg
    DESTINATION share/icons/hicolor/scalable/apps)
endif()

# ---- the Debian package -----------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hd15x5)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "hd15x5 developers <hd15x5@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number analysis for the lottery game 华东15选5")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Keeps the draw history of 华东15选5 (five numbers out of 01-15 per draw),
classifies every draw under some 3,900 combination forms, shows for every item
how often it occurred and how long it has been missing, and turns the rows the
player ticks into betting slips that can be merged, verified and checked for
prizes. Includes the command-line tool hd15x5-cli.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries come from the programs themselves; the window cannot open without Qt's platform
# plugins (only recommended by Qt), and reads Chinese text best with a CJK font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl and libcrypto are opened at run time, so the library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libssl3")
if(TARGET hd15x5)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-qpa-plugins")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-zenhei | fonts-noto-cjk")
endif()
include(CPack)
