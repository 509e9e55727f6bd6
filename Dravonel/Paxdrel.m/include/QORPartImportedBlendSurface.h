// Importer of an exchange blend surface (QORIExchangeBlendSurface): the blend described to the
// exchange geometry model on its supports' and spine's own XGM elements, its C2 grid taken from
// the XGM blend.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedSurface.h"

class QORGeoFactory;

/// The blend is not computed here: the supports and the spine are converted into XGM elements by
/// importers of their own types (made for the occasion through the document engine), the XGM
/// blend is filled with them, its orientations and radius, and its C2 surfaces become the grid.
/// Made only by the document engine's dispatcher. The p-curves of a blend face are never laid
/// on the grid (can-use-2D 0 after every conversion): its loops trim in 3D.
class PAXDREL_EXPORT QORPartImportedBlendSurface : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedBlendSurface)
public:
  QORPartImportedBlendSurface();
  /// Frees the breaking knots.
  ~QORPartImportedBlendSurface() override;

  /// Count 0; direction 1 with a split in two gives its knot (no conversion splits, so a blend
  /// reports none).
  void GetBreakingKnots(int direction, int& count, double*& knots) override;
  /// The XGM blend's C2 grid, U piece outer; "QORPartImportedBlendSurface.Error.BlendKO" when the
  /// XGM element or its computation fails.
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// The XGM blend surface of input, filled once from the supports' and spine's own XGM elements
  /// and the blend's parameters, then linked to input.
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// With QORDXRetrieveGeomKO set (read at each call): the supports' patches (codes 3 and 4) and
  /// the spine's curves (code 5) as KO geometry; a support or spine without an importer gives
  /// nothing. Without the setting nothing.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  using QORPartImportedSurface::RetrieveGeometry;

private:
  /// A copy of surface through the container's clone manager: first the surface, second its
  /// copy; with split 1 the two are the halves of the U range, middle its middle. E_FAIL
  /// without a surface, container or copy.
  HRESULT CloneSurface(QORSurface* surface, unsigned char split, QORGeoFactory_var& container,
                       QORSurface_var& first, QORSurface_var& second, double& middle);

  int _NbSplitU = 0;
  double* _BreakingKnotsU = nullptr;
};
