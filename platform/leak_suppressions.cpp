// Built into every program and test of the sanitizer tree, so that a run needs no environment.

extern "C" {

// Leaks inside Qt, never in our code. Qt 6.8's X platform keeps its desktop services object to
// the end, with no pointer LeakSanitizer sees.
const char* __lsan_default_suppressions()
{
    return "leak:QGenericUnixServices\n";
}

// A program's ordinary end prints nothing, not even which of these were met.
const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
}
