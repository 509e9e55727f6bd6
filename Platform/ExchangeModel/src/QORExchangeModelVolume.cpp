// A volume of the exchange model.
#include "QORExchangeModelVolume.h"

#include "QORExchangeModelLists.h"
#include "QORExchangeModelNumerics.h"
#include "QORIExchangeShell.h"

#include <cmath>

// Collects shells and derives volume, centroid and area from their surface moments. Properties
// sums what the shells report and converts the totals, and GetGeometricProperties copies them out
// once they are valid.
QOR_IMPLEMENT_CLASS(QORExchangeModelVolume, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

QORExchangeModelVolume::QORExchangeModelVolume() = default;
QORExchangeModelVolume::~QORExchangeModelVolume() = default;

bool QORExchangeModelVolume::AddShell(QORExchangeModelShell* shell) {
  return QORExchangeModelLists::Append(_shells, shell);
}

QORExchangeModelShell* QORExchangeModelVolume::Shell(int i) const {
  // Indices run from 1 to ShellCount(), so index 1 reads element 0.
  if (i < 1 || i > ShellCount())
    return nullptr;
  return _shells[static_cast<std::size_t>(i - 1)].Ptr();
}

// Divergence theorem: V = 1/3 of the outward flux of the position; the first moment of volume
// is 1/2 the outward flux of (x^2, y^2, z^2) taken component-wise.
bool QORExchangeModelVolume::Properties(double& volume, QORMathVector& centre, double& area) const {
  double totalArea = 0.0, flux = 0.0;
  QORMathVector square;
  for (const auto& shell : _shells) {
    double a = 0.0, f = 0.0;
    QORMathVector first, s;
    if (!shell->Moments(a, first, f, s))
      return false;
    totalArea += a;
    flux += f;
    square += s;
  }
  const double v = flux / 3.0;
  // Written as a negation so that NaN fails too. No shells, or shells facing inward overall, also
  // end here.
  if (!(v > 0.0) || !std::isfinite(v))
    return false;
  volume = v;
  // For a unit cube with a corner at the origin, flux is 3 and square is (1,1,1), so v = 1 and the
  // centre is (0.5,0.5,0.5).
  centre = square * (0.5 / v);
  area = totalArea;
  return true;
}

QORListValQORIExchangeShell_var* QORExchangeModelVolume::EnumShells() {
  if (_shells.empty())
    return nullptr;
  return QORExchangeModelLists::NewList<QORIExchangeShell>(_shells);
}

HRESULT QORExchangeModelVolume::GetGeometricProperties(double* centre, double& volume,
                                                       double& area) {
  if (!centre)
    return E_INVALIDARG;
  double v = 0.0, a = 0.0;
  QORMathVector c;
  if (!Properties(v, c, a))
    return E_FAIL;
  QORExchangeModelNumerics::Write(c, centre);
  volume = v;
  area = a;
  return S_OK;
}
