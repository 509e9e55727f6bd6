// Plain text files of the system library.
#include "QORFile.h"

std::FILE* QORFOpen(const char* name, const char* mode) {
  if (!name || !mode)
    return nullptr;
  return std::fopen(name, mode);
}

int QORFPuts(const char* text, std::FILE* file) {
  if (!text || !file)
    return -1;
  return std::fputs(text, file) < 0 ? -1 : 0;
}

int QORFClose(std::FILE* file) {
  if (!file)
    return -1;
  return std::fclose(file) == 0 ? 0 : -1;
}
