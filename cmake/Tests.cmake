# What the tests share: the python3 that drives the end-to-end and install tests, and the headless
# environment of every test that opens a window.

# The python3 that has python3-xlib: Debian's, not another one that happens to come first on the PATH.
function(python_has_xlib result candidate)
    execute_process(COMMAND ${candidate} -c "import Xlib" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    if(NOT status EQUAL 0)
        set(${result} FALSE PARENT_SCOPE)
    endif()
endfunction()
find_program(PYTHON3 python3 VALIDATOR python_has_xlib)
set(GAMES_PYTHON_XLIB TRUE)
if(NOT PYTHON3)
    # Only the tests that speak X need python3-xlib: the widget tests and the release hardening
    # run without it. Left out of the cache, so that the next configure finds it once installed.
    set(GAMES_PYTHON_XLIB FALSE)
    unset(PYTHON3 CACHE)
    find_program(PYTHON3 python3 NO_CACHE REQUIRED)
    message(WARNING "No python3 here has python3-xlib (apt-get install python3-xlib): the "
        "end-to-end and install tests fail after the test python3_xlib says so.")
    add_test(NAME python3_xlib COMMAND ${PYTHON3} -c
        "import sys; sys.exit('the end-to-end and install tests need python3-xlib: apt-get install python3-xlib, then configure again')")
    set_tests_properties(python3_xlib PROPERTIES LABELS "e2e;install" FIXTURES_SETUP python3_xlib)
endif()

# Called at the end of a folder whose tests speak X: without python3-xlib they do not run, and
# the test python3_xlib, which they need, fails with the reason.
function(games_tests_need_python_xlib)
    if(NOT GAMES_PYTHON_XLIB)
        get_property(tests DIRECTORY PROPERTY TESTS)
        set_tests_properties(${tests} PROPERTIES FIXTURES_REQUIRED python3_xlib)
    endif()
endfunction()

# Headless, with a runtime folder of the tests' own: private, as Qt wants it (it warns of any
# other); in English, the language the tests read unless they install another.
function(games_test_environment result runtime_dir)
    file(MAKE_DIRECTORY ${runtime_dir})
    file(CHMOD ${runtime_dir} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set(${result} "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${runtime_dir};LANGUAGE=en" PARENT_SCOPE)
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
