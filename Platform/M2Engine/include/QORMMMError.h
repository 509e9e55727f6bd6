// Error object of the MMM transfer engine: why an M2 object failed, with its catalogue, message
// identifier and a diagnostic text.
#pragma once

#include "QORMotorError.h"

/// The failures the engine reports. The number is the one in the message identifier.
enum QORMMMErrorCode : unsigned int {
  QORMMMErrorNoSurface = 401,    ///< a face without surface, a surface without patch
  QORMMMErrorSurfaceGrid = 402,  ///< patches that do not make one surface
  QORMMMErrorEmptyLoop = 403,    ///< a loop without edge
  QORMMMErrorEdgeGeometry = 404, ///< an edge without geometry usable on its face
  QORMMMErrorInvalidFace = 405,  ///< a face the kernel cannot build, or its checker rejects
  QORMMMErrorNotTransferable =
      406,                        ///< an object of another engine, or a kind not transferred alone
  QORMMMErrorEmptyShell = 407,    ///< a shell none of whose faces transferred
  QORMMMErrorKernelFailure = 408, ///< the kernel failed on the object
  QORMMMErrorNoContainer = 409,   ///< no geometric container to make the body in
  QORMMMErrorInvalidDomain = 410, ///< a loop not closed, or leaving its surface's domain
  QORMMMErrorHoleOutside = 411,   ///< an inner loop outside the outer loop
  QORMMMErrorIntersectingLoops = 412, ///< loops of a face that cross, or a loop crossing itself
  QORMMMErrorThinFace = 414,          ///< a face thinner than the confusion tolerance
};

/// Catalogue names of the engine's messages.
constexpr const char* QORMMMCatalogGeometry = "QORInteropQorgeoError";
constexpr const char* QORMMMCatalogEngine = "QORM2Y7CatalogError";

/// One row of the engine's message table: code, catalogue, message identifier.
struct QORMMMErrorKey {
  QORMMMErrorCode code;
  const char* catalog;
  const char* key;
};

/// A platform error (a QORMotorError) whose message identifier is a text key: "ThinFaceERR_414",
/// "InvalidDomainERR_410", "HoleOutsideERR_411" and "IntersectingLoopsERR_412" in the catalogue
/// "QORInteropQorgeoError",
/// the engine's own keys ("NoSurfaceERR_401" ... "NoContainerERR_409") in "QORM2Y7CatalogError".
/// GetMsgCatalog and GetNLSDiagnostic are QORError's; GetMsgId answers the text key (the number
/// stays readable as QORError::GetMsgId).
class QORMMMError : public QORMotorError {
  QOR_DECLARE_CLASS(QORMMMError)
  QOR_DECLARE_ERROR(QORMMMError, QORMotorError)
public:
  /// An error without code (key "", catalogue "QORM2Y7CatalogError").
  QORMMMError();
  /// The error of code with its catalogue and key from the table and the diagnostic text (copied;
  /// null gives the key). An unknown code gives the key "UnknownERR_<code>".
  QORMMMError(QORMMMErrorCode code, const char* diagnostic);
  QORMMMError(const QORMMMError& other);
  ~QORMMMError() override;

  /// The message identifier (text key).
  const QORUnicodeString& GetMsgId() const { return _key; }
  /// The code (the number of the key).
  QORMMMErrorCode GetCode() const { return _code; }

  /// The table of every key the engine reports, in code order; count receives its size.
  static const QORMMMErrorKey* GetKeyTable(int& count);

private:
  QORMMMErrorCode _code;
  QORUnicodeString _key;
};
