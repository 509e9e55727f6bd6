// The boundary representation of an input document of the exchange model.
#pragma once

#include "QORBaseUnknown.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

class QORExchangeModelInputDocument;

/// The "BoundaryRepresentation" of an input document: its bodies and free geometrical elements.
/// Holds a reference on the document. Answers QORIExchangeRepresentation and
/// QORIExchangeBoundaryRepresentation.
class QORExchangeModelBoundaryRepresentation : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORExchangeModelBoundaryRepresentation)
public:
  /// A representation without document answers empty lists.
  QORExchangeModelBoundaryRepresentation();
  explicit QORExchangeModelBoundaryRepresentation(QORExchangeModelInputDocument* document);
  ~QORExchangeModelBoundaryRepresentation() override;

  // --- QORIExchangeRepresentation ---

  /// Writes "BoundaryRepresentation"; S_OK.
  HRESULT GetRepresentationType(QORUnicodeString& type);
  /// Sets document to the input document: S_OK; E_FAIL (untouched) without one.
  HRESULT GetInputDocument(QORIExchangeInputDocument_var& document);

  // --- QORIExchangeBoundaryRepresentation ---

  /// A new list of the document's bodies (null handles for elements that are not bodies; the
  /// caller owns and deletes it); null without document or when it cannot be made. mode is not
  /// read (callers pass 0).
  QORListValQORIExchangeBody_var* GetBodies(int mode = 0);
  /// A new list of the free geometrical elements (the caller owns it); null when there is none.
  QORListValQORBaseUnknown_var* GetGeometricalElements(int mode = 0);

private:
  QORExchangeModelInputDocument* _document = nullptr; // one reference held
};
