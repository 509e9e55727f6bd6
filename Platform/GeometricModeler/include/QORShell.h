// A shell: a 2-D domain made of faces, free in its body or bounding a volume.
#pragma once

#include "QORDomain.h"

class QORFace;

/// The cells of a shell are its faces, each with its orientation in the shell: 1 when the shell
/// uses the face with the face's own normal, -1 when it uses it reversed. A shell bounding a
/// volume is seen in its own frame: composed with the volume's orientation of it
/// (QORVolume::GetDomain), the used normals point out of the material. IsClosed tells a shell
/// without free edges.
class QORShell : public QORDomain {
  QOR_DECLARE_CLASS(QORShell)
public:
  ~QORShell() override;

  /// 2.
  int GetDimension() const override;
  /// Orientation of face in the shell (QORTopOrientation: -1, 1, or 0 for an internal use);
  /// 0 when the shell does not hold face, for null or when detached.
  short GetFaceOrientation(const QORFace* face) const;

  /// Reverses the shell in its body's shape (every face used the other way). Only a body's own
  /// shell can be inverted: false (nothing changed) for a shell bounding a volume, when detached
  /// or on a kernel failure.
  bool Invert();
  /// The role the shell takes in a volume it is added to (QORVolume::AddShell): 1 the outer
  /// shell, -1 a cavity. 1 until set.
  short GetOrientation() const { return _Orientation; }
  /// Sets the role; a value other than 1 and -1 is ignored.
  void SetOrientation(short orientation);
  /// Flag query: for flag 1, non-zero when the shell, with its faces as used, encloses a negative
  /// signed volume (its faces point into the region it bounds). 0 for another flag, when detached
  /// or on a kernel failure.
  short GetFlag(int flag) const;

protected:
  QORShell();

private:
  short _Orientation = 1;
};

/// The shell of the modeler, under its late type.
class QORCXShell : public QORShell {
  QOR_DECLARE_CLASS(QORCXShell)
public:
  QORCXShell();
  ~QORCXShell() override;
  /// QORKindShell.
  int GetKindCode() const override;
};

using QORShell_var = QOR_var<QORShell>;
using QORListPtrQORShell = QORListPtr<QORShell>;
