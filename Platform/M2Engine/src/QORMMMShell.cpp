// Base of the M2 shells.
#include "QORMMMShell.h"

#include "QORMMMFace.h"

#include <algorithm>

// Keeps an ordered list of faces, each with a sense of 1 or -1, which AddFace fills, GetFace reads
// and ForgetObject prunes.
QORMMMShell::QORMMMShell(QORMMMEngine* engine, unsigned int id)
    : QORMMMObject(engine, id, QORMMMTypeShell) {}

QORMMMShell::~QORMMMShell() = default;

int QORMMMShell::AddFace(QORMMMObject* face, int sense) {
  // Two null engines would compare equal, hence the separate engine test; the type check permits
  // the static_cast below.
  if (!face || face->GetType() != QORMMMTypeFace || face->GetEngine() != GetEngine() ||
      !GetEngine())
    return 0;
  if (sense != 1 && sense != -1)
    return 0;
  QORMMMFace* typed = static_cast<QORMMMFace*>(face);
  for (const Use& use : _faces)
    if (use.face == typed)
      return 0;
  _faces.push_back({typed, sense});
  return 1;
}

QORMMMFace* QORMMMShell::GetFace(int i, int* sense) const {
  // Indices start at 1, so i = 1 reads _faces[0].
  const bool inRange = i >= 1 && i <= GetNumberOfFaces();
  if (sense)
    *sense = inRange ? _faces[static_cast<std::size_t>(i - 1)].sense : 0;
  return inRange ? _faces[static_cast<std::size_t>(i - 1)].face : nullptr;
}

void QORMMMShell::ForgetObject(const QORMMMObject* other) {
  // Compares addresses without dereferencing other; faces after a removed one move down an index.
  _faces.erase(std::remove_if(_faces.begin(), _faces.end(),
                              [&](const Use& use) { return use.face == other; }),
               _faces.end());
}
