// Out-of-line members of the call-back interfaces the module implements (their key functions).
#include "QORBaseUnknown.h"
#include "QORDXEdgePropertyReceiver.h"
#include "QORDXM2CurveImporter.h"
#include "QORDXM2FaceImporter.h"
#include "QORDXM2SurfaceImporter.h"

// Gives the call-back interfaces their out-of-line destructors and lets an importer be reached as
// a QORBaseUnknown.
QORDXM2SurfaceImporter::~QORDXM2SurfaceImporter() = default;
// The cast looks at the concrete object at run time and gives null when it has no QORBaseUnknown
// base.
QORBaseUnknown* QORDXM2SurfaceImporter::GetImporterObject() {
  return dynamic_cast<QORBaseUnknown*>(this);
}

QORDXM2CurveImporter::~QORDXM2CurveImporter() = default;
QORBaseUnknown* QORDXM2CurveImporter::GetImporterObject() {
  return dynamic_cast<QORBaseUnknown*>(this);
}

QORDXM2FaceImporter::~QORDXM2FaceImporter() = default;

QORDXEdgePropertyReceiver::~QORDXEdgePropertyReceiver() = default;
