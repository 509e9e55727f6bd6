// The topology and geometry measures: support surfaces of a body, breaking knots.
#include "QORPartTopoGeomTools.h"

#include "QORBody.h"
#include "QORCell.h"
#include "QORFace.h"
#include "QORGeoFactory.h"
#include "QORMetaClass.h"
#include "QORSurface.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {
// The one instance, null until the first GetInstance.
QORPartTopoGeomTools* gTopoGeomTools = nullptr;
constexpr int kFaceDimension = 2;
} // namespace

// The function-local static is filled by the first call, and later calls return the same meta
// object. ClassName, GetMetaObject, IsA and IsAKindOf all answer from it.
QORMetaClass* QORPartTopoGeomTools::MetaObject() {
  static QORMetaClass* meta =
      fct_RetrieveMetaObject("QORPartTopoGeomTools", QORClassPlain, QORBaseUnknown::MetaObject(),
                             QORNullLateType, "Dravonel", sizeof(QORPartTopoGeomTools));
  return meta;
}

const char* QORPartTopoGeomTools::ClassName() { return MetaObject()->GetClassName(); }

QORMetaClass* QORPartTopoGeomTools::GetMetaObject() const { return MetaObject(); }

const char* QORPartTopoGeomTools::IsA() const { return ClassName(); }

int QORPartTopoGeomTools::IsAKindOf(const char* name) const {
  return MetaObject()->IsAKindOf(name) ? 1 : 0;
}

QORPartTopoGeomTools::QORPartTopoGeomTools() = default;
QORPartTopoGeomTools::~QORPartTopoGeomTools() = default;

// Makes the instance on demand. A refused allocation answers null and leaves the pointer null, so
// the next call tries again. MetaObject runs first, so the class's meta object exists before its
// first instance.
QORPartTopoGeomTools* QORPartTopoGeomTools::GetInstance() {
  if (!gTopoGeomTools) {
    MetaObject();
    gTopoGeomTools = new (std::nothrow) QORPartTopoGeomTools;
  }
  return gTopoGeomTools;
}

// Clearing the pointer makes a second call do nothing and lets a later GetInstance build a new
// instance.
void QORPartTopoGeomTools::DeleteInstance() {
  if (gTopoGeomTools)
    gTopoGeomTools->Release();
  gTopoGeomTools = nullptr;
}

// Counts distinct persistent tags, not faces: six faces of which two share a surface give 5. -1
// means not a body or no faces; 0 means faces without any surface.
int QORPartTopoGeomTools::GetNbSupportSurfaces(const QORBaseUnknown_var& object) const {
  const QORBody_var body(object);
  if (!body)
    return -1;
  QORListPtrQORCell faces;
  if (body->GetCells(kFaceDimension, faces) == 0)
    return -1;
  // Counting leaves the body as it was: the surfaces that only the count made are taken out of
  // the container again, so that they do not reach a file written after it.
  std::vector<const QORSurface*> existing;
  // This pass must finish before the next one starts. HasSurface is asked first because GetSurface
  // can make a missing surface, which could then no longer be told from one that was there before.
  for (int i = 1; i <= faces.Size(); ++i) {
    const QORFace_var face(faces[i]);
    if (face && face->HasSurface())
      existing.push_back(face->GetSurface());
  }
  std::vector<QORULONG32> tags;
  std::vector<QORSurface*> made;
  for (int i = 1; i <= faces.Size(); ++i) {
    const QORFace_var face(faces[i]);
    if (!face)
      continue;
    QORSurface* surface = face->GetSurface();
    if (!surface)
      continue;
    // The tag is read now because the surface may be removed from its container below.
    tags.push_back(surface->GetPersistentTag());
    if (std::find(existing.begin(), existing.end(), surface) == existing.end() &&
        std::find(made.begin(), made.end(), surface) == made.end())
      made.push_back(surface);
  }
  // Removal waits until each face has been visited, since several faces may answer the same
  // surface. The list holds each made surface once, so none is removed twice.
  for (QORSurface* surface : made) {
    QORGeoFactory* container = surface->GetContainer();
    if (!container)
      continue;
    std::vector<QORIHRXObject*> used;
    // The used objects are collected while the surface is still in the container; the surface goes
    // first, then what it relied on.
    surface->CollectUsedObjects(used);
    container->Remove(surface);
    for (QORIHRXObject* object : used)
      container->Remove(object);
  }
  // std::unique drops adjacent repeats only, hence the sort: tags 7, 3, 7 become 3, 7, 7 and count
  // as 2.
  std::sort(tags.begin(), tags.end());
  return static_cast<int>(std::unique(tags.begin(), tags.end()) - tags.begin());
}

// Lists the interior knots where degree minus multiplicity falls below continuity. With indexMode
// 0 the table holds multiplicities, otherwise increasing positions in the full knot vector. The
// output arrays need room for nbKnots - 2 entries; numbers are zero-based, and refused input
// leaves count at 0.
void FindBreakingKnots(int indexMode, int continuity, int degree, int nbKnots,
                       const QORLONG32* table, const double* values, int& count, int* numbers,
                       double* knotValues) {
  count = 0;
  if (nbKnots < 3 || !table || !values || !numbers || !knotValues)
    return;
  // A malformed table would give negative multiplicities or positions outside the vector.
  for (int i = 0; i < nbKnots; ++i) {
    if (indexMode == 0 ? table[i] < 1 : (table[i] < 0 || (i > 0 && table[i] <= table[i - 1])))
      return;
  }
  for (int i = 1; i <= nbKnots - 2; ++i) {
    // In position mode the table 3, 5, 9 gives knot 1 the multiplicity 5 - 3 = 2. At degree 3 and
    // continuity 2, 3 - 2 = 1 is too low, so the knot is listed with values[5].
    const int multiplicity = indexMode == 0 ? table[i] : table[i] - table[i - 1];
    if (degree - multiplicity >= continuity)
      continue;
    numbers[count] = i;
    knotValues[count] = indexMode == 0 ? values[i] : values[table[i]];
    ++count;
  }
}
