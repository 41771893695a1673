# Installs the build into a fresh prefix and checks what a desktop and systemd will read from it:
# the exact file list, that the programs run from there, the menu entries, the file types and
# the service unit. The desktop's own tools check their files where they are installed.
#
# cmake -DBUILD_DIR=... -DPREFIX=... -DPROGRAMS=a;b -DDESKTOP=ON|OFF
#       -DPNG_ICONS=ON|OFF
#       -DICON_SIZES=16;32 -DHELP_PAGES=index.html;... -P check_install.cmake

cmake_minimum_required(VERSION 3.25)

set(failures)
macro(fail message)
    list(APPEND failures "${message}")
endmacro()

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(expected)
foreach(program IN LISTS PROGRAMS)
    list(APPEND expected bin/${program})
endforeach()
list(APPEND expected
    share/doc/orvane/README.md
    share/doc/orvane/LICENSE
    lib/systemd/system/brellis.service)
if(DESKTOP)
    list(APPEND expected
        share/applications/orvane.desktop
        share/applications/brellis.desktop
        share/mime/packages/orvane.xml
        share/icons/hicolor/scalable/apps/orvane.svg
        share/icons/hicolor/scalable/apps/brellis.svg
        share/icons/hicolor/scalable/mimetypes/application-x-orvane-test.svg)
endif()
foreach(page IN LISTS HELP_PAGES)
    list(APPEND expected share/orvane/help/${page})
endforeach()
if(DESKTOP AND PNG_ICONS)
    foreach(size IN LISTS ICON_SIZES)
        list(APPEND expected
            share/icons/hicolor/${size}x${size}/apps/orvane.png
            share/icons/hicolor/${size}x${size}/apps/brellis.png
            share/icons/hicolor/${size}x${size}/mimetypes/application-x-orvane-test.png)
    endforeach()
endif()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${expected})
if(missing)
    fail("not installed: ${missing}")
endif()
if(unexpected)
    fail("installed but not expected: ${unexpected}")
endif()

# The command-line programs run from the prefix, away from the build tree.
foreach(program orvane-cli brellis-cli)
    if(program IN_LIST PROGRAMS)
        execute_process(COMMAND ${PREFIX}/bin/${program} --help RESULT_VARIABLE result
                        OUTPUT_QUIET ERROR_QUIET)
        if(NOT result EQUAL 0)
            fail("${program} --help from the prefix exits with ${result}")
        endif()
    endif()
endforeach()

# The unit starts the installed server on the served folder.
file(READ ${PREFIX}/lib/systemd/system/brellis.service unit)
if(NOT unit MATCHES "\nExecStart=${PREFIX}/bin/brellis-cli serve --dir /var/lib/brellis\n")
    fail("brellis.service does not start ${PREFIX}/bin/brellis-cli serve --dir /var/lib/brellis")
endif()
if(unit MATCHES "@[A-Z_]+@")
    fail("brellis.service keeps a placeholder: ${CMAKE_MATCH_0}")
endif()

# A build without the windows installs no desktop files; otherwise the desktop's tools judge them
# where they are installed. Without one of them the files it judges are not known to be right, so
# the test ends as skipped (see the CMakeLists), never as passed.
set(unvalidated)
macro(need_validator variable program package what)
    find_program(${variable} ${program})
    if(NOT ${variable})
        list(APPEND unvalidated "${program} (Debian package ${package}) is not installed: ${what} not checked")
    endif()
endmacro()
if(DESKTOP)
    need_validator(DESKTOP_FILE_VALIDATE desktop-file-validate desktop-file-utils "the menu entries are")
    need_validator(XMLLINT xmllint libxml2-utils "the file types' XML is")
    need_validator(UPDATE_MIME_DATABASE update-mime-database shared-mime-info "the file types are")
endif()

if(DESKTOP_FILE_VALIDATE)
    foreach(entry orvane brellis)
        execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${entry}.desktop
                        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0 OR NOT output STREQUAL "")
            fail("desktop-file-validate ${entry}.desktop:\n${output}")
        endif()
    endforeach()
endif()

if(XMLLINT)
    execute_process(COMMAND ${XMLLINT} --noout ${PREFIX}/share/mime/packages/orvane.xml
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        fail("xmllint orvane.xml:\n${output}")
    endif()
endif()

# Compiling the MIME database of the prefix shows what a desktop makes of the package: the
# types it defines, the globs and the magic, and whether the workbench's entry names those types.
if(UPDATE_MIME_DATABASE)
    execute_process(COMMAND ${UPDATE_MIME_DATABASE} ${PREFIX}/share/mime
                    RESULT_VARIABLE result OUTPUT_VARIABLE ignored ERROR_VARIABLE output)
    # It warns on stderr about folders missing from XDG_DATA_DIRS; anything else is a fault.
    string(REGEX REPLACE "Note that .*" "" output "${output}")
    if(NOT result EQUAL 0 OR output MATCHES "[^ \n]")
        fail("update-mime-database:\n${output}")
    endif()
    file(READ ${PREFIX}/share/mime/globs2 globs)
    foreach(glob "application/x-orvane-test:\\*\\.ovnt\n" "application/x-orvane-solution:\\*\\.Ovns:cs")
        if(NOT globs MATCHES "${glob}")
            fail("globs2 lacks ${glob}:\n${globs}")
        endif()
    endforeach()
    file(READ ${PREFIX}/share/mime/magic magic HEX)
    # The class record of the test object at offset 1: FF FF, schema 1, length 7, "CPNTest".
    if(NOT magic MATCHES "3e313d000dffff0100070043504e54657374")
        fail("the magic of the test document is not compiled")
    endif()
    file(STRINGS ${PREFIX}/share/mime/types types)
    file(READ ${PREFIX}/share/applications/orvane.desktop entry)
    string(REGEX MATCH "\nMimeType=([^\n]*)" ignored "${entry}")
    set(entryTypes "${CMAKE_MATCH_1}")
    foreach(type IN LISTS entryTypes)
        if(NOT type STREQUAL "" AND NOT type IN_LIST types)
            fail("orvane.desktop opens ${type}, which the package does not define")
        endif()
    endforeach()
endif()

if(failures)
    list(JOIN failures "\n" report)
    message(FATAL_ERROR "${report}")
endif()
file(REMOVE_RECURSE ${PREFIX})
if(unvalidated)
    list(JOIN unvalidated "\n  " report)
    message("install_tree skipped, a validator is missing:\n  ${report}\n"
            "Install the packages named (scripts/setup.sh does) and run the test again.")
endif()
