// A face of the exchange model.
#pragma once

#include "QORExchangeModelLoop.h"
#include "QORExchangeModelSurface.h"
#include "QORVar.h"

#include <vector>

/// A face: a region of its support surface bounded by loops (the first outer loop added is the
/// outer boundary). The face's normal is the surface's, or its opposite when the face's sense is
/// reversed with respect to the surface (IsParamReversed 1). Area and mass properties are
/// integrated over the loops' p-curves by Green's theorem. Answers
/// QORIExchangeFace, and QORIExchangeFaceCOPS once characteristic points are given.
class QORExchangeModelFace : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelFace)
public:
  QORExchangeModelFace();
  ~QORExchangeModelFace() override;

  void SetSurface(QORExchangeModelSurface* surface) { _surface = surface; }
  /// Appends a loop; false for a null loop.
  bool AddLoop(QORExchangeModelLoop* loop);
  void SetParamReversed(bool reversed) { _reversed = reversed; }
  /// Adds a smooth characteristic point with its number, or a sharp one.
  void AddSmoothPoint(int index, const QORMathPoint& point);
  void AddSharpPoint(const QORMathPoint& point);

  QORExchangeModelSurface* Surface() const { return _surface.Ptr(); }
  int LoopCount() const { return static_cast<int>(_loops.size()); }
  /// The i-th loop (1-based), null outside 1..LoopCount().
  QORExchangeModelLoop* Loop(int i) const;
  bool IsReversed() const { return _reversed; }
  /// The (u, v) box of the loops; false without loops or when a use has no p-curve.
  bool ParamBox(double low[2], double high[2]) const;
  /// Area, area-weighted centre and volume terms over the face (surface normal; the caller
  /// applies the face's sense); false when they cannot be integrated.
  bool Moments(double& area, QORMathVector& first, double& flux, QORMathVector& square) const;

  // --- QORIExchangeFace ---

  /// A new list of the loops (the caller owns and deletes it); null when it cannot be made.
  QORListValQORIExchangeLoop_var* EnumLoops();
  /// The support surface; null without one.
  QORIExchangeSurface_var GetSurface();
  /// 1 when the face's sense is reversed with respect to the surface, else 0.
  int IsParamReversed();
  /// Writes the area: S_OK; -1.0 when it cannot be computed (no surface, a loop without
  /// p-curves), still S_OK.
  HRESULT GetGeometricProperties(double& area);

  // --- QORIExchangeFaceCOPS ---

  /// Makes the points available and writes their numbers; S_OK.
  HRESULT GetNbVertices(int& smoothCount, int& sharpCount);
  /// Writes the i-th smooth point (from 1) and its number: S_OK; E_FAIL before GetNbVertices,
  /// for i out of range or a null point.
  HRESULT GetSmoothPoints(int i, int& index, double* point);
  /// Writes the i-th sharp point (from 1); index is left unwritten. S_OK; E_FAIL as for
  /// GetSmoothPoints.
  HRESULT GetSharpPoints(int i, int& index, double* point);

protected:
  bool AnswersInterface(const IID& iid) const override;

private:
  QOR_var<QORExchangeModelSurface> _surface;
  std::vector<QOR_var<QORExchangeModelLoop>> _loops;
  bool _reversed = false;
  std::vector<std::pair<int, QORMathPoint>> _smooth;
  std::vector<QORMathPoint> _sharp;
  bool _pointsMade = false;
};
