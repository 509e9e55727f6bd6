// Call-back interface of a face importer: the engine tells it what became of its M2 face.
#pragma once

class QORDXM2Face;

/// Implemented by the module's face importer and given to QORDXM2Face::SetPartFace; the shell
/// importer gets it back through QORDXM2Face::GetPartFace.
class QORDXM2FaceImporter {
public:
  virtual ~QORDXM2FaceImporter();

  /// Called by QORMMMEngine::Transfer for each M2 face of the transferred object that has this
  /// importer, after the body is made and the resulting cells are set, in the order the faces
  /// were met: transferred 1 when the face became cells (QORMMMObject::GetResultingCells), 0 when
  /// it failed (it is then listed by GetUnsuccessfullObjects). The call must not delete M2 objects
  /// nor start another transfer on the engine.
  virtual void OnM2FaceTransferred(QORDXM2Face& face, int transferred) = 0;
};
