// Plain text files of the system library (diagnostic dumps).
#pragma once

#include <cstdio>

/// Opens name with a C stdio mode ("w", "r", "a", "wb", ...); null on failure or null arguments.
/// Close the file with QORFClose.
std::FILE* QORFOpen(const char* name, const char* mode);
/// Writes text (no newline added); returns a non-negative value on success, -1 on failure or null.
int QORFPuts(const char* text, std::FILE* file);
/// Closes a file from QORFOpen; 0 on success, -1 on failure or null.
int QORFClose(std::FILE* file);
