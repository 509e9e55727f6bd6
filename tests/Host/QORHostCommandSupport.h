// Running the paxdrel command from a test, as a person runs it from a shell.
#pragma once

#include <cstdio>
#include <string>
#include <sys/wait.h>

/// Runs command with a shell; its standard output and error together, and its exit status
/// (-1 when it did not exit normally).
inline std::string RunCommand(const std::string& command, int& status) {
  std::string output;
  FILE* pipe = popen(("{ " + command + "; } 2>&1").c_str(), "r");
  if (!pipe) {
    status = -1;
    return output;
  }
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe))
    output += buffer;
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

/// text quoted for the shell.
inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
