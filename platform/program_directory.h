#pragma once

#include <string>

namespace quelt {

// The folder that holds the running executable, with native separators and
// no trailing separator. Every file name the program uses is relative to it.
std::string ProgramDirectory();

// The platform's path separator: '\' on Windows, '/' elsewhere.
char NativeSeparator();

}  // namespace quelt
