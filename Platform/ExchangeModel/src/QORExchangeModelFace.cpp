// A face of the exchange model.
#include "QORExchangeModelFace.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelFaceIntegrator.h"
#include "QORExchangeModelLists.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangeSurface.h"

// Holds a face as a surface, its loops and two lists of points, and answers queries on them. Area
// and the other moments are integrated afresh from surface and loops at each request, with nothing
// cached. The point lists need an order of calls: GetNbVertices must run before GetSmoothPoints or
// GetSharpPoints will answer. Callers count loops and points from 1.
QOR_IMPLEMENT_CLASS(QORExchangeModelFace, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

QORExchangeModelFace::QORExchangeModelFace() = default;
QORExchangeModelFace::~QORExchangeModelFace() = default;

bool QORExchangeModelFace::AddLoop(QORExchangeModelLoop* loop) {
  return QORExchangeModelLists::Append(_loops, loop);
}

void QORExchangeModelFace::AddSmoothPoint(int index, const QORMathPoint& point) {
  _smooth.emplace_back(index, point);
}

void QORExchangeModelFace::AddSharpPoint(const QORMathPoint& point) { _sharp.push_back(point); }

bool QORExchangeModelFace::AnswersInterface(const IID& iid) const {
  // The interface is denied while both lists are empty, so a caller that gets it has at least one
  // point to read.
  if (iid == IID_QORIExchangeFaceCOPS)
    return !_smooth.empty() || !_sharp.empty();
  return QORExchangeModelElement::AnswersInterface(iid);
}

QORExchangeModelLoop* QORExchangeModelFace::Loop(int i) const {
  if (i < 1 || i > LoopCount())
    return nullptr;
  return _loops[static_cast<std::size_t>(i - 1)].Ptr();
}

bool QORExchangeModelFace::ParamBox(double low[2], double high[2]) const {
  return QORExchangeModelLoopsParamBox(_loops, low, high);
}

// The face's _reversed flag is not applied here: flux and square refer to the surface's own
// normal. The outputs stay untouched on failure.
bool QORExchangeModelFace::Moments(double& area, QORMathVector& first, double& flux,
                                   QORMathVector& square) const {
  if (!_surface)
    return false;
  // Plain pointers for the integrator; _loops keeps holding the loops meanwhile.
  std::vector<const QORExchangeModelLoop*> loops;
  for (const auto& loop : _loops)
    loops.push_back(loop.Ptr());
  QORExchangeModelFaceMoments moments;
  if (!QORExchangeModelIntegrateFace(*_surface, loops, moments))
    return false;
  area = moments.area;
  first = moments.first;
  flux = moments.flux;
  square = moments.square;
  return true;
}

QORListValQORIExchangeLoop_var* QORExchangeModelFace::EnumLoops() {
  return QORExchangeModelLists::NewList<QORIExchangeLoop>(_loops);
}

QORIExchangeSurface_var QORExchangeModelFace::GetSurface() {
  return QORIExchangeSurface_var(static_cast<QORBaseUnknown*>(_surface.Ptr()));
}

int QORExchangeModelFace::IsParamReversed() { return _reversed ? 1 : 0; }

HRESULT QORExchangeModelFace::GetGeometricProperties(double& area) {
  double value = 0.0, flux = 0.0;
  QORMathVector first, square;
  // Failure shows in the value, not in the result code: a face without a surface gives -1 and
  // S_OK.
  area = Moments(value, first, flux, square) ? value : -1.0;
  return S_OK;
}

HRESULT QORExchangeModelFace::GetNbVertices(int& smoothCount, int& sharpCount) {
  smoothCount = static_cast<int>(_smooth.size());
  sharpCount = static_cast<int>(_sharp.size());
  // Opens the two point getters, which fail until the counts have been asked for.
  _pointsMade = true;
  return S_OK;
}

HRESULT QORExchangeModelFace::GetSmoothPoints(int i, int& index, double* point) {
  if (!_pointsMade || !point || i < 1 || i > static_cast<int>(_smooth.size()))
    return E_FAIL;
  const auto& entry = _smooth[static_cast<std::size_t>(i - 1)];
  index = entry.first;
  entry.second.GetCoord(point);
  return S_OK;
}

HRESULT QORExchangeModelFace::GetSharpPoints(int i, int&, double* point) {
  if (!_pointsMade || !point || i < 1 || i > static_cast<int>(_sharp.size()))
    return E_FAIL;
  _sharp[static_cast<std::size_t>(i - 1)].GetCoord(point);
  return S_OK;
}
