# The documents an install and the .deb carry besides the program:
#   TICKWELL_MAN_PAGE    the man page, compressed with gzip -9n as Debian
#                        wants it (man reads it the same)
#   TICKWELL_COPYRIGHT   LICENSE in Debian's machine-readable copyright form
#   TICKWELL_CHANGELOG   packaging/changelog (Debian's changelog form),
#                        compressed
find_program(GZIP gzip REQUIRED)

set(TICKWELL_MAN_PAGE ${CMAKE_BINARY_DIR}/doc/tickwell.1.gz)
set(TICKWELL_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
set(TICKWELL_COPYRIGHT ${CMAKE_BINARY_DIR}/doc/copyright)

# -n leaves the name and time out of the header, so the same text always
# compresses to the same bytes.
foreach(pair "docs/tickwell.1|${TICKWELL_MAN_PAGE}" "packaging/changelog|${TICKWELL_CHANGELOG}")
    string(REPLACE "|" ";" pair "${pair}")
    list(GET pair 0 source)
    list(GET pair 1 output)
    add_custom_command(OUTPUT ${output}
        COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${GZIP} ${CMAKE_SOURCE_DIR}/${source} ${output}
        DEPENDS ${CMAKE_SOURCE_DIR}/${source}
        VERBATIM)
endforeach()
add_custom_target(tickwell-docs ALL DEPENDS ${TICKWELL_MAN_PAGE} ${TICKWELL_CHANGELOG})

# LICENSE is the MIT licence: a title, the copyright line, then the text,
# which Debian calls "Expat". The copyright file is made from it at configure
# time, so the two never differ.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
    message(FATAL_ERROR "LICENSE is not an MIT licence with one copyright line; "
        "cmake/packagedocs.cmake makes the package's copyright file from it")
endif()
set(licence_holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" licence_text)
# Each line indented by one space, an empty line as " ."
string(REPLACE "\n" ";" licence_lines "${licence_text}")
set(licence_body "")
foreach(line IN LISTS licence_lines)
    if(line STREQUAL "")
        string(APPEND licence_body " .\n")
    else()
        string(APPEND licence_body " ${line}\n")
    endif()
endforeach()
file(CONFIGURE OUTPUT ${TICKWELL_COPYRIGHT} CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Tickwell
Upstream-Contact: Tickwell developers <tickwell@example.org>

Files: *
Copyright: @licence_holder@
License: Expat

License: Expat
@licence_body@" @ONLY)
