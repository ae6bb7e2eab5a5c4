# Install rules and the Debian package. An installed game is laid out as
#   PREFIX/bin/hollowhouse
#   PREFIX/share/hollowhouse/data     the authored data (ad configuration, level plans)
#   PREFIX/share/hollowhouse/assets   sounds, videos and committed assets
#   PREFIX/share/applications/hollowhouse.desktop, PREFIX/share/icons/hicolor/scalable/apps/
# and finds its data relative to the executable, so the folder can be moved as a whole.
include(GNUInstallDirs)

set(HH_INSTALL_SHARE ${CMAKE_INSTALL_DATADIR}/hollowhouse)
install(TARGETS hollowhouse RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/data/ DESTINATION ${HH_INSTALL_SHARE}/data)
# What the generators made; the committed assets, which the build tree links in, are copied
# from the source tree instead (a link into the sources has no place in an installed game).
set(HH_ASSET_EXCLUDES)
foreach(dir ${HH_COMMITTED_ASSETS})
  get_filename_component(name ${dir} NAME)
  list(APPEND HH_ASSET_EXCLUDES PATTERN ${name} EXCLUDE)
endforeach()
install(DIRECTORY ${CMAKE_BINARY_DIR}/assets/ DESTINATION ${HH_INSTALL_SHARE}/assets
        ${HH_ASSET_EXCLUDES})
if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/content/assets)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/assets/ DESTINATION ${HH_INSTALL_SHARE}/assets)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/hollowhouse.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/desktop/hollowhouse.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# cpack -G DEB: a package that puts `hollowhouse` on the PATH (/usr/bin), with its menu entry.
set(CPACK_PACKAGE_NAME hollowhouse)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vantoro")
set(CPACK_PACKAGE_CONTACT "Hollow House developers <hollowhouse@vantoro.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person horror game in ten haunted houses")
set(CPACK_PACKAGE_DESCRIPTION
    "Hang six pictures in each house, which wakes a ghost girl who patrols, sees, hears and \
chases; free the trapped kid, pick the gate's lock and reach the exit.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Fonts, the GL drivers and the video libraries (loaded when a video first plays) are opened
# at run time, so the library scan cannot see them.
set(HH_VIDEO_PACKAGES "")
foreach(lib avformat avcodec avutil swscale swresample)
  string(REGEX MATCH "^[0-9]+" major "${FFMPEG_lib${lib}_VERSION}")
  string(APPEND HH_VIDEO_PACKAGES ", lib${lib}${major}")
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core${HH_VIDEO_PACKAGES}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_GENERATOR DEB)
include(CPack)
