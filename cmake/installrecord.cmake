# What an install wrote, so that an uninstall can remove exactly that.
#
# CMake's own install_manifest.txt lists paths without DESTDIR, forgets the
# directories an install made, and is overwritten by every install from the
# build; an uninstall from it removed a packaged copy of the clock after a
# staged install. This record keeps, for every install from the build:
#
#   file <sha256> <path>    a file as written, DESTDIR included
#   dir <path>              a directory that did not exist before the install
#
# The install script runs TickwellRecordBegin before its first file and
# TickwellRecordEnd after its last (install(CODE) in install.cmake). The
# record is $TICKWELL_INSTALL_RECORD if set, else the path given at
# configure time; cmake/uninstall.cmake reads it.

include(${CMAKE_CURRENT_LIST_DIR}/packageowners.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/recordread.cmake)

# CPack installs into a staging tree of its own to build a package; that is
# not an install anybody will uninstall.
function(TickwellRecordSkipped out)
    if("$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" MATCHES "/_CPack_Packages/")
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The path an install writes for an install-time absolute path.
function(TickwellStagedPath path out)
    set(staged "$ENV{DESTDIR}${path}")
    get_filename_component(staged "${staged}" ABSOLUTE)
    set(${out} "${staged}" PARENT_SCOPE)
endfunction()

# Notes which of the destination directories (relative to the prefix, or
# absolute) and their parents are missing, so the end knows what it made.
function(TickwellRecordBegin)
    TickwellRecordSkipped(skipped)
    if(skipped)
        return()
    endif()
    set(missing)
    foreach(dest IN LISTS ARGN)
        if(NOT IS_ABSOLUTE "${dest}")
            set(dest "${CMAKE_INSTALL_PREFIX}/${dest}")
        endif()
        TickwellStagedPath("${dest}" dir)
        while(NOT EXISTS "${dir}" AND NOT IS_SYMLINK "${dir}")
            list(APPEND missing "${dir}")
            get_filename_component(parent "${dir}" DIRECTORY)
            if(parent STREQUAL dir)
                break()
            endif()
            set(dir "${parent}")
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES missing)
    set_property(GLOBAL PROPERTY TICKWELL_RECORD_MISSING_DIRS "${missing}")
endfunction()

function(TickwellRecordEnd default_record)
    TickwellRecordSkipped(skipped)
    if(skipped)
        return()
    endif()
    set(record "${default_record}")
    if(DEFINED ENV{TICKWELL_INSTALL_RECORD} AND NOT "$ENV{TICKWELL_INSTALL_RECORD}" STREQUAL "")
        set(record "$ENV{TICKWELL_INSTALL_RECORD}")
    endif()

    # What earlier installs from this build recorded stays, except for the
    # files this install wrote again: their new checksums replace the old.
    # Two lists side by side: files[i] has the checksum sums[i].
    TickwellReadRecord("${record}")
    set(written)
    foreach(installed IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
        TickwellStagedPath("${installed}" path)
        if(IS_DIRECTORY "${path}" OR NOT EXISTS "${path}")
            continue()
        endif()
        list(APPEND written "${path}")
        file(SHA256 "${path}" sum)
        list(FIND files "${path}" at)
        if(at EQUAL -1)
            list(APPEND files "${path}")
            list(APPEND sums "${sum}")
        else()
            list(REMOVE_AT sums ${at})
            list(INSERT sums ${at} "${sum}")
        endif()
    endforeach()
    # Written over a package's files (an install to /usr beside the .deb):
    # said now, since the uninstall will leave them to the package.
    TickwellAskPackages(owners ${written})
    foreach(path IN LISTS written)
        TickwellOwner(owners "${path}" packages)
        if(NOT packages STREQUAL "")
            message(WARNING "${path} belongs to package ${packages}: this install "
                "replaced the package's copy, and make uninstall will leave it")
        endif()
    endforeach()
    get_property(missing GLOBAL PROPERTY TICKWELL_RECORD_MISSING_DIRS)
    foreach(dir IN LISTS missing)
        if(IS_DIRECTORY "${dir}")
            list(APPEND dirs "${dir}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES dirs)

    set(text "")
    foreach(path sum IN ZIP_LISTS files sums)
        string(APPEND text "file ${sum} ${path}\n")
    endforeach()
    foreach(dir IN LISTS dirs)
        string(APPEND text "dir ${dir}\n")
    endforeach()
    # A new file renamed over the old, so an install that fails half-way
    # through writing leaves the earlier record whole.
    get_filename_component(record_dir "${record}" DIRECTORY)
    file(MAKE_DIRECTORY "${record_dir}")
    file(WRITE "${record}.new" "${text}")
    file(RENAME "${record}.new" "${record}")
    message(STATUS "Recorded the install in ${record}; make uninstall removes it")
endfunction()
