// Importer of an exchange offset surface (QORIExchangeOffsetSurface): its basis converted by the
// basis's own importer, each basis patch offset by the modeler's offset operator.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedSurface.h"
#include "QORRawCollint.h"

/// The basis is not converted here: an importer of the basis's exchange type makes its C2 grid
/// (directly, or through the patches cached on the basis's XGM surface), and every basis patch is
/// offset on its own limits. The offset patches keep their basis patch's (u, v), so the grid has
/// the basis's counts and order and, on the direct road, a p-curve of the offset face maps through
/// the basis importer's own map and breaking knots as it would on the basis.
///
/// The sign of the distance is chosen per patch: with a reference direction d, a patch whose
/// normal at the middle of its limits points against d is offset by minus the distance; a
/// direction whose three components are below the resolution counts as absent.
class PAXDREL_EXPORT QORPartImportedOffsetSurface : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedOffsetSurface)
public:
  QORPartImportedOffsetSurface();
  /// Empties and deletes the basis patch list, releases the basis importer.
  ~QORPartImportedOffsetSurface() override;

  /// On the direct road the basis importer's map (its class map, knot tables and mappings all
  /// apply, as the patches keep its parameters); through the XGM road, or before a conversion,
  /// the base map.
  void GetNewParams(int n, double* newParams, double* oldParams) override;
  /// Count 0 and knots null, then the basis importer's answer when there is one (a reusing
  /// importer without one answers its first importer's).
  void GetBreakingKnots(int direction, int& count, double*& knots) override;
  /// The conversion of the direct road: CreateC2OffsetSurface(surfaces, nbU, nbV, 0).
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// The XGM offset surface of input, filled once (the basis's XGM surface and the offset as
  /// given) and linked to input.
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;
  /// Every basis patch that was offset, as KO geometry with code 15; nothing before a conversion.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  using QORPartImportedSurface::RetrieveGeometry;

  /// The offset's C2 patches through the cache on its own XGM surface, converting on the XGM road
  /// (the basis's patches from the basis's XGM cache, can-use-2D 0) and storing them there when
  /// none are cached. Always S_OK. This hides the base's member of that name: the other importers
  /// call the base's, which for an offset importer runs this class's GetXGMElement and CreateC2
  /// (the direct road), and only a caller holding an offset importer reaches this one.
  virtual HRESULT GetResultingSurfaceFromXGM(QORBaseUnknown_var& input,
                                             QORPartInterface* documentEngine,
                                             QORListPtrQORSurface& surfaces, int& nbU, int& nbV,
                                             unsigned char& closedU, unsigned char& closedV);

  /// The property type of the input's basis surface; empty when the input is not an offset
  /// surface or its basis has no property.
  QORUnicodeString GetBasisSurfaceType();

  /// Type code of every basis patch handed as KO geometry.
  static constexpr int kBasisSurfaceCode = 15;

private:
  /// The conversion; fromXGM 1 takes the basis grid from the basis importer's XGM cache.
  void CreateC2OffsetSurface(QORListPtrQORSurface& surfaces, int& nbU, int& nbV,
                             unsigned char fromXGM);
  /// The basis importer's surface view, or null.
  QORPartImportedSurface* BasisImporter() const;

  QORBaseUnknown_var _BasisImporter;
  QORListPtrQORBaseUnknown* _BasisSurfaces = nullptr;
  QORRawCollint _BasisSurfaceCodes;
  /// Whether the last conversion took the direct road (the basis importer's map applies).
  unsigned char _DirectRoad = 0;
};
