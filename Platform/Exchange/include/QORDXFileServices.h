// File services of the exchange framework.
#pragma once

/// Checks on files an export is about to write.
class QORDXFileServices {
public:
  /// 0 when fileName can be written: an existing file the process may write, or a missing file
  /// whose folder exists and lets the process create it. Otherwise the errno value of the check
  /// that failed: EINVAL for a null or empty name, EISDIR for a folder, ENOENT for a missing
  /// folder, ENOTDIR when a component of the path is not a folder, EACCES or EPERM without the
  /// right, EROFS on a read-only file system, ENAMETOOLONG, ELOOP. Nothing is created, opened
  /// for writing or changed: the checks are made on the file's status and access rights (for the
  /// effective user) only.
  static int IsAWritableFile(const char* fileName);
};
