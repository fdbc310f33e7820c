# The words of ours that a player meets, in each language that translations/ holds a file for
# (games_<language>.ts): lupdate keeps those files from the sources (the target
# update_translations), lrelease makes them .qm files, embedded in the layer under ":/i18n", so
# that an installed program and a build folder find them alike and no program opens a file.
# A language is added as files, not code: docs/developing.md says how.
find_package(Qt6 6.4 REQUIRED COMPONENTS LinguistTools)
file(GLOB games_ts_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/translations/games_*.ts)
# The languages translated, "sk" for games_sk.ts.
set(GAMES_LANGUAGES)
foreach(ts ${games_ts_files})
    get_filename_component(name ${ts} NAME_WE)
    string(REGEX REPLACE "^games_" "" language ${name})
    list(APPEND GAMES_LANGUAGES ${language})
endforeach()

# What lupdate reads: every source of the layer and the games but their tests, and the words the
# form descriptions give assistive tools, written out as C++ that lupdate reads, one context a
# program ("Vornel" for vornel/main_form.form, as formContext names it).
function(games_translated_sources result)
    set(sources)
    foreach(folder platform platform/controls platform/form platform/startup vornel ladrim brenvik)
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
            ${PROJECT_SOURCE_DIR}/${folder}/*.h)
        list(APPEND sources ${found})
    endforeach()
    set(words "// Made by cmake/Translations.cmake from the form descriptions, for lupdate alone.\n")
    foreach(program vornel ladrim brenvik)
        set(form ${PROJECT_SOURCE_DIR}/${program}/main_form.form)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${form})
        string(SUBSTRING ${program} 0 1 first)
        string(TOUPPER ${first} first)
        string(SUBSTRING ${program} 1 -1 rest)
        file(STRINGS ${form} lines REGEX "^ *Accessible(Name|Description) \"")
        foreach(line ${lines})
            string(REGEX REPLACE "^ *(Accessible[A-Za-z]*) (\".*\")$" "\\2" text "${line}")
            string(REGEX REPLACE "^ *Accessible([A-Za-z]*) .*$" "\\1" what "${line}")
            string(REPLACE "\\" "\\\\" text "${text}")
            string(TOLOWER "${what}" what)
            string(APPEND words "//: the window's or a control's ${what}, which assistive tools are given\n"
                "QT_TRANSLATE_NOOP(\"${first}${rest}\", ${text});\n")
        endforeach()
    endforeach()
    set(generated ${CMAKE_BINARY_DIR}/translations/form_words.cpp)
    file(CONFIGURE OUTPUT ${generated} CONTENT "${words}")
    list(APPEND sources ${generated})
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(add_translations target)
    games_translated_sources(sources)
    list(JOIN sources "\n" list)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/translations/sources.lst CONTENT "${list}\n")
    # Locations would name the build folder of whoever ran lupdate last.
    qt_add_translations(${target} TS_FILES ${games_ts_files} SOURCES ${sources} RESOURCE_PREFIX /i18n
        LUPDATE_OPTIONS -locations none -no-obsolete)
    embed_source_date()
    if(TARGET update_desktop_translations AND TARGET update_translations)
        add_dependencies(update_translations update_desktop_translations)
    endif()
endfunction()

# The launchers' and the metainfo's words, through gettext: translations/desktop/ holds a .po file
# a language and LINGUAS, the languages; translations/its/ says what of a metainfo file is
# translated. msgfmt writes each language's words into the files (Comment[sk], <summary
# xml:lang="sk">); the target update_translations brings each .po file up to the sources (msgmerge).
find_program(MSGFMT msgfmt REQUIRED)
set(games_desktop_po ${PROJECT_SOURCE_DIR}/translations/desktop)
file(STRINGS ${games_desktop_po}/LINGUAS games_desktop_languages REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${games_desktop_po}/LINGUAS)
set(games_desktop_po_files)
foreach(language ${games_desktop_languages})
    list(APPEND games_desktop_po_files ${games_desktop_po}/${language}.po)
endforeach()

# What the metainfo says the program speaks: English, and each language its words are translated
# into.
set(METAINFO_LANGUAGES "<lang>en</lang>")
foreach(language ${GAMES_LANGUAGES})
    string(APPEND METAINFO_LANGUAGES "\n    <lang>${language}</lang>")
endforeach()

# translate_desktop_file(KIND TEMPLATE OUTPUT): KIND is desktop or xml (a metainfo file, named
# *.metainfo.xml).
function(translate_desktop_file kind template output)
    set(rules)
    if(kind STREQUAL "xml")
        set(rules -L GamesMetaInfo)
    endif()
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E env GETTEXTDATADIRS=${PROJECT_SOURCE_DIR}/translations
            ${MSGFMT} --${kind} ${rules} --template=${template} -d ${games_desktop_po} -o ${output}
        DEPENDS ${template} ${games_desktop_po_files} ${games_desktop_po}/LINGUAS
            ${PROJECT_SOURCE_DIR}/translations/its/metainfo.its VERBATIM)
endfunction()

find_program(MSGMERGE msgmerge)
if(MSGMERGE)
    set(pot ${CMAKE_BINARY_DIR}/translations/desktop.pot)
    set(merges)
    foreach(po ${games_desktop_po_files})
        list(APPEND merges COMMAND ${MSGMERGE} -q --update --backup=none --no-fuzzy-matching
            --no-wrap ${po} ${pot})
    endforeach()
    add_custom_target(update_desktop_translations
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/desktop_pot.sh ${pot} ${merges} VERBATIM)
endif()
