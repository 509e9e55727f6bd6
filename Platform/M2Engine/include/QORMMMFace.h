// Base of the M2 faces: a support surface with its orientation and trimming loops, outer first.
#pragma once

#include "QORMMMObject.h"

class QORDXM2Loop;
class QORDXM2Surface;

/// A face: the piece of its M2 surface (a grid of C2 patches) inside its loops. The first loop
/// added is the outer loop (see QORMMMModeIGES143 for the exception). A face without loop is the
/// whole surface over its patches' limits. The loops' orientation is not relied on: the transfer
/// orients the outer loop around the face and the others against it; the face's normal is the
/// surface's normal for orientation +1 and its opposite for -1.
class QORMMMFace : public QORMMMObject {
public:
  ~QORMMMFace() override;

  /// Sets the support (an M2 surface of the same engine) with orientation +1 or -1, replacing the
  /// one set before. Returns 1, or 0 (nothing changed) for a null object, another kind or engine,
  /// or another orientation.
  int SetSurface(QORMMMObject* surface, int orientation);
  /// The support, or null; orientation receives its orientation when not null (0 without one).
  QORDXM2Surface* GetSurface(int* orientation = nullptr) const;
  /// Adds loop (an M2 loop of the same engine) after the loops added before. Returns 1, or 0
  /// (nothing changed) for a null object, another kind or engine, or a loop already added.
  int AddLoop(QORMMMObject* loop);
  /// Number of loops.
  int GetNumberOfLoops() const { return static_cast<int>(_loops.size()); }
  /// Loop i (1-based, in the order added), or null out of range.
  QORDXM2Loop* GetLoop(int i) const;

protected:
  QORMMMFace(QORMMMEngine* engine, unsigned int id);
  void ForgetObject(const QORMMMObject* other) override;

private:
  QORDXM2Surface* _surface = nullptr;
  int _orientation = 0;
  std::vector<QORDXM2Loop*> _loops;
};
