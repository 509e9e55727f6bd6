// Importer of an exchange tabulated cylinder (QORIExchangeTabulatedCylinder) as one modeler
// extrusion per directrix piece.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedSurface.h"
#include "QORRawCollint.h"

/// The directrix is imported by the curve importer of its type; each piece it yields is extruded
/// along the direction between the begin and end lengths, bounded by the model size M (a length
/// above 2 M becomes +-10 M). The patches (nbU pieces by 1) are limited to the exchange box, its
/// u taken through the directrix importer's reparametrisation; a piece outside the box is left
/// out. The exchange unit square goes onto the union of the patches.
///
/// The U knots between patches are kept (for the 2D road) only when the pieces follow one
/// another along U: the curves of a composite, each with its own parameter, leave the loops to be
/// trimmed in 3D.
class PAXDREL_EXPORT QORPartImportedTabulatedCylinder : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedTabulatedCylinder)
public:
  /// The KO code of the directrix pieces.
  static constexpr int kKODirectrix = 19;

  /// The 2D road from QORDXUse2DOnSurf122.
  QORPartImportedTabulatedCylinder();
  /// Frees the knots and the KO list (the curves belong to the container).
  ~QORPartImportedTabulatedCylinder() override;

  /// Direction 1: the knots between the patches when kept; else count 0, knots untouched. A
  /// reusing importer that converted nothing answers its first importer's knots.
  void GetBreakingKnots(int direction, int& count, double*& knots) override;
  /// Appends one patch per directrix piece meeting the box (nbU by 1). A parabola or hyperbola
  /// directrix records status 4 and makes nothing; the other failures record the input's status
  /// and raise a QORPartError.
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// The XGM tabulated cylinder of input, filled once from its direction, lengths (as given) and
  /// the directrix's XGM curve; E_NOTIMPL with QORDXDontUseXGMOnTabul set.
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// Hands the recorded directrix pieces (code 19) to the document engine's KO geometry.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  using QORPartImportedSurface::RetrieveGeometry;

private:
  // Fields, in order.
  int _NbDirectrixPieces = 0;
  double* _UBreakingKnots = nullptr;
  QORListPtrQORBaseUnknown* _GeometryKO = nullptr;
  QORRawCollint _GeometryKOTypes;
  /// 1 once a conversion ran (a reusing importer never converts).
  int _Converted = 0;
};
