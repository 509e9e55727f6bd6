// A file written whole or not at all: a temporary file beside the target, renamed over it.
#pragma once

#include <cstdio>
#include <string>

/// Writes a target file through a temporary file in the target's folder. Nothing is visible under
/// the target's name until Commit renames the finished file over it, so a failed or abandoned
/// write never leaves a partial file and never spoils the file already there. The temporary file
/// is removed on every road but a successful rename (by Commit, or by the destructor).
///
/// The temporary file has a short name of its own (prefix, process, counter), so any legal target
/// name works; a prefix starting with a dot keeps it out of plain listings while it exists. The
/// target's folder is the part of its path before the last '/' ("." without one).
class QORTemporaryFile {
public:
  /// Creates the temporary file for target. On failure Descriptor() is -1 and Error() the errno.
  /// An existing regular target lends its permission bits to the new file at Commit.
  QORTemporaryFile(const std::string& target, const char* prefix);
  /// Closes what is still open and removes the temporary file unless Commit renamed it.
  ~QORTemporaryFile();
  QORTemporaryFile(const QORTemporaryFile&) = delete;
  QORTemporaryFile& operator=(const QORTemporaryFile&) = delete;

  /// The temporary file's descriptor, -1 when it could not be made or was handed to a stream.
  int Descriptor() const { return _fd; }
  /// The errno of the first failure, 0 while none.
  int Error() const { return _error; }
  /// The target's path and its folder.
  const std::string& Target() const { return _target; }
  const std::string& Folder() const { return _folder; }

  /// A stdio stream on the temporary file (fdopen with mode); the stream then owns the
  /// descriptor, and Commit(stream) flushes and closes it. Null (Error() set) on failure or when
  /// there is no descriptor.
  std::FILE* OpenStream(const char* mode);

  /// Writes size bytes to the descriptor, retrying interrupted and short writes. False (Error()
  /// set) on failure.
  bool WriteAll(const char* data, std::size_t size);

  /// Finishes the file: flushes and closes stream when given (the stream from OpenStream),
  /// gives it the replaced file's permission bits, syncs it to disk, closes it, renames it over
  /// the target, then syncs the folder. Answers 0, or the errno of the first failure (also a
  /// failure recorded earlier: a write that failed makes Commit fail without renaming). When the
  /// rename has not happened the temporary file is removed; Renamed() tells whether the target
  /// was replaced (a failure after it is the folder's sync).
  int Commit(std::FILE* stream = nullptr);
  /// Closes stream (from OpenStream) without committing; the temporary file is removed.
  void Abandon(std::FILE* stream = nullptr);
  /// True once the rename over the target succeeded.
  bool Renamed() const { return _renamed; }

private:
  void Fail(int error);
  void Remove();

  std::string _target;
  std::string _folder;
  std::string _temporary;
  int _fd = -1;
  int _error = 0;
  bool _replacing = false;
  unsigned _mode = 0;
  bool _renamed = false;
  bool _removed = false;
};
