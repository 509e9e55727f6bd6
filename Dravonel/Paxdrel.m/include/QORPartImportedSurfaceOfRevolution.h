// Importer of an exchange surface of revolution (QORIExchangeSurfaceOfRevolution) as modeler
// revolution patches of its generatrix pieces.
#pragma once

#include "PaxdrelExport.h"
#include "QORMathPoint.h"
#include "QORMathTransformation2D.h"
#include "QORMathVector.h"
#include "QORPartImportedSurface.h"
#include "QORRawCollint.h"

class QORCurve;
class QORGeoFactory;

/// The exchange parameters are (generatrix parameter, angle in radians). The generatrix is
/// imported by the curve importer of its type; each piece it yields is swept about the axis. A
/// full turn (within the resolution) is made on [0, 2 pi] and, in split-surface mode, as two
/// half turns; a piece meeting the axis at both ends may be halved (QORDXSplitHalfCircle); a
/// piece crossing the axis elsewhere is reported (an ellipse is cut at the crossing).
///
/// A revolution patch has U along the generatrix and V about the axis. With one piece and the
/// 2D road, each patch is offered to the canonical recognition (a cylinder, or a sphere with
/// QORDXUse2DOnSurf120_Sphere) and replaced by what it finds; the map from the revolution
/// patch's parameters to the recognised surface's is applied after the base map. Otherwise the
/// patches' V factors are balanced so that their angular extents weigh like lengths.
///
/// The p-curves can be laid on the patches only when the pieces tile the generatrix's range (the
/// halves of a split curve, the C2 pieces of a B-spline) and at most one U knot separates them:
/// the curves of a composite, each with its own parameter, leave the loops to be trimmed in 3D.
class PAXDREL_EXPORT QORPartImportedSurfaceOfRevolution : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedSurfaceOfRevolution)
public:
  /// KO codes of the generatrix pieces: recorded before the axis test (no axis line could be
  /// made), recorded with the axis test.
  static constexpr int kKOBeforeAxisTest = 17;
  static constexpr int kKOWithAxisTest = 18;

  QORPartImportedSurfaceOfRevolution();
  /// Frees the knots and the KO list (the curves belong to the container).
  ~QORPartImportedSurfaceOfRevolution() override;

  /// The base map, then _MappingUV.
  void GetNewParams(int n, double* newParams, double* oldParams) override;
  /// Direction 1 the U knot, direction 2 the V knot (at most one each); another direction 0 and
  /// null. A reusing importer that converted nothing answers its first importer's knots.
  void GetBreakingKnots(int direction, int& count, double*& knots) override;
  /// Appends the patches piece by piece (within a piece the first half turn first) and sets the
  /// counts. Failures record the input's status and raise a QORPartError (see the class
  /// comment for the cases the conversion goes on with).
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// The XGM surface of revolution of input, filled once from its axis, angles (as given) and
  /// the generatrix's XGM curve; E_NOTIMPL with QORDXDontUseXGMOnRevol set.
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// Hands the recorded generatrix pieces, with their KO codes, to the document engine's KO
  /// geometry; nothing when none was recorded.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  using QORPartImportedSurface::RetrieveGeometry;

  /// Lowers bound to max(d, 100 r) when profile is a line that comes within d of the axis
  /// (origin, direction) between its limits (within 100 r), r the resolution of its container;
  /// a line parallel to the axis, or any other curve, leaves bound.
  void BoundRadiusForLineGeneratrix(QORCurve* profile, const QORMathPoint& axisOrigin,
                                    const QORMathVector& axisDirection, double& bound) const;

private:
  /// The generatrix range the exchange limits give: S_OK with min and max (an unbounded side at
  /// 10 model sizes, 1 with QORDXSuite358927_1 cleared), else the curve's own extents.
  /// startPoint and endPoint receive the limit points (std::malloc arrays the caller frees).
  HRESULT ManageGeneratrixCurveLimits(QORBaseUnknown_var& curve, QORBaseUnknown_var& limits,
                                      QORGeoFactory* container, double*& startPoint,
                                      double*& endPoint, double& min, double& max);
  /// Offers patch (over limits) to the canonical recognition; a recognised surface with its map
  /// replaces patch (the map into map). Answers whether a surface was recognised at all.
  bool RecognizeCanonic(QORGeoFactory* container, QORSurface*& patch, const QORSurLimits& limits,
                        QORMathTransformation2D& map, bool first);
  /// Gives each revolution patch of surfaces the V factor b / its angular extent.
  void BalancePatches(QORListPtrQORSurface& surfaces, const QORMathPoint& origin,
                      const QORMathVector& axis, QORGeoFactory* container) const;
  /// Appends curve to the KO list with code.
  void RecordKO(QORCurve* curve, int code);
  /// Replaces a knot array by one value.
  static void SetOneKnot(int& count, double*& knots, double value);

  // Fields, in order.
  QORMathTransformation2D _MappingUV;
  int _NbUBreakingKnots = 0;
  double* _UBreakingKnots = nullptr;
  int _NbVBreakingKnots = 0;
  double* _VBreakingKnots = nullptr;
  QORListPtrQORBaseUnknown* _GeometryKO = nullptr;
  QORRawCollint _GeometryKOTypes;
  /// 1 once a conversion ran (a reusing importer never converts).
  int _Converted = 0;
};
