// Surface kinds of the modeler with only the generic surface behaviour (fillet, chamfer, draft,
// directional, foreign, transformed, subdivision): each is its kernel surface and its late type.
#pragma once

#include "QORSurface.h"

// Every kind here is made by QORGeoFactory::CreateSurfaceOfKind, on an existing surface's
// geometry and parameters or on NURBS data, or by an operator of the platform on any kernel
// surface. Its parameters are those it was made on; it answers only the QORSurface operations.

/// A fillet surface.
class QORFilletSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORFilletSurface)
public:
  ~QORFilletSurface() override;

protected:
  QORFilletSurface();
};

/// The concrete fillet surface (late type "QORFilletSurfaceHRX").
class QORFilletSurfaceHRX : public QORFilletSurface {
  QOR_DECLARE_CLASS(QORFilletSurfaceHRX)
public:
  QORFilletSurfaceHRX();
  ~QORFilletSurfaceHRX() override;
  /// QORKindFilletSurface.
  int GetKindCode() const override;
};

using QORFilletSurface_var = QOR_var<QORFilletSurface>;
using QORFilletSurfaceHRX_var = QOR_var<QORFilletSurfaceHRX>;

/// A generic fillet.
class QORGenericFillet : public QORSurface {
  QOR_DECLARE_CLASS(QORGenericFillet)
public:
  ~QORGenericFillet() override;

protected:
  QORGenericFillet();
};

/// The concrete generic fillet (late type "QORGenericFilletHRX").
class QORGenericFilletHRX : public QORGenericFillet {
  QOR_DECLARE_CLASS(QORGenericFilletHRX)
public:
  QORGenericFilletHRX();
  ~QORGenericFilletHRX() override;
  /// QORKindGenericFillet.
  int GetKindCode() const override;
};

using QORGenericFillet_var = QOR_var<QORGenericFillet>;
using QORGenericFilletHRX_var = QOR_var<QORGenericFilletHRX>;

/// A chamfer surface.
class QORChamferSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORChamferSurface)
public:
  ~QORChamferSurface() override;

protected:
  QORChamferSurface();
};

/// The concrete chamfer surface (late type "QORChamferSurfaceHRX").
class QORChamferSurfaceHRX : public QORChamferSurface {
  QOR_DECLARE_CLASS(QORChamferSurfaceHRX)
public:
  QORChamferSurfaceHRX();
  ~QORChamferSurfaceHRX() override;
  /// QORKindChamferSurface.
  int GetKindCode() const override;
};

using QORChamferSurface_var = QOR_var<QORChamferSurface>;
using QORChamferSurfaceHRX_var = QOR_var<QORChamferSurfaceHRX>;

/// A draft surface.
class QORDraftSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORDraftSurface)
public:
  ~QORDraftSurface() override;

protected:
  QORDraftSurface();
};

/// The concrete draft surface (late type "QORDraftSurfaceHRX").
class QORDraftSurfaceHRX : public QORDraftSurface {
  QOR_DECLARE_CLASS(QORDraftSurfaceHRX)
public:
  QORDraftSurfaceHRX();
  ~QORDraftSurfaceHRX() override;
  /// QORKindDraftSurface.
  int GetKindCode() const override;
};

using QORDraftSurface_var = QOR_var<QORDraftSurface>;
using QORDraftSurfaceHRX_var = QOR_var<QORDraftSurfaceHRX>;

/// A directional surface.
class QORDirectionalSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORDirectionalSurface)
public:
  ~QORDirectionalSurface() override;

protected:
  QORDirectionalSurface();
};

/// The concrete directional surface (late type "QORDirectionalSurfaceHRX").
class QORDirectionalSurfaceHRX : public QORDirectionalSurface {
  QOR_DECLARE_CLASS(QORDirectionalSurfaceHRX)
public:
  QORDirectionalSurfaceHRX();
  ~QORDirectionalSurfaceHRX() override;
  /// QORKindDirectionalSurface.
  int GetKindCode() const override;
};

using QORDirectionalSurface_var = QOR_var<QORDirectionalSurface>;
using QORDirectionalSurfaceHRX_var = QOR_var<QORDirectionalSurfaceHRX>;

/// A foreign surface.
class QORForeignSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORForeignSurface)
public:
  ~QORForeignSurface() override;

protected:
  QORForeignSurface();
};

/// The concrete foreign surface (late type "QORForeignSurfaceHRX").
class QORForeignSurfaceHRX : public QORForeignSurface {
  QOR_DECLARE_CLASS(QORForeignSurfaceHRX)
public:
  QORForeignSurfaceHRX();
  ~QORForeignSurfaceHRX() override;
  /// QORKindForeignSurface.
  int GetKindCode() const override;
};

using QORForeignSurface_var = QOR_var<QORForeignSurface>;
using QORForeignSurfaceHRX_var = QOR_var<QORForeignSurfaceHRX>;

/// A linearly transformed surface.
class QORLinearTransfoSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORLinearTransfoSurface)
public:
  ~QORLinearTransfoSurface() override;

protected:
  QORLinearTransfoSurface();
};

/// The concrete linearly transformed surface (late type "QORLinearTransfoSurfaceHRX").
class QORLinearTransfoSurfaceHRX : public QORLinearTransfoSurface {
  QOR_DECLARE_CLASS(QORLinearTransfoSurfaceHRX)
public:
  QORLinearTransfoSurfaceHRX();
  ~QORLinearTransfoSurfaceHRX() override;
  /// QORKindLinearTransfoSurface.
  int GetKindCode() const override;
};

using QORLinearTransfoSurface_var = QOR_var<QORLinearTransfoSurface>;
using QORLinearTransfoSurfaceHRX_var = QOR_var<QORLinearTransfoSurfaceHRX>;

/// A non-linearly transformed surface.
class QORNonLinearTransfoSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORNonLinearTransfoSurface)
public:
  ~QORNonLinearTransfoSurface() override;

protected:
  QORNonLinearTransfoSurface();
};

/// The concrete non-linearly transformed surface (late type "QORNonLinearTransfoSurfaceHRX").
class QORNonLinearTransfoSurfaceHRX : public QORNonLinearTransfoSurface {
  QOR_DECLARE_CLASS(QORNonLinearTransfoSurfaceHRX)
public:
  QORNonLinearTransfoSurfaceHRX();
  ~QORNonLinearTransfoSurfaceHRX() override;
  /// QORKindNonLinearTransfoSurface.
  int GetKindCode() const override;
};

using QORNonLinearTransfoSurface_var = QOR_var<QORNonLinearTransfoSurface>;
using QORNonLinearTransfoSurfaceHRX_var = QOR_var<QORNonLinearTransfoSurfaceHRX>;

/// A subdivision cell surface.
class QORSubdivCellSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORSubdivCellSurface)
public:
  ~QORSubdivCellSurface() override;

protected:
  QORSubdivCellSurface();
};

/// The concrete subdivision cell surface (late type "QORSubdivCellSurfaceHRX").
class QORSubdivCellSurfaceHRX : public QORSubdivCellSurface {
  QOR_DECLARE_CLASS(QORSubdivCellSurfaceHRX)
public:
  QORSubdivCellSurfaceHRX();
  ~QORSubdivCellSurfaceHRX() override;
  /// QORKindSubdivCellSurface.
  int GetKindCode() const override;
};

using QORSubdivCellSurface_var = QOR_var<QORSubdivCellSurface>;
using QORSubdivCellSurfaceHRX_var = QOR_var<QORSubdivCellSurfaceHRX>;

/// A subdivision grid surface.
class QORSubdivGridSurface : public QORSurface {
  QOR_DECLARE_CLASS(QORSubdivGridSurface)
public:
  ~QORSubdivGridSurface() override;

protected:
  QORSubdivGridSurface();
};

/// The concrete subdivision grid surface (late type "QORSubdivGridSurfaceHRX").
class QORSubdivGridSurfaceHRX : public QORSubdivGridSurface {
  QOR_DECLARE_CLASS(QORSubdivGridSurfaceHRX)
public:
  QORSubdivGridSurfaceHRX();
  ~QORSubdivGridSurfaceHRX() override;
  /// QORKindSubdivGridSurface.
  int GetKindCode() const override;
};

using QORSubdivGridSurface_var = QOR_var<QORSubdivGridSurface>;
using QORSubdivGridSurfaceHRX_var = QOR_var<QORSubdivGridSurfaceHRX>;
