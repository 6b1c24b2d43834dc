// The defaults of the sanitizers in the tests' build; ASAN_OPTIONS and UBSAN_OPTIONS given at run time
// override them one by one.

extern "C" {

// Leaks too: on the offscreen platform the suites end with nothing of Qt's unreachable, so a leak
// reported is one to mend (detect_leaks=0 in ASAN_OPTIONS leaves them out of a run).
const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1";
}

// An undefined behaviour stops the test with its stack, as a memory fault does.
const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
}
