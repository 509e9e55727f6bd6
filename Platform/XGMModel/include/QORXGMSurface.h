// Surface view of the exchange geometry model: what every surface kind answers.
#pragma once

#include "QORMathTransformation2D.h"
#include "QORSurface.h"
#include "QORXGMElement.h"

#include <vector>

/// Modes of QORXGMSurface::ResultSurfaces.
enum QORXGMResultMode {
  QORXGMReadResults = 0,  ///< append the stored surfaces to the list
  QORXGMStoreResults = 1, ///< store the list's surfaces
};

/// The view that every XGM surface kind shares. It keeps the C2 modeler surfaces that an
/// importer converted the surface into, with their grid counts and closure, so that a later
/// importer of the same input reuses them; it keeps the exchange parameter box of the input;
/// and the kinds whose exchange parameters a modeler surface can carry make that surface, the
/// support on which the XGM p-curves are built (CreateSurface).
class QORXGMSurface : public QORXGMElement {
  QOR_DECLARE_CLASS(QORXGMSurface)
public:
  ~QORXGMSurface() override;

  /// QORXGMReadResults appends the stored surfaces (none before a store) to surfaces and answers
  /// S_OK. QORXGMStoreResults stores the list's surfaces in their order, holding one reference
  /// on each, in place of those stored before, and forgets the result info (set it again with
  /// SetResultInfo); an empty list forgets everything. E_INVALIDARG, nothing changed, for a null
  /// surface in the list to store or another mode.
  HRESULT ResultSurfaces(int mode, QORListPtrQORSurface& surfaces);
  /// Stores the grid counts and closure of the stored surfaces: S_OK; E_INVALIDARG for a count
  /// below 1.
  HRESULT SetResultInfo(int nbU, int nbV, QORBoolean closedU, QORBoolean closedV);
  /// The stored result info: S_OK, or E_FAIL (arguments unchanged) when none is stored. Callers
  /// reuse the stored surfaces only when their number is nbU nbV.
  HRESULT GetResultInfo(int& nbU, int& nbV, QORBoolean& closedU, QORBoolean& closedV) const;

  /// Keeps the exchange parameter box of the input (uRange and vRange: start and end each):
  /// S_OK; E_INVALIDARG, nothing changed, for a null array or a range NaN, infinite or of zero
  /// width.
  HRESULT SetParamExtents(const double uRange[2], const double vRange[2]);
  /// The kept box: S_OK, or E_FAIL (arguments unchanged) when none was given; E_INVALIDARG for a
  /// null array.
  HRESULT GetParamExtents(double uRange[2], double vRange[2]) const;

  /// Makes in container the modeler surface that carries the element's exchange parameters:
  /// its point at toModeler(u, v) (modeler parameters) is the element's point at the exchange
  /// parameters (u, v). The container holds the surface; every call makes a new one. S_OK;
  /// otherwise surface is null and the answer is E_INVALIDARG for a null container, E_FAIL for an
  /// element not filled or data the container refuses, E_NOTIMPL for the kinds that have no such
  /// surface (every kind but the plane and the NURBS surface).
  virtual HRESULT CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                QORMathTransformation2D& toModeler);

protected:
  QORXGMSurface();

private:
  std::vector<QORSurface_var> _results;
  bool _hasResultInfo = false;
  int _nbU = 0;
  int _nbV = 0;
  QORBoolean _closedU = 0;
  QORBoolean _closedV = 0;
  bool _hasExtents = false;
  double _uRange[2] = {0.0, 0.0};
  double _vRange[2] = {0.0, 0.0};
};

using QORXGMSurface_var = QOR_var<QORXGMSurface>;
