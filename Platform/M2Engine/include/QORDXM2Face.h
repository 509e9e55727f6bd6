// The M2 face an import makes for an exchange face, with the face importer that made it.
#pragma once

#include "QORDXM2TrimmedSurface.h"

class QORDXM2FaceImporter;

/// See QORMMMFace. The face importer given by SetPartFace is called back by the transfer
/// (QORDXM2FaceImporter::OnM2FaceTransferred) and handed back by GetPartFace.
class QORDXM2Face : public QORDXM2TrimmedSurface {
public:
  /// A face for the exchange face input (may be null; the object holds a reference on it) on
  /// engine (which owns it) with the M2 identifier id (0: never found).
  QORDXM2Face(QORBaseUnknown* input, QORMMMEngine* engine, unsigned int id);
  ~QORDXM2Face() override;

  /// Sets the face importer (not owned; it must outlive the engine's transfers of this face, or
  /// be replaced by null before it dies).
  void SetPartFace(QORDXM2FaceImporter* importer) { _partFace = importer; }
  /// The face importer, or null.
  QORDXM2FaceImporter* GetPartFace() const { return _partFace; }

private:
  QORDXM2FaceImporter* _partFace = nullptr;
};
