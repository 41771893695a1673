# The programs' place on a desktop: menu entries, the file types the workbench opens, and icons.

set(ORVANE_APPLICATIONS_DIR ${CMAKE_INSTALL_DATADIR}/applications)
set(ORVANE_ICONS_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

install(FILES orvane.desktop brellis.desktop DESTINATION ${ORVANE_APPLICATIONS_DIR})
install(FILES orvane-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME orvane.xml)

# Icons: the drawings are SVG; the PNG sizes are rendered from them at build time, for desktops
# and menus that do not scale SVG.
set(ORVANE_APP_ICONS orvane brellis)
set(ORVANE_MIME_ICONS application-x-orvane-test)
set(ORVANE_ICON_SIZES 16 24 32 48 64 128 256)

foreach(icon IN LISTS ORVANE_APP_ICONS)
    install(FILES icons/${icon}.svg DESTINATION ${ORVANE_ICONS_DIR}/scalable/apps)
endforeach()
foreach(icon IN LISTS ORVANE_MIME_ICONS)
    install(FILES icons/${icon}.svg DESTINATION ${ORVANE_ICONS_DIR}/scalable/mimetypes)
endforeach()

find_program(ORVANE_RSVG_CONVERT rsvg-convert)
if(ORVANE_RSVG_CONVERT)
    set(rendered)
    foreach(icon IN LISTS ORVANE_APP_ICONS ORVANE_MIME_ICONS)
        if(icon IN_LIST ORVANE_APP_ICONS)
            set(context apps)
        else()
            set(context mimetypes)
        endif()
        foreach(size IN LISTS ORVANE_ICON_SIZES)
            set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${icon}.png)
            add_custom_command(OUTPUT ${png}
                COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
                COMMAND ${ORVANE_RSVG_CONVERT} --width ${size} --height ${size} --output ${png}
                        ${CMAKE_CURRENT_SOURCE_DIR}/icons/${icon}.svg
                DEPENDS icons/${icon}.svg
                VERBATIM)
            list(APPEND rendered ${png})
            install(FILES ${png} DESTINATION ${ORVANE_ICONS_DIR}/${size}x${size}/${context})
        endforeach()
    endforeach()
    add_custom_target(orvane_icons ALL DEPENDS ${rendered})
    set(ORVANE_PNG_ICONS ON)
else()
    message(WARNING "rsvg-convert not found (Debian package librsvg2-bin): only the SVG icons are installed")
    set(ORVANE_PNG_ICONS OFF)
endif()
