// Font character sets in a written workbook. The workbook library keeps a
// font's character set but does not write it: a font that has one is named
// with a marker, and the written styles part turns the marker into the
// font's charset element.
#pragma once

#include <cstdint>
#include <string>

namespace xlsw {

// The font name that carries a character set through the workbook library.
std::string NameWithCharset(const std::string& name, std::uint8_t charset);

// Rewrites the styles part of the workbook file at the path so that every
// marked font name becomes the name and its charset element.
// EFileStreamError when the file cannot be read or written back.
void WriteFontCharsets(const std::string& path);

}  // namespace xlsw
