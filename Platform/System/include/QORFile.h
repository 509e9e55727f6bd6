// Plain text files of the system library (diagnostic dumps).
#pragma once

#include <cstdio>

/// Opens name with a C stdio mode; null on failure or null arguments. Close the file with
/// QORFClose. Modes "w" and "wb" write whole or not at all: the text goes to a temporary file in
/// the target's folder, and the target is left as it was until a clean QORFClose replaces it.
/// Other modes ("r", "a", ...) open the file itself.
std::FILE* QORFOpen(const char* name, const char* mode);
/// Writes text (no newline added); returns a non-negative value on success, -1 on failure or null.
/// A failed write to a "w" or "wb" file makes its QORFClose fail.
int QORFPuts(const char* text, std::FILE* file);
/// Closes a file from QORFOpen; 0 on success, -1 on failure or null. For "w" and "wb": when every
/// write succeeded the file is flushed, synced and renamed over the target (0); otherwise, or when
/// any of those steps fails, the temporary file is removed, the target is untouched and the
/// answer is -1.
int QORFClose(std::FILE* file);
