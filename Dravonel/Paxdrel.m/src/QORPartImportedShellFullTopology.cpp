// The shell importer's full-topology road: the shell handed, as a joined shell of its faces, to
// the joined-shell importer.
#include "QORPartImportedShell.h"

#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeOptions.h"
#include "QORIExchangeProperty.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartImportedJoinedShell.h"
#include "QORPartInterface.h"

using namespace QORPartImportedElementSupport;

HRESULT QORPartImportedShell::CreateBodies(QORBaseUnknown_var& input, QORPartInterface* engine,
                                           QORPartImportedJoinedShell* joinedShell) {
  HRESULT result = S_FALSE;
  QORIExchangeOptions_var options = QORIExchangeOptions_var::Adopt(QORDXGetOptions());
  if (!options || options->FullTopoMode() != 1 || !engine)
    return result;
  QORIExchangeProperty_var property(input);
  try {
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedShell.Info.ProcessingElement", 0);
    QORIExchangeInterface_var document(static_cast<QORBaseUnknown*>(engine));
    // Without a joined shell each face would be a trimmed surface of its own; that importer is
    // not offered here, so nothing is made.
    if (joinedShell) {
      joinedShell->SetTransfo(_Transfo);
      joinedShell->Create(input, document);
      result = S_OK;
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    Send(_ExchangeErr, property.Ptr(), "QORPartImported.Error.QORCatch", 0);
  }
  return result;
}
