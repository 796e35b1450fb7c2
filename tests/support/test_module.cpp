// A shared library with nothing in it, copied under various names by tests
// that need a loaded module with a given file name.
extern "C" int lumora_test_module_marker()
{
    return 1;
}
