// Message catalogues of the exchange framework: the English sentence of each message key.
#pragma once

#include "QORListVal.h"
#include "QORSystemTypes.h"
#include "QORUnicodeString.h"

#include <vector>

/// A catalogue is a text file <name>.catalog holding one message per line:
///
///     # comment
///     QORPartImportedShell.Warning.ThinFace = Shell /p1: a face is thinner than the tolerance.
///
/// The key runs up to the first '=', the sentence is the rest of the line; both are trimmed of
/// blanks. "/p1", "/p2", ... in a sentence stand for the message's parameters in order. Blank
/// lines, lines starting with '#' and lines without '=' or with an empty key are skipped; when a
/// key appears twice the first line holds.
///
/// Where catalogue files are looked for, in this order, the first folder holding <name>.catalog
/// winning:
///  1. the folders given to SetSearchPath (a ':'-separated list), when set;
///  2. the folders of the environment variable QOR_EXCHANGE_CATALOG_PATH (':'-separated);
///  3. the folder "catalogs" next to the exchange library itself (the build copies the
///     framework's catalogues there).
/// A catalogue is read once and kept; Reload forgets what was read. A catalogue name that is
/// empty or holds '/' or ".." names no file.
class QORExchangeCatalog {
public:
  /// Replaces the folders looked in first (null or empty: none) and forgets what was read.
  static void SetSearchPath(const char* folders);
  /// Forgets every catalogue read so far; the next query reads the files again.
  static void Reload();
  /// Folder "catalogs" next to the exchange library (empty when it cannot be found).
  static QORUnicodeString GetLibraryCatalogFolder();

  /// True when catalog can be found and read.
  static bool Exists(const char* catalog);
  /// True when catalog has a sentence for key.
  static bool HasKey(const char* catalog, const char* key);
  /// The keys of catalog in file order (empty when the catalogue cannot be read).
  static QORListValQORUnicodeString ListKeys(const char* catalog);
  /// The sentence of key, parameters put in for /p1, /p2, ...; a "/pN" without an N-th parameter
  /// stays as it is. A key the catalogue does not hold (or an unreadable catalogue) gives the key
  /// itself; a null key gives the empty text.
  static QORUnicodeString Render(const char* catalog, const char* key,
                                 const std::vector<QORUnicodeString>& parameters);
  static QORUnicodeString Render(const char* catalog, const char* key,
                                 const QORListValQORUnicodeString& parameters);
};
