// What the sanitizers are told in every fuzz target, so that a run needs no environment.

extern "C" {

// Halt is caught by a throw through Qt's frames, which skips their destructors: what they held
// would show as leaks in random play, so leaks are looked for there by the loader target and the
// sanitizer tree instead. The loader's are looked for after each input, where the fuzzer finds
// what one input leaks; at the exit the toolkit's own data for the thread (Qt 6.11's FreeType
// faces) is still held by the application, which a fuzz target never destroys.
const char* __asan_default_options()
{
#ifdef FUZZ_PLAY
    return "detect_leaks=0";
#else
    return "leak_check_at_exit=0";
#endif
}

// Leaks inside third-party libraries, never in our code. fontconfig: the patterns of fallback
// faces that Qt's font database asks for and keeps to the end, with no pointer LeakSanitizer sees.
const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
}
