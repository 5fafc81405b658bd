# Removes what an install wrote, from its manifest:
#   cmake -DMANIFEST=<build>/install_manifest.txt -P cmake/uninstall.cmake
# The manifest lists paths without DESTDIR, so a staged install is removed
# with the same DESTDIR in the environment. Directories are left alone: they
# may hold other programs' files.
if(NOT MANIFEST OR NOT EXISTS "${MANIFEST}")
    message(FATAL_ERROR "no install manifest at '${MANIFEST}': nothing was installed from this build")
endif()
file(STRINGS "${MANIFEST}" files)
foreach(file IN LISTS files)
    set(path "$ENV{DESTDIR}${file}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
        message(STATUS "Removing: ${path}")
        file(REMOVE "${path}")
        if(EXISTS "${path}")
            message(FATAL_ERROR "could not remove ${path}")
        endif()
    else()
        message(STATUS "Already gone: ${path}")
    endif()
endforeach()
