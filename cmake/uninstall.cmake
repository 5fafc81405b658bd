# Removes what the installs from a build wrote, from their record
# (cmake/installrecord.cmake):
#   cmake -DRECORD=<build>/install-record.txt -P cmake/uninstall.cmake
#
# A file is removed only where the install wrote it (the record holds the
# path with DESTDIR, so no DESTDIR is needed here and none is used), and only
# while it is the file the install wrote (its SHA-256) and no package owns
# it (dpkg-query -S): a packaged clock at the same path, or a file the user
# changed, is kept and named. Then the directories the install made go, the
# deepest first, each only when it is empty. What was kept stays in the
# record; the record goes when nothing is left, and the command fails when
# anything was kept.
if(NOT RECORD)
    message(FATAL_ERROR "usage: cmake -DRECORD=<build>/install-record.txt -P uninstall.cmake")
endif()
if(NOT EXISTS "${RECORD}")
    message(STATUS "Nothing to remove: no install is recorded in ${RECORD}")
    return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/recordread.cmake)
TickwellReadRecord("${RECORD}" STRICT)

include(${CMAKE_CURRENT_LIST_DIR}/packageowners.cmake)
TickwellAskPackages(owners ${files} ${dirs})

set(kept_files)
set(kept_sums)
foreach(path sum IN ZIP_LISTS files sums)
    if(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
        message(STATUS "Already gone: ${path}")
        continue()
    endif()
    set(reason "")
    TickwellOwner(owners "${path}" packages)
    if(NOT packages STREQUAL "")
        set(reason "package ${packages} owns it")
    elseif(IS_DIRECTORY "${path}" OR IS_SYMLINK "${path}")
        set(reason "it is no longer the file the install wrote")
    else()
        file(SHA256 "${path}" now)
        if(NOT now STREQUAL sum)
            set(reason "it changed since the install")
        endif()
    endif()
    if(NOT reason STREQUAL "")
        message(STATUS "Keeping ${path}: ${reason}")
        list(APPEND kept_files "${path}")
        list(APPEND kept_sums "${sum}")
        continue()
    endif()
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
    if(EXISTS "${path}")
        message(FATAL_ERROR "could not remove ${path}")
    endif()
endforeach()

# The deepest first, so that a parent is empty once its children are gone.
set(keyed)
foreach(dir IN LISTS dirs)
    string(REGEX REPLACE "[^/]" "" slashes "${dir}")
    string(LENGTH "${slashes}" depth)
    math(EXPR key "10000 - ${depth}")
    list(APPEND keyed "${key}|${dir}")
endforeach()
list(SORT keyed COMPARE NATURAL)
set(kept_dirs)
foreach(entry IN LISTS keyed)
    string(REGEX REPLACE "^[0-9]+\\|" "" dir "${entry}")
    if(NOT IS_DIRECTORY "${dir}" OR IS_SYMLINK "${dir}")
        continue()
    endif()
    TickwellOwner(owners "${dir}" packages)
    if(NOT packages STREQUAL "")
        list(APPEND kept_dirs "${dir}")
        continue()
    endif()
    # rmdir removes only an empty directory: one that holds someone else's
    # files stays, and stays recorded while files of ours may still be in it.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C rmdir "${dir}"
        RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(rc EQUAL 0)
        message(STATUS "Removing directory: ${dir}")
    elseif(err MATCHES "not empty")
        list(APPEND kept_dirs "${dir}")
    else()
        message(FATAL_ERROR "could not remove the directory ${dir}: ${err}")
    endif()
endforeach()

if(NOT kept_files)
    file(REMOVE "${RECORD}")
    return()
endif()
set(text "")
foreach(path sum IN ZIP_LISTS kept_files kept_sums)
    string(APPEND text "file ${sum} ${path}\n")
endforeach()
foreach(dir IN LISTS kept_dirs)
    string(APPEND text "dir ${dir}\n")
endforeach()
file(WRITE "${RECORD}.new" "${text}")
file(RENAME "${RECORD}.new" "${RECORD}")
list(LENGTH kept_files count)
list(JOIN kept_files "\n  " named)
message(FATAL_ERROR "kept ${count} file(s) that are not the install's to remove:\n  ${named}\n"
    "They stay listed in ${RECORD}. Remove by hand those you want gone; "
    "uninstalling again then removes the directories they kept.")
