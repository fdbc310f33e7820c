# What a desktop needs of each program: a launcher, an icon, metainfo and a manual page, installed
# under the program's application id, the one that the program gives itself (platform/desktop.cpp).

set(GAMES_APP_ID_PREFIX "org.vornelladrimbrenvik" CACHE STRING
    "Reverse-DNS prefix of the programs' application ids")
# AppStream wants a homepage and screenshots as web addresses. The project publishes neither yet, so
# the defaults are on a reserved example domain; a packager who publishes the project and the images
# in screenshots/ points these there.
set(GAMES_HOMEPAGE_URL "https://example.org/vornel-ladrim-brenvik" CACHE STRING
    "Web page of the project")
set(GAMES_SCREENSHOT_URL "${GAMES_HOMEPAGE_URL}/screenshots" CACHE STRING
    "Web folder that holds the published screenshots")
# AppStream 1.0 names the developer in <developer>, which earlier versions do not know, and calls
# their <developer_name> deprecated: the metainfo speaks the version installed here, which is the one
# its release's software centre reads (the newer form where none is installed).
set(games_developer "The Vornel, Ladrim and Brenvik authors")
set(METAINFO_DEVELOPER "<developer id=\"${GAMES_APP_ID_PREFIX}\">\n    <name>${games_developer}</name>\n  </developer>")
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
    execute_process(COMMAND ${APPSTREAMCLI} --version OUTPUT_VARIABLE appstream_version ERROR_QUIET)
    if(appstream_version MATCHES "([0-9]+\\.[0-9.]+)" AND CMAKE_MATCH_1 VERSION_LESS 1.0)
        set(METAINFO_DEVELOPER "<developer_name>${games_developer}</developer_name>")
    endif()
endif()
# The folders that the install rules make take these modes, whatever the installer's umask.
if(NOT DEFINED CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS)
    set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
# Debian keeps games in /usr/games, and so does this project everywhere.
set(GAMES_INSTALL_BINDIR "games" CACHE STRING "Where the programs install, under the prefix")

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Expects <program>.svg, .desktop.in, .metainfo.xml.in and .6.in in the program's desktop/ folder.
function(add_desktop_files program)
    set(APP_ID ${GAMES_APP_ID_PREFIX}.${program})
    set(src ${CMAKE_CURRENT_SOURCE_DIR}/desktop)
    set(out ${CMAKE_CURRENT_BINARY_DIR}/desktop)
    set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

    install(TARGETS ${program} DESTINATION ${GAMES_INSTALL_BINDIR})
    install(FILES ${src}/${program}.svg DESTINATION ${icons}/scalable/apps RENAME ${APP_ID}.svg)

    # The PNGs are rendered from the SVG and embedded as the window icon, so that the program
    # needs no SVG support at run time.
    set(pngs)
    foreach(size 48 256)
        set(png ${out}/${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${src}/${program}.svg
            DEPENDS ${src}/${program}.svg VERBATIM)
        set_source_files_properties(${png} PROPERTIES QT_RESOURCE_ALIAS ${size}.png)
        list(APPEND pngs ${png})
        install(FILES ${png} DESTINATION ${icons}/${size}x${size}/apps RENAME ${APP_ID}.png)
    endforeach()
    qt_add_resources(${program} ${program}_icon PREFIX /icon FILES ${pngs})
    embed_source_date()

    # Each in the languages of translations/desktop/ (cmake/Translations.cmake).
    configure_file(${src}/${program}.metainfo.xml.in ${out}/english/${APP_ID}.metainfo.xml @ONLY)
    translate_desktop_file(xml ${out}/english/${APP_ID}.metainfo.xml ${out}/${APP_ID}.metainfo.xml)
    translate_desktop_file(desktop ${src}/${program}.desktop.in ${out}/${program}.desktop.in)
    add_custom_target(${program}_desktop_words ALL
        DEPENDS ${out}/${APP_ID}.metainfo.xml ${out}/${program}.desktop.in)
    install(FILES ${out}/${APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    # The form that the probe above chose is checked by the same AppStream, so that a build never
    # installs metainfo that its own release's tools refuse.
    if(APPSTREAMCLI)
        add_custom_command(OUTPUT ${out}/${APP_ID}.metainfo.valid
            COMMAND ${APPSTREAMCLI} validate --no-net ${out}/${APP_ID}.metainfo.xml
            COMMAND ${CMAKE_COMMAND} -E touch ${out}/${APP_ID}.metainfo.valid
            DEPENDS ${out}/${APP_ID}.metainfo.xml VERBATIM)
        add_custom_target(${program}_metainfo ALL DEPENDS ${out}/${APP_ID}.metainfo.valid)
    endif()

    # Plain: a distribution compresses manual pages as its policy says.
    configure_file(${src}/${program}.6.in ${out}/${program}.6 @ONLY)
    install(FILES ${out}/${program}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

    # Exec names the installed program by its full path, which is known only at install time
    # (cmake --install --prefix), so the entry is written then, and installed as the other files are.
    install(CODE "
        set(EXEC \"\${CMAKE_INSTALL_PREFIX}/${GAMES_INSTALL_BINDIR}/${program}\")
        set(APP_ID ${APP_ID})
        configure_file(${out}/${program}.desktop.in ${out}/installed/${APP_ID}.desktop @ONLY)
        file(INSTALL ${out}/installed/${APP_ID}.desktop
            DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
    ")
endfunction()

