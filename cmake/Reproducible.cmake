# rcc embeds each resource's time: SOURCE_DATE_EPOCH where the build's environment sets it, else the
# file's own, which differs between two clones. Where none is set, the last commit's time stands in,
# or, in sources that are no clone, the changelog's, as dpkg-buildpackage takes it.
set(games_source_date "$ENV{SOURCE_DATE_EPOCH}")
if(games_source_date STREQUAL "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE games_source_date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
endif()
if(games_source_date STREQUAL "")
    file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog trailer REGEX "^ -- .*>  " LIMIT_COUNT 1)
    string(REGEX REPLACE ".*>  " "" changelog_date "${trailer}")
    execute_process(COMMAND date -d "${changelog_date}" +%s
        OUTPUT_VARIABLE games_source_date OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(NOT games_source_date MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No time for the build's files: SOURCE_DATE_EPOCH is '${games_source_date}'")
endif()

# Resources are compiled at build time, so the time reaches rcc through the custom commands of each
# folder that embeds them.
function(embed_source_date)
    set_property(DIRECTORY PROPERTY RULE_LAUNCH_CUSTOM
        "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${games_source_date}")
endfunction()
