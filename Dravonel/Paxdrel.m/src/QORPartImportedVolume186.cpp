// The volume importer's full-topology road: every shell of the volume handed, placed by the
// volume's own placement composed into the held one, to one joined-shell importer.
#include "QORPartImportedVolume.h"

#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeShell.h"
#include "QORIExchangeVolume.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedJoinedShell.h"
#include "QORPartImportedShell.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"

#include <memory>
#include <new>

using namespace QORPartImportedElementSupport;

// Feeds the shells to one joined-shell importer. The returned object is empty on every path,
// including success. ApplyTransfo has to run before the loop, because each shell importer is given
// _Transfo as it stands then.
QORBaseUnknown_var QORPartImportedVolume::Create186(QORBaseUnknown_var& input,
                                                    QORIExchangeInterface_var& document) {
  QORIExchangeProperty_var property(input);
  if (LevelReached(_ExchangeErr, QORPartMessageLevel::kInfo))
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedVolume.Info.ProcessingElement", 1);
  try {
    QORPartInterface* engine = document ? DocumentEngineOf(document) : nullptr;
    QORIExchangeVolume_var volume(input);
    if (!engine || !volume)
      return QORBaseUnknown_var();
    // A placement that is no rigid motion or mirror makes nothing of the volume.
    if (!ApplyTransfo(input)) {
      UpdateReport(QORPartStatus::kInvalid, input);
      return QORBaseUnknown_var();
    }
    const std::unique_ptr<QORListValQORIExchangeShell_var> shells(volume->EnumShells());
    if (!shells)
      return QORBaseUnknown_var();
    auto* joinedShell = new (std::nothrow) QORPartImportedJoinedShell;
    if (!joinedShell)
      return QORBaseUnknown_var();
    _NbShells = shells->Size();
    for (int i = 1; i <= _NbShells; ++i) {
      auto* shell = new (std::nothrow) QORPartImportedShell;
      // A shell importer that cannot be allocated is skipped, and the remaining shells still go to
      // the joined one.
      if (!shell)
        continue;
      shell->SetTransfo(_Transfo);
      QORBaseUnknown_var shellInput((*shells)[i]);
      // The inner try is there to release the two importers held by plain pointers. The rethrow
      // leaves the message to the outer handler, so an exception also ends the import of the
      // shells still to come.
      try {
        shell->CreateBodies(shellInput, engine, joinedShell);
      } catch (...) {
        shell->Release();
        joinedShell->Release();
        throw;
      }
      // A shell importer lives for one pass of the loop and is not stored in _Shells on this road.
      shell->Release();
    }
    joinedShell->Release();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    Send(_ExchangeErr, property.Ptr(), "QORPartImported.Error.QORCatch", 0);
  }
  return QORBaseUnknown_var();
}
