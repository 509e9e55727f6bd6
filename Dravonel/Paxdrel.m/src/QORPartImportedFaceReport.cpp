// Face importer: the element report of a face, the recording of a failure cause, the cleaning of
// the face's cell list and the colour query of the shell.
#include "QORPartImportedFace.h"

#include "QORDXStats.h"
#include "QORExchangeErr.h"
#include "QORIExchangeProperty.h"
#include "QORPartFaceSpy.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORReport.h"

#include <cstdio>
#include <set>

void QORPartImportedFace::UpdateReport(int status, QORBaseUnknown_var& input) {
  QORIExchangeProperty_var property(input);
  if (!property)
    return;
  if (status == -2)
    status = 0;
  if (QORReport* report = QORReport::StaticReport())
    report->PutReport(property.Ptr(), status, 1);
  if (status != 1) {
    int id = 0;
    if (property->GetId(&id) == S_OK)
      if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
        stats->Add(19, id);
  }
}

void QORPartImportedFace::TraiteEchecCreateM2Y7(int cause, const char* text) {
  if (text)
    PartTracePut(2, text);
  if (QORDXHRXGetDumpLevel() > 0) {
    if (QORPartFaceSpy* record = QORPartFaceSpy::GetCurrent()) {
      QORPartFaceSpy::AddCause(cause);
      QORPartFaceSpy::Dump(record, 0);
    }
  }
}

void QORPartImportedFace::CleanListOfCell(QORListPtrQORCell& cells) {
  const bool texts = _ExchangeErr && _ExchangeErr->GetCurLevel() >= QORPartMessageLevel::kTexts;
  if (texts)
    _ExchangeErr->PutUnicodeMessage(QORUnicodeString(" QORPartImportedFace::CleanListOfCell "),
                                    QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);
  QORListPtrQORCell kept;
  std::set<const QORCell*> seen;
  for (int i = 1; i <= cells.Size(); ++i) {
    QORCell* cell = cells[i];
    if (!cell || cell->GetDimension() != 2 || !seen.insert(cell).second)
      continue;
    kept.Append(cell);
    if (texts) {
      char text[96];
      std::snprintf(text, sizeof text, "[7986] - QORPartImportedFace -  HRX ID = %u",
                    static_cast<unsigned>(cell->GetPersistentTag()));
      _ExchangeErr->PutUnicodeMessage(QORUnicodeString(text), QORPartMessageLevel::kTexts,
                                      QORExchangeErr::kDetailTextKind);
    }
  }
  cells = kept;
}

void QORPartImportedFace::ColorOfOverRiding(double& red, double& green, double& blue,
                                            double& opacity, QORIExchangeProperty_var& property) {
  red = _Red;
  green = _Green;
  blue = _Blue;
  opacity = _Opacity;
  property = _InputProperty;
}
