// Error objects of the MMM transfer engine and the table of their keys.
#include "QORMMMError.h"

#include <iterator>
#include <string>

// Makes the engine's error objects from a code, using one table for both the text key and the
// catalogue. A code without an entry still gives a complete error, with a generated key and the
// engine's catalogue.
QOR_IMPLEMENT_CLASS(QORMMMError, QORClassPlain, QORMotorError, QORNullLateType, "M2Engine")
QOR_IMPLEMENT_ERROR(QORMMMError)

namespace {
// In code order; the geometric checks are the interoperability catalogue's.
constexpr QORMMMErrorKey kKeys[] = {
    {QORMMMErrorNoSurface, QORMMMCatalogEngine, "NoSurfaceERR_401"},
    {QORMMMErrorSurfaceGrid, QORMMMCatalogEngine, "SurfaceGridERR_402"},
    {QORMMMErrorEmptyLoop, QORMMMCatalogEngine, "EmptyLoopERR_403"},
    {QORMMMErrorEdgeGeometry, QORMMMCatalogEngine, "EdgeGeometryERR_404"},
    {QORMMMErrorInvalidFace, QORMMMCatalogEngine, "InvalidFaceERR_405"},
    {QORMMMErrorNotTransferable, QORMMMCatalogEngine, "NotTransferableERR_406"},
    {QORMMMErrorEmptyShell, QORMMMCatalogEngine, "EmptyShellERR_407"},
    {QORMMMErrorKernelFailure, QORMMMCatalogEngine, "KernelFailureERR_408"},
    {QORMMMErrorNoContainer, QORMMMCatalogEngine, "NoContainerERR_409"},
    {QORMMMErrorInvalidDomain, QORMMMCatalogGeometry, "InvalidDomainERR_410"},
    {QORMMMErrorHoleOutside, QORMMMCatalogGeometry, "HoleOutsideERR_411"},
    {QORMMMErrorIntersectingLoops, QORMMMCatalogGeometry, "IntersectingLoopsERR_412"},
    {QORMMMErrorThinFace, QORMMMCatalogGeometry, "ThinFaceERR_414"},
};

// Searches by code rather than by position, so gaps in the codes do no harm. The pointer refers to
// the static table and stays valid; null means no entry, which both callers handle.
const QORMMMErrorKey* KeyOf(QORMMMErrorCode code) {
  for (const QORMMMErrorKey& key : kKeys)
    if (key.code == code)
      return &key;
  return nullptr;
}

// A code 999 without entry gives "UnknownERR_999".
QORUnicodeString KeyText(QORMMMErrorCode code) {
  if (const QORMMMErrorKey* key = KeyOf(code))
    return key->key;
  return QORUnicodeString(
      ("UnknownERR_" + std::to_string(static_cast<unsigned int>(code))).c_str());
}

const char* CatalogOf(QORMMMErrorCode code) {
  const QORMMMErrorKey* key = KeyOf(code);
  return key ? key->catalog : QORMMMCatalogEngine;
}
} // namespace

// The table is not consulted here: the code is 0 and the key is left empty.
QORMMMError::QORMMMError()
    : QORMotorError(0, QORMMMCatalogEngine, ""), _code(static_cast<QORMMMErrorCode>(0)) {}

QORMMMError::QORMMMError(QORMMMErrorCode code, const char* diagnostic)
    : QORMotorError(static_cast<unsigned int>(code), CatalogOf(code), ""), _code(code),
      _key(KeyText(code)) {
  // Null and empty diagnostics are both replaced by the key, so a thin face error without text
  // reads "ThinFaceERR_414". The key is already set, as members are initialised before this body
  // runs.
  SetNLSDiagnostic(diagnostic && *diagnostic ? diagnostic : _key.ConvertToChar());
}

QORMMMError::QORMMMError(const QORMMMError& other)
    : QORMotorError(other), _code(other._code), _key(other._key) {}

QORMMMError::~QORMMMError() = default;

// The count follows the array, so a new entry needs no change here. The caller must not free the
// table.
const QORMMMErrorKey* QORMMMError::GetKeyTable(int& count) {
  count = static_cast<int>(std::size(kKeys));
  return kKeys;
}
