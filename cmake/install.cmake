# Installation: the binary, its desktop entry, metainfo, icons, man page,
# copyright and changelog, and a .deb through CPack.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/iconsizes.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/packagedocs.cmake)

# Every directory something is installed to, so that the install can record
# which of them it makes (cmake/installrecord.cmake).
set(tickwell_install_dirs
    ${CMAKE_INSTALL_BINDIR}
    ${CMAKE_INSTALL_DATADIR}/applications
    ${CMAKE_INSTALL_DATADIR}/metainfo
    ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    ${CMAKE_INSTALL_MANDIR}/man1
    ${CMAKE_INSTALL_DOCDIR})
foreach(size ${TICKWELL_ICON_SIZES})
    list(APPEND tickwell_install_dirs ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The first install rule: nothing is written yet.
install(CODE "include(\"${CMAKE_CURRENT_LIST_DIR}/installrecord.cmake\")
TickwellRecordBegin(\"${tickwell_install_dirs}\")")

install(TARGETS tickwell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/tickwell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/io.github.tickwell.Tickwell.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/tickwell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${TICKWELL_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TICKWELL_COPYRIGHT} ${TICKWELL_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The bitmap icons are made from the program's own 32 x 32, 16-colour icon
# resource, so the desktop shows the same picture as the window.
add_executable(tickwell-iconexport tools/iconexport.cpp)
target_link_libraries(tickwell-iconexport PRIVATE tickwell_res Qt6::Gui)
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

# The last install rule: everything is written.
install(CODE "TickwellRecordEnd(\"${CMAKE_BINARY_DIR}/install-record.txt\")")

# `cmake --build <build> --target uninstall` (and `make uninstall`) removes
# what the recorded installs wrote, where they wrote it.
add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DRECORD=${CMAKE_BINARY_DIR}/install-record.txt
        -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
    COMMENT "Removing the installed files"
    VERBATIM)

set(CPACK_PACKAGE_NAME tickwell)
set(CPACK_PACKAGE_VENDOR "Tickwell developers")
set(CPACK_PACKAGE_CONTACT "Tickwell developers <tickwell@example.org>")
# Debian wants the synopsis without an article.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small analog or digital desktop clock")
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
