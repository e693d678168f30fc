// The leak checker's settings for a sanitized program that opens the engine modules. Scanning
// thread-local storage stops the process on the dynamic thread-local blocks of libraries opened at
// run time, so it is left out; what is then held only there (the loader's tables and last error
// text, GLib's and OpenSSL's per-thread state) would seem leaked, and is suppressed, even in a run
// without the suppressions the environment names (which still apply).
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:add_to_global_resize\n"
           "leak:dl_open_worker_begin\n"
           "leak:_dl_resize_dtv\n"
           "leak:_dlerror_run\n"
           "leak:__vasprintf_internal\n"
           "leak:CRYPTO_zalloc\n"
           "leak:libglib\n"
           "leak:libgobject\n";
}
