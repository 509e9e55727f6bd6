// Importer of an exchange shell (QORIExchangeShell): its faces sewn into one body of the part.
#include "QORPartImportedShell.h"

#include "QORDXStats.h"
#include "QORDomain.h"
#include "QORExchangeErr.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeShell.h"
#include "QORPartImportedElementSupport.h"
#include "QORPartFaceSpy.h"
#include "QORPartNames.h"
#include "QORPartShellSpy.h"
#include "QORPartTrace.h"
#include "QORReport.h"
#include "QORShell.h"

#include <cmath>
#include <cstdlib>

using namespace QORPartImportedElementSupport;

namespace {

/// Statistics counter of the identifiers of elements that were not created.
constexpr int kCounterNotCreated = 19;
/// Report status of thin faces.
constexpr int kStatusThin = 6;
/// Largest rounded channel value taken as a colour (beyond it the channel is not a colour).
constexpr double kLargestChannel = 300.0;

} // namespace

int QORPartImportedShell::EnumFaces(QORPartImportedFace**& faces) {
  if (!_Faces)
    return 0;
  faces = _Faces;
  return _NbFaces;
}

void QORPartImportedShell::GetQORShellPtr(QORBody* body, QORShell*& shell, int& closed) {
  shell = nullptr;
  closed = 0;
  if (!body)
    return;
  if (body->GetNumberOfDomains() != 1) {
    PartTracePut(4, "<E> GetQORShellPtr: NbDomaines = \n");
    return;
  }
  QORDomain* domain = body->GetDomain(1);
  if (!domain || domain->GetDimension() != 2)
    return;
  shell = dynamic_cast<QORShell*>(domain);
  if (shell)
    closed = domain->IsClosed() ? 1 : 0;
}

bool QORPartImportedShell::ChannelToInteger(double v, int& out) {
  if (!std::isfinite(v))
    return false;
  const double rounded = std::floor(v * 255.0 + 0.5);
  if (rounded < 0.0 || rounded > kLargestChannel)
    return false;
  out = static_cast<int>(rounded);
  return true;
}

// Stand-in of the join tolerance rule: the join of the shell recovery is not built yet, so the
// tolerance is left as given.
void QORPartImportedShell::ForceJoinTolerance(double& /*tolerance*/) {}

HRESULT QORPartImportedShell::CreateBodies(QORBaseUnknown_var& /*input*/,
                                           QORPartInterface* /*engine*/,
                                           QORPartImportedJoinedShell* /*joinedShell*/) {
  // The full-topology road needs the joined-shell importer; until it exists nothing is made.
  return S_FALSE;
}

void QORPartImportedShell::UpdateReport(int status, QORBaseUnknown_var& input) {
  QORIExchangeProperty_var property(input);
  QORReport* report = StaticReport();
  if (!property || !report)
    return;
  if (status == -2)
    status = 0;
  report->PutReport(property.Ptr(), status, 1);

  if (char* info = property->GetInfo()) {
    _InfoLabel = info;
    std::free(info);
  }

  if (status != QORPartStatus::kCreated) {
    int id = 0;
    if (property->GetId(&id) == S_OK)
      if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
        stats->Add(kCounterNotCreated, id);
    Send(_ExchangeErr, property.Ptr(), "QORPartImportedElement.Error.Create",
         QORPartMessageLevel::kAlways);
  }

  ReportValidationProperties(input);
}

void QORPartImportedShell::UpdateReportFaces(int mode, int thin, int failed,
                                             QORListValQORBaseUnknown_var& inputs,
                                             QORListPtrQORBody& /*bodies*/,
                                             QORListPtrQORBaseUnknown& /*faceImporters*/) {
  if (mode == 2 || inputs.Size() < 1)
    return;
  QORIExchangeShell_var shellInput(inputs[1]);
  if (!shellInput)
    return;
  QORListValQORIExchangeFace_var* faces = shellInput->EnumFaces();
  if (!faces || faces->Size() == 0) {
    delete faces;
    return;
  }
  QORIExchangeProperty_var firstProperty((*faces)[1]);
  delete faces;

  int created = 0;
  int lost = 0;
  if (mode == 1) {
    thin = 0;
    lost = _NbFacesAdded - failed;
  } else {
    created = _NbFacesAdded - thin - failed;
    if (created < 0)
      created = 0;
  }
  if (QORDXHRXGetDumpLevel() > 0 && QORPartShellSpy::GetCurrent())
    QORPartShellSpy::AddFaceCounts(created, failed, thin, 0);

  if (!firstProperty)
    return;
  QORUnicodeString type;
  firstProperty->GetType(&type);
  QORReport* report = StaticReport();
  if (!report)
    return;
  if (created > 0)
    report->PutReport(type, QORPartStatus::kCreated, created);
  if (thin > 0) {
    report->PutReport(type, kStatusThin, thin);
    QORIExchangeProperty_var shellProperty(inputs[1]);
    if (shellProperty)
      Send(_ExchangeErr, shellProperty.Ptr(),
           thin == 1 ? "QORPartImportedShell.Warning.ThinFace"
                     : "QORPartImportedShell.Warning.ThinFaces",
           QORPartMessageLevel::kAlways);
  }
  if (lost > 0)
    report->PutReport(type, 0, lost);
}
