// Start and end of the control library's shared state: the split command
// line and the file-handle table. Guarded by one counter, so each step runs
// once however often it is called; the plugin object (made at the library's
// attach, deleted at its detach) and the test fixtures call them.
#pragma once

#include <string>

// The first call splits the process command line into qd_argc and qd_argv.
void qd_library_init();
// The call that balances the first one frees the command line and closes
// the files still open.
void qd_library_fini();
// How many starts are not yet balanced.
int qd_library_init_count();
// The process command line as one text, arguments with blanks quoted.
std::wstring qd_process_command_line();
