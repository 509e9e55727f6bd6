// A shell of the exchange model.
#include "QORExchangeModelShell.h"

#include "QORExchangeModelNumerics.h"
#include "QORIExchangeFace.h"
#include "QORRawCollint.h"

#include <cmath>
#include <map>
#include <new>

// Collects faces, each with an orientation of 1 or -1 at the same index of a parallel list, and
// derives closedness, area, centroid and enclosed volume from them. Moments sums over the faces
// and feeds both EnclosedVolume and GetGeometricProperties. Orientations are read from outside in
// two steps: EnumFaces builds the array, then GetFacesOrientations lends it out.
QOR_IMPLEMENT_CLASS(QORExchangeModelShell, QORClassPlain, QORExchangeModelElement, QORNullLateType,
                    "ExchangeModel")

QORExchangeModelShell::QORExchangeModelShell() = default;
QORExchangeModelShell::~QORExchangeModelShell() = default;

bool QORExchangeModelShell::AddFace(QORExchangeModelFace* face, int orientation) {
  if (!face || (orientation != 1 && orientation != -1))
    return false;
  _faces.emplace_back(face);
  _orientations.push_back(orientation);
  return true;
}

void QORExchangeModelShell::SetClosed(bool closed) { _closed = closed ? 1 : 0; }

bool QORExchangeModelShell::SetTolerance(float tolerance) {
  if (!(tolerance >= 0.0f) || !std::isfinite(tolerance))
    return false;
  _tolerance = tolerance;
  return true;
}

QORListValQORBaseUnknown_var* QORExchangeModelShell::EnumElements() {
  auto* list = new (std::nothrow) QORListValQORBaseUnknown_var(FaceCount());
  if (!list)
    return nullptr;
  for (const auto& face : _faces) {
    QORIExchangeFace_var view(static_cast<QORBaseUnknown*>(face.Ptr()));
    list->Append(QORBaseUnknown_var(view.Ptr()));
  }
  return list;
}

float QORExchangeModelShell::GetTolerance() { return _tolerance; }

QORExchangeModelFace* QORExchangeModelShell::Face(int i) const {
  if (i < 1 || i > FaceCount())
    return nullptr;
  return _faces[static_cast<std::size_t>(i - 1)].Ptr();
}

int QORExchangeModelShell::Orientation(int i) const {
  if (i < 1 || i > FaceCount())
    return 0;
  return _orientations[static_cast<std::size_t>(i - 1)];
}

bool QORExchangeModelShell::Closed() const {
  // SetClosed stores 0 or 1, and either one settles the answer; a negative value leaves it to the
  // edge count below.
  if (_closed >= 0)
    return _closed == 1;
  if (_faces.empty())
    return false;
  std::map<const QORExchangeModelEdge*, int> uses;
  for (const auto& face : _faces)
    for (int l = 1; l <= face->LoopCount(); ++l) {
      const QORExchangeModelLoop* loop = face->Loop(l);
      for (int i = 1; i <= loop->Count(); ++i) {
        const QORExchangeModelEdge* edge = loop->Use(i)->Edge();
        if (!edge)
          return false;
        // An edge that one face uses twice counts as two. In a closed box each of the 12 edges is
        // shared by two faces; taking one face away leaves four edges with a single use, and the
        // shell is open.
        ++uses[edge];
      }
    }
  for (const auto& entry : uses)
    if (entry.second != 2)
      return false;
  return true;
}

bool QORExchangeModelShell::Moments(double& area, QORMathVector& first, double& flux,
                                    QORMathVector& square) const {
  area = 0.0;
  flux = 0.0;
  first = square = QORMathVector();
  for (std::size_t i = 0; i < _faces.size(); ++i) {
    double a = 0.0, f = 0.0;
    QORMathVector c, s;
    if (!_faces[i]->Moments(a, c, f, s))
      return false;
    // The face's outward sense: its orientation in the shell and its own sense on the surface.
    const double sense = _orientations[i] * (_faces[i]->IsReversed() ? -1.0 : 1.0);
    area += a;
    first += c;
    // Flux and square depend on the side the normal points to, so they carry the sense; area and
    // first moment do not. An orientation of -1 on a reversed face gives 1.
    flux += f * sense;
    square += s * sense;
  }
  return true;
}

bool QORExchangeModelShell::EnclosedVolume(double& volume) const {
  double area = 0.0, flux = 0.0;
  QORMathVector first, square;
  if (!Closed() || !Moments(area, first, flux, square) || !std::isfinite(flux))
    return false;
  // By the divergence theorem the flux of the position vector out of a closed surface is three
  // times its volume: a unit cube with a corner at the origin gets 1 from each of three faces and
  // 0 from the others, so 3 / 3 = 1. Faces oriented inwards give a negative volume.
  volume = flux / 3.0;
  return true;
}

QORListValQORIExchangeFace_var* QORExchangeModelShell::EnumFaces() {
  auto* list = new (std::nothrow) QORListValQORIExchangeFace_var(FaceCount());
  auto* orientations = new (std::nothrow) QORRawCollint(FaceCount());
  if (!list || !orientations) {
    delete list;
    delete orientations;
    return nullptr;
  }
  for (std::size_t i = 0; i < _faces.size(); ++i) {
    list->Append(QORIExchangeFace_var(static_cast<QORBaseUnknown*>(_faces[i].Ptr())));
    orientations->Append(_orientations[i]);
  }
  // Frees the previous array, so a pointer obtained earlier from GetFacesOrientations is no longer
  // valid.
  _enumerated.reset(orientations);
  return list;
}

HRESULT QORExchangeModelShell::GetFacesOrientations(QORRawCollint*& orientations) {
  if (!_enumerated)
    return S_FALSE;
  orientations = _enumerated.get();
  return S_OK;
}

HRESULT QORExchangeModelShell::IsReversed() { return _reversed ? S_OK : E_FAIL; }

HRESULT QORExchangeModelShell::IsClosed() { return Closed() ? S_OK : E_FAIL; }

HRESULT QORExchangeModelShell::GetGeometricProperties(double* centre, double& area) {
  if (!centre)
    return E_INVALIDARG;
  double a = 0.0, flux = 0.0;
  QORMathVector first, square;
  // An empty shell has zero area and stops here, before the division, with the outputs untouched.
  if (!Moments(a, first, flux, square) || !(a > 0.0))
    return S_FALSE;
  QORExchangeModelNumerics::Write(first / a, centre);
  area = a;
  return S_OK;
}
