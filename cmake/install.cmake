# Installation: the binary, its desktop entry, metainfo, icons and man page,
# and a .deb through CPack.
include(GNUInstallDirs)

install(TARGETS tickwell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/tickwell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/io.github.tickwell.Tickwell.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/tickwell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES docs/tickwell.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The bitmap icons are made from the program's own 32 x 32, 16-colour icon
# resource, so the desktop shows the same picture as the window.
add_executable(tickwell-iconexport tools/iconexport.cpp)
target_link_libraries(tickwell-iconexport PRIVATE tickwell_res Qt6::Gui)
include(${CMAKE_CURRENT_LIST_DIR}/iconsizes.cmake)
set(icon_outputs)
foreach(size ${TICKWELL_ICON_SIZES})
    list(APPEND icon_outputs ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tickwell.png)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/tickwell.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${icon_outputs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
        $<TARGET_FILE:tickwell-iconexport> ${CMAKE_BINARY_DIR}/icons ${TICKWELL_ICON_SIZES}
    DEPENDS tickwell-iconexport
    COMMENT "Rendering the icon at every size")
add_custom_target(tickwell-icons ALL DEPENDS ${icon_outputs})

# `cmake --build <build> --target uninstall` removes what the last install
# wrote (honouring DESTDIR as the install did).
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
        -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
    COMMENT "Removing the installed files"
    VERBATIM)

set(CPACK_PACKAGE_NAME tickwell)
set(CPACK_PACKAGE_VENDOR "Tickwell developers")
set(CPACK_PACKAGE_CONTACT "Tickwell developers <tickwell@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A small analog or digital desktop clock")
set(CPACK_PACKAGE_DESCRIPTION "Tickwell is a small, sizeable clock window that its face fills: an analog
dial with hour marks and hands, or the time as text in the largest size of a
chosen font that fits, either with bevelled 3D highlights and shadows. It can
stay above other windows, drop its title bar, and start itself at login.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps debug information; the package does not need it.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
