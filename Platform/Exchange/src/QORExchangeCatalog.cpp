// Message catalogues of the exchange framework: reading, lookup and rendering.
#include "QORExchangeCatalog.h"

#include "QOREnvironment.h"

#include <dlfcn.h>

#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// Turns a catalogue name and a message key into a sentence with its parameters filled in. Find
// checks the name and answers from the store; on a miss, ReadCatalog tries the folders of
// SetSearchPath, then those of the environment variable, then the one beside the library. A stored
// catalogue is no longer changed and is shared by pointer, so a lookup can finish without the lock
// even if Reload empties the store meanwhile. When no sentence is found, Render gives the key
// itself, so a message is not lost.
constexpr const char* kPathVariable = "QOR_EXCHANGE_CATALOG_PATH";
constexpr const char* kCatalogSuffix = ".catalog";
constexpr const char* kLibraryCatalogFolder = "catalogs";

struct Catalog {
  // Stays false when no folder had the file, which tells an absent catalogue from an empty one.
  bool readable = false;
  std::vector<std::string> keys; // file order, each once
  std::unordered_map<std::string, std::string> sentences;
};

struct CatalogStore {
  // Guards the path and the catalogues together, so a catalogue read with an old path cannot enter
  // the store after SetSearchPath has cleared it.
  std::mutex mutex;
  std::string searchPath;
  // Absent catalogues are stored too: a file added later is seen only after Reload or
  // SetSearchPath.
  std::map<std::string, std::shared_ptr<const Catalog>> catalogs;
};

CatalogStore& Store() {
  static CatalogStore store;
  return store;
}

std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  // isspace is undefined for negative values other than EOF, which bytes above 127 become where
  // char is signed; hence the cast.
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
    ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  return text.substr(begin, end - begin);
}

// A catalogue name is a plain file stem: nothing that could walk out of the search folders.
bool IsValidName(const char* name) {
  if (!name || !*name)
    return false;
  std::string text(name);
  return text.find('/') == std::string::npos && text.find("..") == std::string::npos;
}

// Splits the list at colons and drops empty parts, so "a::b" gives "a" and "b".
void AppendFolders(const std::string& list, std::vector<std::string>& folders) {
  std::size_t start = 0;
  // A list ending in a colon brings start to list.size(); substr accepts that position and yields
  // an empty part, which is dropped.
  while (start <= list.size()) {
    std::size_t colon = list.find(':', start);
    std::string folder =
        list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (!folder.empty())
      folders.push_back(folder);
    if (colon == std::string::npos)
      break;
    start = colon + 1;
  }
}

std::string LibraryCatalogFolder() {
  Dl_info info{};
  // Any function of this library locates its file.
  if (!dladdr(reinterpret_cast<void*>(&LibraryCatalogFolder), &info) || !info.dli_fname)
    return std::string();
  std::string library(info.dli_fname);
  std::size_t slash = library.rfind('/');
  // A path without a slash is taken as relative to the current folder.
  std::string folder = slash == std::string::npos ? std::string(".") : library.substr(0, slash);
  return folder + "/" + kLibraryCatalogFolder;
}

std::vector<std::string> SearchFolders(const std::string& searchPath) {
  std::vector<std::string> folders;
  AppendFolders(searchPath, folders);
  if (const char* fromEnvironment = QORGetEnv(kPathVariable))
    AppendFolders(fromEnvironment, folders);
  std::string library = LibraryCatalogFolder();
  if (!library.empty())
    folders.push_back(library);
  return folders;
}

// Reads one "key = sentence" line and skips blank lines, lines starting with '#' and lines without
// '=' or key. Only the first '=' separates: "Title = a=b # c" gives the key "Title" and the
// sentence "a=b # c", as a '#' further on is ordinary text.
void ParseLine(const std::string& rawLine, Catalog& catalog) {
  std::string line = rawLine;
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  std::string trimmed = Trim(line);
  if (trimmed.empty() || trimmed[0] == '#')
    return;
  std::size_t equal = trimmed.find('=');
  if (equal == std::string::npos)
    return;
  std::string key = Trim(trimmed.substr(0, equal));
  if (key.empty())
    return;
  // The first definition of a key wins; leaving here also keeps the key from being listed twice.
  if (catalog.sentences.count(key))
    return;
  catalog.sentences.emplace(key, Trim(trimmed.substr(equal + 1)));
  catalog.keys.push_back(key);
}

std::shared_ptr<const Catalog> ReadCatalog(const std::string& name, const std::string& searchPath) {
  auto catalog = std::make_shared<Catalog>();
  for (const std::string& folder : SearchFolders(searchPath)) {
    std::ifstream file(folder + "/" + name + kCatalogSuffix);
    if (!file)
      continue;
    std::string line;
    while (std::getline(file, line))
      ParseLine(line, *catalog);
    // The first file that opens ends the search, so files of the same name in later folders are
    // not merged in.
    catalog->readable = true;
    break;
  }
  return catalog;
}

std::shared_ptr<const Catalog> Find(const char* name) {
  // Null stands for an invalid name only; a catalogue without a file comes back as an object that
  // is not readable.
  if (!IsValidName(name))
    return nullptr;
  CatalogStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  auto found = store.catalogs.find(name);
  if (found != store.catalogs.end())
    return found->second;
  // Read while the lock is held, so threads asking for the same new catalogue wait and share one
  // reading.
  std::shared_ptr<const Catalog> catalog = ReadCatalog(name, store.searchPath);
  store.catalogs.emplace(name, catalog);
  return catalog;
}

// Replaces each "/pN" by the N-th parameter (1-based) when there is one.
std::string PutParameters(const std::string& sentence,
                          const std::vector<QORUnicodeString>& parameters) {
  std::string out;
  out.reserve(sentence.size());
  std::size_t i = 0;
  while (i < sentence.size()) {
    // With two parameters, "/p2" becomes the second one, while "/p0" and "/p3" stay as written.
    // "/p12" is read as number 12 and also stays; it is not "/p1" followed by a 2.
    if (sentence[i] == '/' && i + 2 < sentence.size() && sentence[i + 1] == 'p' &&
        std::isdigit(static_cast<unsigned char>(sentence[i + 2]))) {
      std::size_t end = i + 2;
      std::size_t number = 0;
      // Parameter numbers are small; stop reading digits well before any overflow.
      while (end < sentence.size() && std::isdigit(static_cast<unsigned char>(sentence[end])) &&
             end - (i + 2) < 6) {
        number = number * 10 + static_cast<std::size_t>(sentence[end] - '0');
        ++end;
      }
      if (number >= 1 && number <= parameters.size()) {
        // The text goes straight to out and i jumps past the marker, so a "/p1" inside a parameter
        // is not replaced in turn.
        out += parameters[number - 1].Std();
        i = end;
        continue;
      }
    }
    // For a marker without a parameter only the slash is copied here; its other characters follow
    // in the next rounds.
    out += sentence[i];
    ++i;
  }
  return out;
}

} // namespace

void QORExchangeCatalog::SetSearchPath(const char* folders) {
  CatalogStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.searchPath = folders ? folders : "";
  // Stored catalogues, including those noted as absent, came from the old folders and have to be
  // searched for again.
  store.catalogs.clear();
}

void QORExchangeCatalog::Reload() {
  CatalogStore& store = Store();
  std::lock_guard<std::mutex> lock(store.mutex);
  store.catalogs.clear();
}

QORUnicodeString QORExchangeCatalog::GetLibraryCatalogFolder() {
  return QORUnicodeString(LibraryCatalogFolder());
}

bool QORExchangeCatalog::Exists(const char* catalog) {
  std::shared_ptr<const Catalog> found = Find(catalog);
  return found && found->readable;
}

bool QORExchangeCatalog::HasKey(const char* catalog, const char* key) {
  if (!key)
    return false;
  std::shared_ptr<const Catalog> found = Find(catalog);
  return found && found->sentences.count(key) != 0;
}

QORListValQORUnicodeString QORExchangeCatalog::ListKeys(const char* catalog) {
  QORListValQORUnicodeString keys;
  std::shared_ptr<const Catalog> found = Find(catalog);
  if (!found)
    return keys;
  for (const std::string& key : found->keys)
    keys.Append(QORUnicodeString(key));
  return keys;
}

QORUnicodeString QORExchangeCatalog::Render(const char* catalog, const char* key,
                                            const std::vector<QORUnicodeString>& parameters) {
  if (!key)
    return QORUnicodeString();
  std::shared_ptr<const Catalog> found = Find(catalog);
  if (!found)
    return QORUnicodeString(key);
  auto sentence = found->sentences.find(key);
  if (sentence == found->sentences.end())
    return QORUnicodeString(key);
  return QORUnicodeString(PutParameters(sentence->second, parameters));
}

QORUnicodeString QORExchangeCatalog::Render(const char* catalog, const char* key,
                                            const QORListValQORUnicodeString& parameters) {
  std::vector<QORUnicodeString> values;
  values.reserve(static_cast<std::size_t>(parameters.Size()));
  // The list counts from 1 and the vector from 0: parameters[1] becomes values[0], the value that
  // "/p1" stands for.
  for (int i = 1; i <= parameters.Size(); ++i)
    values.push_back(parameters[i]);
  return Render(catalog, key, values);
}
