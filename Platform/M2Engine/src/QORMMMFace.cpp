// Base of the M2 faces.
#include "QORMMMFace.h"

#include "QORDXM2Loop.h"
#include "QORDXM2Surface.h"

#include <algorithm>

// Ties an M2 face to one oriented surface and an ordered list of distinct loops. Both must come
// from the face's own engine, and a refused call returns 0 and changes nothing.
QORMMMFace::QORMMMFace(QORMMMEngine* engine, unsigned int id)
    : QORMMMObject(engine, id, QORMMMTypeFace) {}

QORMMMFace::~QORMMMFace() = default;

int QORMMMFace::SetSurface(QORMMMObject* surface, int orientation) {
  if (!surface || surface->GetType() != QORMMMTypeSurface || surface->GetEngine() != GetEngine() ||
      !GetEngine())
    return 0;
  if (orientation != 1 && orientation != -1)
    return 0;
  // A second call replaces the surface and its orientation together.
  _surface = static_cast<QORDXM2Surface*>(surface);
  _orientation = orientation;
  return 1;
}

QORDXM2Surface* QORMMMFace::GetSurface(int* orientation) const {
  // An orientation of 0 tells the caller that no surface is set.
  if (orientation)
    *orientation = _surface ? _orientation : 0;
  return _surface;
}

int QORMMMFace::AddLoop(QORMMMObject* loop) {
  if (!loop || loop->GetType() != QORMMMTypeLoop || loop->GetEngine() != GetEngine() ||
      !GetEngine())
    return 0;
  QORDXM2Loop* typed = static_cast<QORDXM2Loop*>(loop);
  if (std::find(_loops.begin(), _loops.end(), typed) != _loops.end())
    return 0;
  _loops.push_back(typed);
  return 1;
}

QORDXM2Loop* QORMMMFace::GetLoop(int i) const {
  return i >= 1 && i <= GetNumberOfLoops() ? _loops[static_cast<std::size_t>(i - 1)] : nullptr;
}

void QORMMMFace::ForgetObject(const QORMMMObject* other) {
  // Drops the pointers to an object that is going away; later loops move down, so loop 3 becomes
  // loop 2 when loop 2 goes.
  if (_surface == other) {
    _surface = nullptr;
    _orientation = 0;
  }
  _loops.erase(std::remove(_loops.begin(), _loops.end(), other), _loops.end());
}
