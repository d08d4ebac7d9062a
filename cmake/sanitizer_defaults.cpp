// Sanitizer defaults compiled into every test program.
extern "C" {
// Leaks inside system libraries that SDL loads (not ours; the OS frees them at exit).
const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#ifdef HE_NO_LEAK_CHECK
// GL drivers leave allocations behind at exit that the leak checker cannot attribute.
const char* __asan_default_options() { return "detect_leaks=0"; }
#endif
}
