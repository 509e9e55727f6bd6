// Every message key that the code sends has a sentence in one of the framework's catalogues: the
// sources are read for quoted keys (Class.Severity.Name, the display controller's comments and
// the engines' error identifiers), and each one is looked up.
#include "QORExchangeCatalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {
const char* const kCatalogs[] = {"QORImportIntoBrastin", "QORExportFromBrastin", "QORIgesImport",
                                 "QORInteropQorgeoError", "QORM2Y7CatalogError"};

// The folders whose sources send messages (tests are left out: they make up keys on purpose).
const char* const kSourceFolders[] = {"Dravonel", "Platform", "Host"};

std::set<std::string> KeysUsedInSources() {
  static const std::regex key(
      "\"((?:[A-Za-z][A-Za-z0-9_]*\\.(?:Error|Warning|Info|Msg)\\.[A-Za-z0-9_]+)"
      "|(?:QORDisplayAdvController\\.[A-Za-z0-9_]+)"
      "|(?:[A-Za-z]+ERR_[0-9]+))\"");
  std::set<std::string> keys;
  for (const char* folder : kSourceFolders) {
    const std::filesystem::path root = std::filesystem::path(PAXDREL_SOURCE_DIR) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
        continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      for (std::sregex_iterator it(source.begin(), source.end(), key), end; it != end; ++it) {
        const std::string found = (*it)[1].str();
        const std::string last = found.substr(found.rfind('.') + 1);
        if (last != "h" && last != "cpp") // an include, not a key
          keys.insert(found);
      }
    }
  }
  return keys;
}

bool InSomeCatalog(const std::string& key) {
  for (const char* catalog : kCatalogs)
    if (QORExchangeCatalog::HasKey(catalog, key.c_str()))
      return true;
  return false;
}
} // namespace

TEST(QORCatalogKeys, EveryCatalogueIsFound) {
  for (const char* catalog : kCatalogs)
    EXPECT_TRUE(QORExchangeCatalog::Exists(catalog)) << catalog;
}

TEST(QORCatalogKeys, EveryKeyUsedInTheCodeHasASentence) {
  const std::set<std::string> keys = KeysUsedInSources();
  // The walk must see the keys the framework itself is known to send.
  EXPECT_TRUE(keys.count("ThinFaceERR_414"));
  for (const std::string& key : keys)
    EXPECT_TRUE(InSomeCatalog(key)) << key << " has no sentence in any catalogue";
}
