// A joined shell of the exchange model: surfaces to sew within a tolerance.
#pragma once

#include "QORExchangeModelSurface.h"
#include "QORVar.h"

#include <vector>

/// Surfaces an importer joins into one shell, with the sewing tolerance. Answers
/// QORIExchangeJoinedShell.
class QORExchangeModelJoinedShell : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelJoinedShell)
public:
  QORExchangeModelJoinedShell();
  ~QORExchangeModelJoinedShell() override;

  /// Appends a surface; false for a null surface.
  bool AddSurface(QORExchangeModelSurface* surface);
  /// false, unchanged, for a negative or non-finite tolerance.
  bool SetTolerance(float tolerance);
  int Count() const { return static_cast<int>(_surfaces.size()); }

  /// A new list of the surfaces (the caller owns and deletes it); null when it cannot be made.
  QORListValQORIExchangeSurface_var* EnumElements();
  /// The sewing tolerance (0 unless set).
  float GetTolerance();

private:
  std::vector<QOR_var<QORExchangeModelSurface>> _surfaces;
  float _tolerance = 0.0f;
};
