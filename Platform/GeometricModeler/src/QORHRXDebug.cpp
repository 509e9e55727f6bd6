// Debug services of the modeler.
#include "QORHRXDebug.h"

#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORHRXCheckBehavior.h"
#include "QORHRXRootContainer.h"
#include "QORHRXStream.h"
#include "QORIHRXObjectsSave.h"
#include "QORVRAXFile.h"

// Gives debugging tools one shared, stateless entry point to the modeler: display attributes of
// objects, lists of non-persistent roots, saving a container and measuring an object's saved size.
// The display methods accept a null object and do nothing, or report a neutral value, while Save
// raises an error when its container or file name is missing.
QORHRXDebug* QORHRXDebug::GetHRXImplement() {
  static QORHRXDebug debug;
  return &debug;
}

void QORHRXDebug::GetColor(const QORIHRXObject* object, int& r, int& g, int& b) const {
  // A null object leaves all three at -1.
  r = g = b = -1;
  if (object)
    object->GetDebugColor(r, g, b);
}

void QORHRXDebug::PutColor(QORIHRXObject* object, int r, int g, int b) const {
  if (object)
    object->PutDebugColor(r, g, b);
}

bool QORHRXDebug::IsNoShow(const QORIHRXObject* object) const {
  return object && object->IsNoShow();
}

void QORHRXDebug::NoShow(QORIHRXObject* object) const {
  if (object)
    object->SetNoShow(true);
}

void QORHRXDebug::Show(QORIHRXObject* object) const {
  if (object)
    object->SetNoShow(false);
}

void QORHRXDebug::GetNotPersistent(const QORGeoFactory* container, QORListPtrQORIHRXObject& roots,
                                   QORListPtrQORIHRXObject& elements) const {
  if (!container)
    return;
  // Next walks the roots only, so parts that are not roots are not examined. Both lists are
  // appended to, not cleared.
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root)) {
    if (root->IsPersistent())
      continue;
    roots.Append(root);
    elements.Append(root);
  }
}

int QORHRXDebug::Save(const QORGeoFactory* container, const char* fileName, int,
                      int version) const {
  // Throw must not return, because the write below dereferences container.
  if (!container || !fileName)
    (new QORError(0, "QORGeometricModeler", "VRAX file: nothing to save or no file name"))
        ->Throw("QORHRXDebug", __LINE__);
  QORVRAXFile::Write(*container, fileName, version);
  return 0;
}

// True only for level 1, and only while the installed behaviour asks for geometric checking; the
// container is tested for null but not otherwise consulted.
bool QORHRXDebug::CheckLevel(const QORGeoFactory* container, int level) const {
  constexpr int kContinuityLevel = 1;
  if (!container || level != kContinuityLevel)
    return false;
  const QORHRXCheckBehavior* behavior = QORHRXCheckBehavior::GetInstalled();
  return behavior && behavior->GetDefinition() == QORHRXCheckGeometric;
}

// Measured by really saving the object to a temporary stream; a failed save gives 0, the same as a
// null object.
std::size_t QORHRXDebug::GetCumulatedStreamSize(const QORIHRXObject* object) const {
  if (!object)
    return 0;
  QORListPtrQORIHRXObject list;
  list.Append(const_cast<QORIHRXObject*>(object));
  QORHRXStream stream;
  QORIHRXObjectsSave saver;
  return saver.Save(stream, &list) == QORIHRXObjectsSave::kOk ? stream.GetLength() : 0;
}

// The leading :: selects the free function; without it the call would find this method and recurse
// forever.
void QORHRXDebug::QORCloseHRXContainer(QORGeoFactory* container) {
  ::QORCloseHRXContainer(container);
}
