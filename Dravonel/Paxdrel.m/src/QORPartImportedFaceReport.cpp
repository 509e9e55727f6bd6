// Face importer: the element report of a face, the recording of a failure cause, the mapping of
// input identifiers to the modeler cells a face became, the cleaning of the face's cell list, the
// release of its kept importers, the colour query of the shell and the diagnostic copy of the
// face's geometry into a VRAX file.
#include "QORPartImportedFace.h"

#include "QORCloneManager.h"
#include "QORDXApplicativeDataMapping.h"
#include "QORDXStats.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORHRXDebug.h"
#include "QORHRXRootContainer.h"
#include "QORIExchangeProperty.h"
#include "QORMMMEngine.h"
#include "QORMMMObject.h"
#include "QORPartFaceSpy.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORReport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

namespace {

// The diagnostic copy's container and the mode its copied objects are marked with.
constexpr double kCopyResolution = 0.001;
constexpr int kCopiedObjectMode = 7;

// A null sink counts as texts off, so a caller may test this and then use the sink without a null
// check of its own.
bool TextsOn(const QORExchangeErr* sink) {
  return sink && sink->GetCurLevel() >= QORPartMessageLevel::kTexts;
}

/// "<I> StoreInputID : <id> <what> " followed by each tag and two blanks.
QORUnicodeString StoreText(int id, const char* what, const QORRawCollint& tags) {
  // With id 12, what " FaceID " and tags 5 and 7 the text is "<I> StoreInputID : 12 FaceID 5  7
  // ". The tags sit in the list as int and go back to unsigned here, so one above the int range
  // does not print as negative.
  std::string text = "<I> StoreInputID : " + std::to_string(id) + what;
  for (int i = 1; i <= tags.Size(); ++i)
    text += std::to_string(static_cast<unsigned int>(tags[i])) + "  ";
  return QORUnicodeString(text.c_str());
}

bool EndsWith(const std::string& text, const char* ending) {
  const std::string tail(ending);
  // The length test has to come first: with a text shorter than the ending, the unsigned
  // subtraction would wrap round to a huge position.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// Writes the face's outcome to the report and, unless the status is 1, counts the face's
// identifier in the statistics. An input without property has nothing to be reported under and is
// passed over.
void QORPartImportedFace::UpdateReport(int status, QORBaseUnknown_var& input) {
  QORIExchangeProperty_var property(input);
  if (!property)
    return;
  // From here on -2 is the same as 0, so the report shows 0 for it and the face is still counted
  // below as not created.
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

// The text is traced whatever the dump level, while the cause is recorded only with a dump level
// above 0 and a current record. That record is dumped at once, so the cause must be added before.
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

// Reduces the list in place to its two-dimensional cells, each once and in order of first
// appearance. For example face A, an edge, A again, a null and face B leave A and B.
void QORPartImportedFace::CleanListOfCell(QORListPtrQORCell& cells) {
  const bool texts = _ExchangeErr && _ExchangeErr->GetCurLevel() >= QORPartMessageLevel::kTexts;
  if (texts)
    _ExchangeErr->PutUnicodeMessage(QORUnicodeString(" QORPartImportedFace::CleanListOfCell "),
                                    QORPartMessageLevel::kTexts, QORExchangeErr::kDetailTextKind);
  QORListPtrQORCell kept;
  std::set<const QORCell*> seen;
  for (int i = 1; i <= cells.Size(); ++i) {
    QORCell* cell = cells[i];
    // The insert comes last in the test, so only cells that passed the null and dimension checks
    // enter the set. Duplicates are told by pointer, not by persistent tag.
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

// Stores, for the face and then for each of its edges, the tags of the cells they became. The
// result is that of the last store made, and stays E_FAIL when nothing was stored. The engine must
// be the one holding the face's M2 edges, since they are looked up in it by identifier.
HRESULT QORPartImportedFace::GetAndStoreHRXIdList(QORMMMEngine* engine) {
  HRESULT result = E_FAIL;
  QORDXApplicativeDataMapping* mapping = QORDXApplicativeDataMapping::GetInstance();
  if (!engine || !mapping)
    return result;
  UpDateListFaceHRX(0);
  const bool complete = mapping->GetCompleteTable();
  const bool texts = TextsOn(_ExchangeErr);

  // With a complete table an identifier already present keeps its entry; otherwise the face's tags
  // are stored again at each call. The edges below follow the same rule.
  if (!complete || mapping->LocateInputID(_FaceId) == 0) {
    QORListPtrQORCell cells = GetListFaceHRX();
    if (cells.Size() > 0) {
      QORRawCollint tags;
      for (int i = 1; i <= cells.Size(); ++i)
        if (cells[i])
          tags.Append(static_cast<int>(cells[i]->GetPersistentTag()));
      result = mapping->StoreInputID(_FaceId, &tags, nullptr);
      if (texts)
        _ExchangeErr->PutUnicodeMessage(StoreText(_FaceId, " FaceID ", tags),
                                        QORPartMessageLevel::kTexts);
    }
  }

  int* edgeIds = nullptr;
  const int count = GetEdgesIds(edgeIds);
  if (count > 0 && edgeIds) {
    QORRawCollint tags;
    for (int e = 0; e < count; ++e) {
      const int edgeId = edgeIds[e];
      if (complete && mapping->LocateInputID(edgeId) != 0)
        continue;
      // Identifiers of an earlier engine that this one does not hold are not found.
      QORMMMObject* m2Edge = engine->Find(static_cast<unsigned int>(edgeId));
      if (!m2Edge)
        continue;
      QORListPtrQORCell cells;
      m2Edge->GetResultingCells(cells);
      if (cells.Size() == 0)
        continue;
      for (int i = 1; i <= cells.Size(); ++i)
        if (cells[i])
          tags.Append(static_cast<int>(cells[i]->GetPersistentTag()));
      result = mapping->StoreInputID(edgeId, &tags, nullptr);
      if (texts)
        _ExchangeErr->PutUnicodeMessage(StoreText(edgeId, " EdgeID ", tags),
                                        QORPartMessageLevel::kTexts);
      // The list is shared by all the edges, so it is emptied after each store; otherwise the next
      // edge would also get this one's tags.
      tags.RemoveAll();
    }
    // The array comes from GetEdgesIds but belongs to this method, and goes back through free, not
    // delete.
    std::free(edgeIds);
  }
  return result;
}

// Gives back the reference held on each kept importer before the list itself goes. The pointer
// ends null, so a second call does nothing.
void QORPartImportedFace::ClearSupportsOfRetrieveGeom() {
  if (!_KeptImporters)
    return;
  for (int i = 1; i <= _KeptImporters->Size(); ++i)
    if (QORBaseUnknown* importer = (*_KeptImporters)[i])
      importer->Release();
  _KeptImporters->RemoveAll();
  delete _KeptImporters;
  _KeptImporters = nullptr;
}

void QORPartImportedFace::CreateFileVRAX(QORBaseUnknown_var& /*input*/) {
  // The objects are cloned into a container of their own, so the saved file holds this face's
  // geometry and not the whole document. Each way out below must close that container.
  QORGeoFactory* copy = HRXCreateRootContainer(nullptr, "QORGeoFactory", kCopyResolution);
  if (!copy)
    return;
  if (!_PartInterface) {
    QORHRXDebug::QORCloseHRXContainer(copy);
    return;
  }

  // The name as it was decides which ending goes: "a.VRAX.QORPart" only loses ".QORPart".
  const QORUnicodeString docName = _PartInterface->GetDocName();
  std::string name = docName.ConvertToChar() ? docName.ConvertToChar() : "";
  if (EndsWith(name, ".QORPart"))
    name.resize(name.size() - std::string(".QORPart").size());
  else if (EndsWith(name, ".VRAX"))
    name.resize(name.size() - std::string(".VRAX").size());
  // For face 12, "a.QORPart" becomes "a_12.VRAX". The identifier keeps the files of different
  // faces of one document apart.
  name += "_" + std::to_string(static_cast<long>(_FaceId)) + ".VRAX";

  int count = 0;
  bool stopped = false;
  auto copyObject = [&](QORIHRXObject* object) {
    if (!object || stopped)
      return;
    PartTracePrint(4, "type de l'elem  %s\n", object->IsA());
    auto* manager = new (std::nothrow) QORCloneManager(copy, QORCloneShared);
    if (!manager) {
      // Once a manager cannot be had, the remaining objects are skipped and, through the same
      // flag, no file is written from a partial copy.
      stopped = true;
      return;
    }
    manager->Add(object, nullptr);
    manager->Run();
    manager->Remove();
    // The mark goes on the source object in the document, not on its clone.
    object->SetMode(kCopiedObjectMode);
    ++count;
  };
  for (int i = 1; i <= _SupportSurfaces.Size(); ++i)
    copyObject(_SupportSurfaces[i]);
  for (int i = 1; i <= _IntermediateCurves.Size(); ++i)
    copyObject(_IntermediateCurves[i]);

  // Without a copied object no file is opened, so a face with no support surface and no
  // intermediate curve leaves no empty file behind.
  if (!stopped && count > 0) {
    PartTracePrint(4, "Writing to VRAX File Named : %s \n", name.c_str());
    std::ofstream out(name, std::ios::out | std::ios::binary);
    try {
      QORSaveHRXContainer(copy, out);
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      PartTracePut(4, "<E> *** QORSaveHRXContainer s'est mal passe !!! ***\n");
    }
    out.close();
  }
  // The copy's container is closed on every road, also when a manager could not be made.
  QORHRXDebug::QORCloseHRXContainer(copy);
}
