// A joined shell of the exchange model: surface elements to sew within a tolerance.
#pragma once

#include "QORExchangeInterfaceTypes.h"
#include "QORExchangeModelElement.h"
#include "QORVar.h"

#include <vector>

class QORExchangeModelFace;
class QORExchangeModelSurface;
class QORExchangeModelTrimmedSurface;

/// Elements an importer joins into one shell (trimmed surfaces, faces and surfaces, in the order
/// added), with the sewing tolerance. Answers QORIExchangeJoinedShell.
class QORExchangeModelJoinedShell : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelJoinedShell)
public:
  QORExchangeModelJoinedShell();
  ~QORExchangeModelJoinedShell() override;

  /// Appends an element; false for a null one.
  bool AddTrimmedSurface(QORExchangeModelTrimmedSurface* trimmed);
  bool AddFace(QORExchangeModelFace* face);
  bool AddSurface(QORExchangeModelSurface* surface);
  /// false, unchanged, for a negative or non-finite tolerance.
  bool SetTolerance(float tolerance);
  int Count() const { return static_cast<int>(_elements.size()); }

  /// A new list of the elements as they are (the caller owns and deletes it); null when it cannot
  /// be made.
  QORListValQORBaseUnknown_var* EnumElements();
  /// The sewing tolerance (0 unless set).
  float GetTolerance();

private:
  template <class I>
  bool Append(QORExchangeModelElement* element);

  std::vector<QORBaseUnknown_var> _elements;
  float _tolerance = 0.0f;
};
