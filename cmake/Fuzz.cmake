# libFuzzer targets (GAMES_FUZZ): each lands in <build>/fuzz, with a corpus and seeds folder there.
set(GAMES_FUZZ_DIR ${CMAKE_BINARY_DIR}/fuzz)
# Builds them all: cmake --build <build> --target fuzz_targets.
add_custom_target(fuzz_targets)

# A target, and its test (label fuzz) that runs it for 60 s from its seeds: new inputs go to a
# corpus in the build tree, next to the seeds read.
function(add_fuzz_target name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "OPTIONS")
    qt_add_executable(${name} ${arg_UNPARSED_ARGUMENTS}
        ${PROJECT_SOURCE_DIR}/fuzz/sanitizer_options.cpp)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${GAMES_FUZZ_DIR})
    add_dependencies(fuzz_targets ${name})
    file(MAKE_DIRECTORY ${GAMES_FUZZ_DIR}/corpus/${name} ${GAMES_FUZZ_DIR}/seeds/${name})
    games_test_environment(environment ${GAMES_FUZZ_DIR}/runtime)
    add_test(NAME ${name}
        COMMAND ${name} -max_total_time=60 -print_final_stats=1 ${arg_OPTIONS}
                -artifact_prefix=${GAMES_FUZZ_DIR}/${name}-
                ${GAMES_FUZZ_DIR}/corpus/${name} ${GAMES_FUZZ_DIR}/seeds/${name})
    set_tests_properties(${name} PROPERTIES
        LABELS fuzz
        TIMEOUT 240
        ENVIRONMENT "${environment};UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
