// A volume of the exchange model.
#pragma once

#include "QORExchangeModelShell.h"
#include "QORVar.h"

#include <vector>

/// A volume bounded by shells (the outer one and voids). Its volume is the divergence-theorem sum
/// over the shells' faces with their outward senses; its area the shells' area. Answers
/// QORIExchangeVolume.
class QORExchangeModelVolume : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelVolume)
public:
  QORExchangeModelVolume();
  ~QORExchangeModelVolume() override;

  /// Appends a bounding shell; false for a null shell.
  bool AddShell(QORExchangeModelShell* shell);
  int ShellCount() const { return static_cast<int>(_shells.size()); }
  QORExchangeModelShell* Shell(int i) const;
  /// Volume, centre of gravity and area; false when a face cannot be integrated or the volume
  /// is not positive.
  bool Properties(double& volume, QORMathVector& centre, double& area) const;

  /// A new list of the shells (the caller owns and deletes it); null when there is none or the
  /// list cannot be made.
  QORListValQORIExchangeShell_var* EnumShells();
  /// Writes the centre of gravity, the volume and the area: S_OK; E_INVALIDARG for a null centre,
  /// E_FAIL (nothing written) when they cannot be computed.
  HRESULT GetGeometricProperties(double* centre, double& volume, double& area);

private:
  std::vector<QOR_var<QORExchangeModelShell>> _shells;
};
