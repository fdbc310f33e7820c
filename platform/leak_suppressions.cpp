// Built into every program and test of the sanitizer tree, so that a run needs no environment.

extern "C" {

// Leaks inside the libraries, never in our code. Qt 6.8's X platform keeps its desktop services
// object to the end, with no pointer LeakSanitizer sees; the bus library holds a message that a
// screen reader's call left in flight when the program ends.
const char* __lsan_default_suppressions()
{
    return "leak:QGenericUnixServices\n"
           "leak:libdbus-1.so\n";
}

// A program's ordinary end prints nothing, not even which of these were met.
const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
}
