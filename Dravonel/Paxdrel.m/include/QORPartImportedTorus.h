// Importer of an exchange torus (QORIExchangeTorus) as one modeler torus, four quarter patches, or
// for a self-intersecting torus its apple or lemon part as two halves.
#pragma once

#include "PaxdrelExport.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORGeoFactory.h"
#include "QORMathTransformation2D.h"
#include "QORPartImportedSurface.h"

#include <string>

class QORMathAxis;

/// The exchange parameters are the angle around the axis u and the angle around the tube v, in
/// radians; the modeler torus's are their arc lengths (R u, r v) in the frame (centre, normal at
/// (0, 0), axis x normal, axis). A negative major radius R is the torus of major radius |R| at
/// (u + pi, pi - v): it is made with |R| and flagged for the face to be reversed, and the class
/// map becomes (|R| u + pi |R|, -r v + pi r). A torus whose tube is wider than |R| by more than a
/// tolerance is self-intersecting: one of its two parts is made, as two halves.
class PAXDREL_EXPORT QORPartImportedTorus : public QORPartImportedSurface {
  QOR_DECLARE_CLASS(QORPartImportedTorus)
public:
  /// Closed, in U and in V for the input; asks the face for boundary points (they choose between
  /// the apple and the lemon).
  QORPartImportedTorus();
  /// Frees the breaking knots.
  ~QORPartImportedTorus() override;

  /// The base map, then the class map.
  void GetNewParams(int n, double* newParams, double* oldParams) override;
  /// The first importer's answer for a reusing importer. Otherwise one knot in U and one in V
  /// after a split of a regular torus into quarters with its normal known (their meeting
  /// parameters); else count 0 and knots as passed.
  void GetBreakingKnots(int direction, int& count, double*& knots) override;
  /// Appends the patches in grid order: one torus (1 by 1) with the split mode off, else four
  /// quarters T1, T3, T2, T4 (2 by 2) meeting at the middles of the exchange ranges; a
  /// self-intersecting torus gives the two halves of its chosen part (2 by 1). Nothing for an
  /// input that is not an exchange torus and surface; unreadable data send
  /// "QORPartImportedSurface.Error.RecupData", no engine or container
  /// "QORPartImported.Error.GeomFact", a torus the container refuses
  /// "QORPartImportedTorus.Error.Torus" (the quarters made are removed). A platform error is
  /// reported with "QORPartImportedSurface.Msg.ExceptionInMethod" and raised again.
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;
  /// Makes the chosen part of a self-intersecting torus (r > R > 0) over the angles
  /// [uStart, uEnd] as two halves meeting at their middle, appended to list and surfaces, 2 by 1;
  /// 0 by 0 and nothing appended when a handle or list is null, no part can be made
  /// ("QORPartImportedTorus.Error.Torus") or a platform error is met (absorbed). The part is the
  /// one the exchange declares; else the apple when R <= r / 2 or the lent points do not prefer
  /// the lemon, the lemon otherwise. Every candidate is removed from the container.
  void CreateDegeneratedTorus(QORIExchangeTorus_var& torus, QORIExchangeProperty_var& property,
                              QORGeoFactory_var& container, QORMathAxis& axisSystem, double R,
                              double& uStart, double& uEnd, double r,
                              QORListValQORBaseUnknown_var*& list, QORListPtrQORSurface& surfaces,
                              int& nbU, int& nbV);
  /// The XGM torus of the input over full angle ranges, with the major radius as the exchange
  /// gives it, placed by its centre, axis, directness and reference direction (else its normal at
  /// (0, 0)), filled once per identifier: S_OK; E_FAIL for a null engine or container, an input
  /// that is not a torus with an identifier, or no store. A fill failure sends
  /// "QORPartImportedElement.Error.XGMinitKO" (level 2).
  HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                        QORXGMElement_var& element) override;

private:
  /// The regular torus of CreateC2: one torus, or the four quarters with their knots.
  void CreateRegular(QORGeoFactory* container, const QORMathAxis& frame, double R, double r,
                     const double uRange[2], const double vRange[2],
                     QORListValQORBaseUnknown_var& list, QORListPtrQORSurface& surfaces, int& nbU,
                     int& nbV);
  /// A numbered text to the element's sink from level.
  void SendText(int level, const std::string& text) const;

protected:
  // Fields of the canonical importers, in order.
  /// Applied after the base map, once the normal at (0, 0) is known; else the identity.
  QORMathTransformation2D _ParamTransformation;
  /// 2 when split in two along that direction with the knot kept, else 0 or 1.
  int _NbSplitU = 0;
  int _NbSplitV = 0;
  /// The one knot of each direction (array new), or null.
  double* _BreakingKnotsU = nullptr;
  double* _BreakingKnotsV = nullptr;
};
