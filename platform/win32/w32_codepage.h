#pragma once
// Conversion between the game's Windows-1252 text and UTF-8, for the few
// places where text leaves the program's own byte world (the FLTK launcher).
// Every Windows-1252 byte round-trips: the five bytes the code page leaves
// undefined map to the C1 control characters of the same value, as Windows
// itself does.
#include <string>

// Windows-1252 bytes to UTF-8.
std::string Cp1252ToUtf8(const std::string& text);

// UTF-8 to Windows-1252 bytes. Characters the code page cannot hold, and
// malformed sequences, become '?' (Windows' default character). When lossless
// is given it is set to false if that happened, else true.
std::string Utf8ToCp1252(const std::string& text, bool* lossless = nullptr);

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF). Plain ASCII is valid UTF-8.
bool IsValidUtf8(const std::string& text);
