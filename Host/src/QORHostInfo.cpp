// What a loaded module registered with the object modeler, printed for people.
#include "QORHostInfo.h"

#include "QORDictionary.h"
#include "QORHostModule.h"
#include "QORMetaClass.h"

#include <cstring>
#include <ostream>

namespace {
using DescribeSettings = int (*)(void (*)(const char*, void*), void*);

// user carries the std::ostream* that QORHostPrintInfo hands over, so the cast back holds only
// while both ends use that exact type.
void PrintLine(const char* line, void* user) {
  *static_cast<std::ostream*>(user) << "  " << line << '\n';
}

bool FromFramework(const QORMetaClass* meta, const char* framework) {
  return meta && std::strcmp(meta->GetFrameworkName(), framework) == 0;
}
} // namespace

// Returns the number of classes listed; interfaces are printed but not counted.
int QORHostPrintInfo(const QORHostModule& module, const char* framework, std::ostream& out) {
  out << "Module " << module.Path() << '\n';
  out << "Marker: " << (module.IsTheModule() ? "present" : "missing") << '\n';

  int classes = 0;
  std::vector<QORDictionaryEntry> entries = QORDictionaryEntries();
  out << "Classes:\n";
  for (QORMetaClass* meta : QORListMetaObjects()) {
    // FromFramework is false for a null entry, so meta can be followed below. Interfaces wait for
    // the second pass.
    if (!FromFramework(meta, framework) || meta->GetClassType() == QORClassInterface)
      continue;
    ++classes;
    out << "  " << meta->GetClassName() << "  type " << meta->GetClassType() << "  base "
        << (meta->GetBaseMetaClass() ? meta->GetBaseMetaClass()->GetClassName() : "-")
        << "\n    late types:";
    if (meta->GetLateTypes().empty())
      out << ' ' << QORNullLateType;
    for (const std::string& lateType : meta->GetLateTypes())
      out << ' ' << lateType;
    out << "\n    interfaces:";
    // The dictionary copy is scanned for each class, so a class with three entries prints three
    // interface names.
    for (const QORDictionaryEntry& entry : entries)
      if (entry.implementation == meta)
        out << ' ' << entry.interfaceMeta->GetClassName();
    out << '\n';
  }
  out << "Interfaces:\n";
  for (QORMetaClass* meta : QORListMetaObjects())
    if (FromFramework(meta, framework) && meta->GetClassType() == QORClassInterface)
      out << "  " << meta->GetClassName() << '\n';

  out << "Settings:\n";
  // A null symbol leads to the fallback line. The cast is unchecked: the module's function must
  // have exactly the DescribeSettings signature.
  auto describe = reinterpret_cast<DescribeSettings>(module.Symbol("PaxdrelDescribeSettings"));
  if (describe)
    describe(&PrintLine, &out);
  else
    out << "  (the module describes no settings)\n";
  return classes;
}
