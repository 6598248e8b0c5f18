#pragma once
// File names of the game are written as on Windows ("data\\texture\\a.png",
// any letter case). W32_NativePath turns '\\' into '/' and, when that file
// does not exist, looks each component up without regard to case.
#include <string>

// The path to open: the case-insensitive match when one exists, otherwise
// the name with '/' separators (so that creating a new file works).
std::string W32_NativePath(const char* name);
