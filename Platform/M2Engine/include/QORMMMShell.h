// Base of the M2 shells: faces gathered with their senses, to be sewn into one body.
#pragma once

#include "QORMMMObject.h"

class QORMMMFace;

/// A shell: M2 faces, each with its sense in the shell (+1 as the face is, -1 reversed), in the
/// order they were added. Transfer sews the faces that transfer into one body.
class QORMMMShell : public QORMMMObject {
public:
  ~QORMMMShell() override;

  /// Adds face (an M2 face or trimmed surface of the same engine) with sense +1 or -1. Returns 1,
  /// or 0 (nothing changed) for a null object, one of another kind or engine, a face already in
  /// the shell, or another sense.
  int AddFace(QORMMMObject* face, int sense);
  /// Number of faces.
  int GetNumberOfFaces() const { return static_cast<int>(_faces.size()); }
  /// Face i (1-based) and its sense when sense is not null; null (sense 0) out of range.
  QORMMMFace* GetFace(int i, int* sense = nullptr) const;

protected:
  QORMMMShell(QORMMMEngine* engine, unsigned int id);
  void ForgetObject(const QORMMMObject* other) override;

private:
  struct Use {
    QORMMMFace* face;
    int sense;
  };
  std::vector<Use> _faces;
};
