# rcc embeds each resource's time: SOURCE_DATE_EPOCH where the build's environment sets it, as a
# distribution's build does, else the file's own, which differs between two clones. Where none is
# set, the last commit's time stands in: in a clone from git, in a release tarball from the commit
# time that `git archive` writes into cmake/source_date, and in a copy that is neither, a fixed one.
set(games_source_date "$ENV{SOURCE_DATE_EPOCH}")
if(games_source_date STREQUAL "" AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    find_package(Git QUIET)
    if(GIT_FOUND)
        # The clone may be another user's, as when its owner builds it with sudo: git would refuse it.
        execute_process(COMMAND ${GIT_EXECUTABLE} -c safe.directory=${PROJECT_SOURCE_DIR}
                                -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE games_source_date OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
endif()
if(games_source_date STREQUAL "")
    file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/source_date games_source_date LIMIT_COUNT 1)
    if(NOT games_source_date MATCHES "^[0-9]+$")
        set(games_source_date 1797379200)
    endif()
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
