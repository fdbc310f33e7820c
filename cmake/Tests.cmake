# What the tests share: the python3 that drives the end-to-end and install tests, and the headless
# environment of every test that opens a window.

# The python3 that has python3-xlib: Debian's, not another one that happens to come first on the PATH.
function(python_has_xlib result candidate)
    execute_process(COMMAND ${candidate} -c "import Xlib" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()
find_program(PYTHON3 python3 VALIDATOR python_has_xlib REQUIRED)

# Headless, with a runtime folder of the tests' own: private, as Qt wants it (it warns of any
# other).
function(games_test_environment result runtime_dir)
    file(MAKE_DIRECTORY ${runtime_dir})
    file(CHMOD ${runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(${result} "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${runtime_dir}" PARENT_SCOPE)
endfunction()
games_test_environment(GAMES_TEST_ENVIRONMENT ${CMAKE_BINARY_DIR}/runtime)

# A widget test: headless, on the test kit (platform/tests).
function(add_widget_test name)
    qt_add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE platform_testkit)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS widget ENVIRONMENT "${GAMES_TEST_ENVIRONMENT}")
endfunction()
