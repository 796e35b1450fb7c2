// Writing a whole file so that the old one is replaced only by a complete
// new one: the grids' text exports use it.
#pragma once

#include <string>

// Writes the bytes to a new temporary file in the target's folder (created
// exclusively, never through a link), makes them durable and renames the
// file over the target. EFCreateError when the file cannot be made or
// renamed, EFileStreamError when writing fails; either names the cause, and
// leaves the old file as it was and no temporary file.
void write_replacing_file(const std::wstring& file_name, const std::string& bytes);
