// Limits of a surface: a box [uMin, uMax] x [vMin, vMax] in its parameters, possibly empty.
#pragma once

#include "QORSurParam.h"

class QORMathTransformation2D;

class QORSurLimits {
public:
  /// An empty box.
  QORSurLimits() = default;
  /// The box of the two corners (in any order). With verification mode 1, NaN gives empty.
  QORSurLimits(const QORSurParam& low, const QORSurParam& high, int verification = 1);
  QORSurLimits(double uMin, double vMin, double uMax, double vMax);

  bool IsEmpty() const { return _empty; }
  void SetEmpty() { _empty = true; }
  QORSurParam GetLow() const { return QORSurParam(_uMin, _vMin); }
  QORSurParam GetHigh() const { return QORSurParam(_uMax, _vMax); }
  QORSurParam GetMiddle() const {
    return QORSurParam(0.5 * (_uMin + _uMax), 0.5 * (_vMin + _vMax));
  }
  void SetLow(const QORSurParam& low);
  void SetHigh(const QORSurParam& high);
  void GetExtremities(double& uMin, double& vMin, double& uMax, double& vMax) const;
  double GetLowU() const { return _uMin; }
  double GetLowV() const { return _vMin; }
  double GetHighU() const { return _uMax; }
  double GetHighV() const { return _vMax; }
  /// Whether other (non-empty) lies inside this box grown by tolerance.
  bool IsContaining(const QORSurLimits& other, double tolerance = 0.0) const;
  bool IsContaining(const QORSurParam& p, double tolerance = 0.0) const;
  /// Grows this box to hold other (union); an empty other changes nothing.
  void AddInside(const QORSurLimits& other);
  void AddInside(const QORSurParam& p);
  /// Keeps the common part of the two boxes; empty when they do not meet.
  void SetToIntersection(const QORSurLimits& other);
  /// Replaces the box by the bounding box of its transformed corners.
  void ApplyTransformation2D(const QORMathTransformation2D& t);

private:
  double _uMin = 0.0, _vMin = 0.0, _uMax = 0.0, _vMax = 0.0;
  bool _empty = true;
};
