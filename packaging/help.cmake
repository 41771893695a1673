# The workbench's help pages: installed with the other shared data, and copied into the build at
# the same place relative to the programs, so a program run from the build finds them as an
# installed one does (share/orvane/help beside bin/).

set(ORVANE_HELP_DIR ${CMAKE_INSTALL_DATADIR}/orvane/help)
set(ORVANE_HELP_PAGES index.html kreslenie.html simulacia.html testy.html skusky.html vymena.html)

foreach(page IN LISTS ORVANE_HELP_PAGES)
    configure_file(${PROJECT_SOURCE_DIR}/docs/help/${page} ${CMAKE_BINARY_DIR}/share/orvane/help/${page} COPYONLY)
    install(FILES ${PROJECT_SOURCE_DIR}/docs/help/${page} DESTINATION ${ORVANE_HELP_DIR})
endforeach()
