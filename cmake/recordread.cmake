# Reads an install record (cmake/installrecord.cmake writes it) into the
# caller's lists: files and sums side by side (files[i] has the checksum
# sums[i]) and dirs. With STRICT a line that is neither fails: the uninstall
# must not guess at what a damaged record meant; an install that finds one
# writes a fresh record from what it knows.
function(TickwellReadRecord record)
    cmake_parse_arguments(PARSE_ARGV 1 arg "STRICT" "" "")
    set(files)
    set(sums)
    set(dirs)
    if(EXISTS "${record}")
        file(STRINGS "${record}" lines)
        foreach(line IN LISTS lines)
            if(line MATCHES "^file ([0-9a-f]+) (.+)$")
                list(APPEND files "${CMAKE_MATCH_2}")
                list(APPEND sums "${CMAKE_MATCH_1}")
            elseif(line MATCHES "^dir (.+)$")
                list(APPEND dirs "${CMAKE_MATCH_1}")
            elseif(arg_STRICT AND NOT line STREQUAL "")
                message(FATAL_ERROR "${record}: not a line of an install record: ${line}")
            endif()
        endforeach()
    endif()
    set(files "${files}" PARENT_SCOPE)
    set(sums "${sums}" PARENT_SCOPE)
    set(dirs "${dirs}" PARENT_SCOPE)
endfunction()
