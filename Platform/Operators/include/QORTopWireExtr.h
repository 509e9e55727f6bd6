// A wire body on curves taken as they are: the older wire factory's operator.
#pragma once

#include "QORTopWire.h"

/// The wire operator of QORCreateTopOldWire: a QORTopWire on the curves' current limits (unless
/// limits are given) in their own orientation (unless orientations are given). Results and run
/// codes are QORTopWire's.
class QORTopWireExtr : public QORTopWire {
  QOR_DECLARE_CLASS(QORTopWireExtr)
public:
  ~QORTopWireExtr() override;

protected:
  QORTopWireExtr(QORGeoFactory* container, QORTopData* data, int count, QORCurve* const* curves,
                 const QORCrvLimits* limits, const short* orientations);

private:
  friend QORTopWireExtr* QORCreateTopOldWire(QORGeoFactory*, QORTopData*, int, QORCurve* const*,
                                             const QORCrvLimits*, const short*);
};

/// A new wire operator on count curves (typically one), null limits and orientations taking the
/// curves as they are; the caller removes it. Null for a null container, count < 1, a null array
/// of curves or a null curve in it.
QORTopWireExtr* QORCreateTopOldWire(QORGeoFactory* container, QORTopData* data, int count,
                                    QORCurve* const* curves, const QORCrvLimits* limits = nullptr,
                                    const short* orientations = nullptr);
/// The same factory under its other spelling.
inline QORTopWireExtr* QORPGMCreateTopOldWire(QORGeoFactory* container, QORTopData* data, int count,
                                              QORCurve* const* curves,
                                              const QORCrvLimits* limits = nullptr,
                                              const short* orientations = nullptr) {
  return QORCreateTopOldWire(container, data, count, curves, limits, orientations);
}
