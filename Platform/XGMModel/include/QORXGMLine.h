// XGM line: a straight segment given by a point of the line and its two end points.
#pragma once

#include "QORXGMCurve.h"

/// Kind QORXGMKindLine. Filled with a point of the line, its start point and its end point;
/// CreateCurve makes the modeler line from start to end (origin start, parameter the length
/// from it, limits [0, length]).
class QORXGMLine : public QORXGMCurve {
  QOR_DECLARE_CLASS(QORXGMLine)
public:
  QORXGMLine();
  ~QORXGMLine() override;
  /// QORXGMKindLine.
  int GetType() const override;

  /// Fills the line: S_OK; E_INVALIDARG, nothing changed, for a NaN or infinite coordinate or
  /// start and end within the resolution of the element's container of each other (equal, for
  /// an element without container).
  HRESULT SetLine(const QORMathPoint& point, const QORMathPoint& start, const QORMathPoint& end);
  /// The three points of SetLine: S_OK, or E_FAIL (arguments unchanged) before it.
  HRESULT GetLine(QORMathPoint& point, QORMathPoint& start, QORMathPoint& end) const;

  HRESULT CreateCurve(QORGeoFactory* container, QORCurve*& curve) override;

private:
  bool _filled = false;
  QORMathPoint _point;
  QORMathPoint _start;
  QORMathPoint _end;
};

using QORXGMLine_var = QOR_var<QORXGMLine>;
