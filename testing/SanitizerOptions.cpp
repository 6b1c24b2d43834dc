// The defaults of the sanitizers in the tests' build; ASAN_OPTIONS and UBSAN_OPTIONS given at run time
// override them one by one.

extern "C" {

// Leaks are not looked for: a test process ends with the program's singletons, Qt's and fontconfig's
// caches still held, and every test would fail on them.
const char* __asan_default_options()
{
    return "halt_on_error=1:abort_on_error=0:detect_leaks=0:check_initialization_order=1:"
           "strict_init_order=1:detect_stack_use_after_return=0";
}

// An undefined behaviour stops the test with its stack, as a memory fault does.
const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
}
