// A parameter (u, v) on a surface.
#pragma once

class QORSurParam {
public:
  QORSurParam() = default;
  QORSurParam(double u, double v) : _u(u), _v(v) {}
  double GetParamU() const { return _u; }
  double GetParamV() const { return _v; }
  void SetParam(double u, double v) {
    _u = u;
    _v = v;
  }
  /// Distance between the two (u, v) points.
  double DistanceTo(const QORSurParam& other) const;
  bool operator==(const QORSurParam& o) const { return _u == o._u && _v == o._v; }

private:
  double _u = 0.0;
  double _v = 0.0;
};
