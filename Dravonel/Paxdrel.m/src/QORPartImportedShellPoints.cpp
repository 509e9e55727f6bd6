// Checks of an imported shell's faces against the points the sender computed on them.
#include "QORPartImportedShell.h"

// The measurements are not built yet: no point is measured, so nothing is reported and the
// import is unchanged, as for a face without points.

void QORPartImportedShell::CheckSmoothPointsOfFace(QORPartImportedFace* /*face*/,
                                                   const QORIExchangeFace_var& /*inputFace*/,
                                                   QORSoftwareConfiguration* /*configuration*/,
                                                   QORGeoFactory_var& /*container*/,
                                                   QORPartInterface* /*engine*/,
                                                   int& /*allFacesTransferred*/) {}

HRESULT QORPartImportedShell::CheckSharpPointOfFace(const QORIExchangeFaceCOPS_var& /*face*/,
                                                    int /*faceId*/,
                                                    const QORListPtrQORCell& /*cells*/,
                                                    QORGeoFactory_var& /*container*/,
                                                    QORPartInterface* /*engine*/) {
  return E_FAIL;
}

HRESULT QORPartImportedShell::CreateShellWithCellsOfFace(const QORListPtrQORCell& /*cells*/,
                                                         QORTopData*& /*data*/,
                                                         QORGeoFactory_var& /*container*/,
                                                         QORBody*& /*shell*/) {
  return E_FAIL;
}

int QORPartImportedShell::ExtractBoundaries(QORBody*& /*shell*/, QORTopData*& /*data*/,
                                            QORGeoFactory_var& /*container*/,
                                            QORBody*& /*boundary*/,
                                            QORPartInterface* /*engine*/) {
  return 1;
}

QORBody* QORPartImportedShell::CreateVertexInBody(QORGeoFactory_var& /*container*/,
                                                  QORCartesianPoint*& point) {
  point = nullptr;
  return nullptr;
}
