// The B-spline surface importer's continuity tests, clipping to a face's boundary, C2 refit, cut
// into continuous patches (with the recognition of a planar single patch) and parameter map.
#include "QORPartImportedBSplineSurface.h"

#include "QORBoxUVFrom3DLoop.h"
#include "QORCrvLimits.h"
#include "QORError.h"
#include "QORFrFNurbsBipar.h"
#include "QORHRXDebug.h"
#include "QORKnotVector.h"
#include "QORMathConstants.h"
#include "QORMathTransformation2D.h"
#include "QORNurbsInternalContinuity.h"
#include "QORNurbsSurface.h"
#include "QORPartError.h"
#include "QORPartImportedBSplineSurfaceSupport.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORSurFittingToNurbsSur.h"
#include "QORSurLimits.h"
#include "QORSurface.h"
#include "QORSurfaceToCanonic.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace QORPartImportedBSplineSurfaceSupport;

namespace {

/// The fixed lines of the errors the cut raises.
constexpr int kLineCutRefused = 1794;
constexpr int kLineCut = 1984;

constexpr const char* kKeyClippingOK = "QORPartImportedBSplineSurface.Info.ClippingOK";
constexpr const char* kKeyNoClipping = "QORPartImportedBSplineSurface.Warning.NoClipping";
constexpr const char* kKeyClippingException =
    "QORPartImportedBSplineSurface.Warning.ClippingException";
constexpr const char* kKeyAlreadyOptimal = "QORPartImportedBSplineSurface.Info.SurfDejaOptim";
constexpr const char* kKeyTryFitting = "QORPartImportedBSplineSurface.Info.TryFitting";
constexpr const char* kKeyFittingDeviation =
    "QORPartImportedBSplineSurface.Warning.FittingDeviation";
constexpr const char* kKeyFittingKO = "QORPartImportedBSplineSurface.Info.FittingKO";
constexpr const char* kKeyFittingOK = "QORPartImportedBSplineSurface.Info.FittingOK";
constexpr const char* kKeyPlane = "QORPartImportedBSplineSurface.Info.PlanIdentif";
constexpr const char* kKeyCutError = "QORPartImportedBSplineSurface.Warning.ErrorCutCnNew";

// As a gate below 0, this makes Send put the message out whenever there is a sink, whatever the
// sink's level.
constexpr int kAny = -1;
constexpr int kGate2 = QORPartMessageLevel::kErrors;
constexpr int kTimerClipping = 14;

/// Parameters of the knot-by-knot continuity measure: highest order measured, samples per span,
/// relative derivative tolerances, {position, angle} and {first, second derivative}.
constexpr int kHighestOrder = 3;
constexpr int kSamplesPerSpan = 2;
constexpr int kRelative = 1;
// The angle tolerance is half a degree, about 0.0087 radian.
constexpr double kFirstPair[2] = {0.02, M_PI / 360.0};
constexpr double kSecondPair[2] = {0.01, 0.01};

/// The fitting's arc bound of a direction: 10 + 1.3 x its arcs, handed over only below 256.
constexpr int kArcBoundBase = 10;
constexpr double kArcBoundFactor = 1.3;
constexpr int kArcBoundLimit = 256;

/// The continuity order a fit is asked for in both directions, so that the cut that follows
/// finds no knot to cut the fit at.
constexpr int kFitContinuity = 2;

// A fresh software configuration, released by the holder.
QORSoftwareConfiguration_var NewConfiguration() {
  return QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
}

} // namespace

// Tests the two knot vectors only, U before V, and V is not examined once U fails. A null bipar or
// an exception also gives 0, so 0 means "not shown to be continuous" rather than "a break was
// found".
unsigned char QORPartImportedBSplineSurface::IsCnContinuous(QORFrFNurbsBipar* bipar, short order) {
  if (!bipar)
    return 0;
  try {
    const QORKnotVector u = bipar->GetKnotVectorU();
    if (!u.IsContinuousOnDomain(order, 1, u.GetNumberOfKnots() - 1))
      return 0;
    const QORKnotVector v = bipar->GetKnotVectorV();
    return v.IsContinuousOnDomain(order, 1, v.GetNumberOfKnots() - 1) ? 1 : 0;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    return 0;
  }
}

// Stops at the first interior knot that fails. Answers 0 when no knot fails, 1 when one falls
// short of the order, -1 when the measure itself does not run, and -2 on a null bipar or an
// exception. A caller that tests only for non-zero mixes a real discontinuity with a failed
// measure.
short QORPartImportedBSplineSurface::CheckContinuitySurfCnI(QORFrFNurbsBipar* bipar, int countU,
                                                            int countV,
                                                            QORIExchangeProperty_var property,
                                                            short order) {
  (void)property;
  try {
    if (!bipar)
      return -2;
    auto* measure = new QORNurbsInternalContinuity(bipar);
    measure->SetContinuityParameters(kHighestOrder, kSamplesPerSpan, kRelative, kFirstPair,
                                     kSecondPair);
    // The counts may be those measured before an optimisation changed the knots: stay within
    // the current knot vectors.
    const int counts[2] = {std::min(countU, bipar->GetKnotVectorU().GetNumberOfKnots()),
                           std::min(countV, bipar->GetKnotVectorV().GetNumberOfKnots())};
    // Each direction gets count - 2 measures, one per interior knot: 5 knots give 3 runs, while 2
    // knots give none, so a direction with a single span passes without being measured.
    for (int direction = 1; direction <= 2; ++direction)
      for (int i = 1; i <= counts[direction - 1] - 2; ++i) {
        measure->SetDirection(direction);
        measure->SetKnotIndex(i);
        if (measure->Run() != 0) {
          measure->Remove();
          return -1;
        }
        // The sign of the order picks the criterion. An order of -1 asks for GetFirstOrder() to
        // reach 1, whereas an order of 2 asks for GetSecondOrder() to reach 2; an order of 0 takes
        // the second road.
        const bool passes =
            order < 0 ? measure->GetFirstOrder() >= -order : measure->GetSecondOrder() >= order;
        if (!passes) {
          measure->Remove();
          return 1;
        }
      }
    measure->Remove();
    return 0;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    return -2;
  }
}

short QORPartImportedBSplineSurface::TestContinuitySurface(QORFrFNurbsBipar*, int, int,
                                                           QORIExchangeProperty_var) {
  return 0;
}

// Turns the boundary curves into a (u, v) box and restricts the bipar to it in place, so the
// caller's surface is changed when the answer is 1. The old knot tables are then refilled from the
// restricted surface, because ComputeNewParam maps parameters from them.
unsigned char QORPartImportedBSplineSurface::ClippingSurfaceWith3DCurves(
    QORGeoFactory_var& container, QORFrFNurbsBipar* bipar, QORIExchangeProperty_var property) {
  unsigned char clipped = 0;
  if (!container || !bipar || !_ListOfCurves)
    return clipped;
  try {
    ScopedStats timer(kTimerClipping);
    QORBoxUVFrom3DLoop* box = nullptr;
    {
      QORSoftwareConfiguration_var configuration = NewConfiguration();
      box = QORCreateBoxUVFrom3DLoop(container.Ptr(), configuration.Ptr(), bipar);
    }
    if (!box)
      return clipped;
    box->SetTolerance(10.0 * container->GetResolution());
    // An empty list ends here without a message, but the operator already exists and has to be
    // removed first.
    if (_ListOfCurves->Size() == 0) {
      box->Remove();
      return clipped;
    }
    // The list is numbered from 1 and may hold null entries, which are skipped.
    for (int k = 1; k <= _ListOfCurves->Size(); ++k)
      if (QORCurve* curve = (*_ListOfCurves)[k]) {
        QORCrvLimits limits;
        curve->GetLimits(limits);
        box->AddCurve(curve, limits);
      }
    box->Run();
    double uMin = 0.0;
    double vMin = 0.0;
    double uMax = 0.0;
    double vMax = 0.0;
    box->GetBoxUV(uMin, vMin, uMax, vMax);
    box->Remove();
    // A box that is zero on all four bounds counts as "nothing found", which is also what the
    // initial values give if the operator writes nothing. One bound away from zero is enough: (0,
    // 0) to (1, 1) is a valid box.
    const bool found = std::fabs(uMin) >= QORFunctionEpsg || std::fabs(vMin) >= QORFunctionEpsg ||
                       std::fabs(uMax) >= QORFunctionEpsg || std::fabs(vMax) >= QORFunctionEpsg;
    if (!found) {
      Send(_ExchangeErr, property.Ptr(), kKeyNoClipping, kGate2, kGate2);
      return clipped;
    }
    // The argument order differs from GetBoxUV: both U bounds come first here, then both V bounds.
    // The flag is raised before the tables are refilled, so an exception further down still
    // reports the surface as clipped.
    if (bipar->Restrict(uMin, uMax, vMin, vMax)) {
      clipped = 1;
      Send(_ExchangeErr, property.Ptr(), kKeyClippingOK, kGate2, kGate2);
      const QORKnotVector u = bipar->GetKnotVectorU();
      const QORKnotVector v = bipar->GetKnotVectorV();
      // Tables and counts of both directions are replaced together, since ComputeNewParam uses
      // each count as the bound of its table.
      if (u.GetNumberOfKnots() > 0 && v.GetNumberOfKnots() > 0) {
        delete[] _OldKnotsU;
        delete[] _OldKnotsV;
        _KnotCountU = u.GetNumberOfKnots();
        _KnotCountV = v.GetNumberOfKnots();
        _OldKnotsU = new double[_KnotCountU];
        _OldKnotsV = new double[_KnotCountV];
        // The tables start at 0 and the knot vector at 1, hence the shift by one.
        for (int i = 0; i < _KnotCountU; ++i)
          _OldKnotsU[i] = u.GetKnotValue(i + 1);
        for (int i = 0; i < _KnotCountV; ++i)
          _OldKnotsV[i] = v.GetKnotValue(i + 1);
      }
    }
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    // The exception stops here: the caller sees only the warning and the flag as it stood.
    Send(_ExchangeErr, property.Ptr(), kKeyClippingException, kGate2, kGate2);
  }
  return clipped;
}

// Refits the surface as a C2 polynomial one. Answers 0 when the fit holds the tolerance or there
// was nothing to fit, 1 when no surface came out or it deviates too much, and -1 when the fit
// could not be carried out. On success the bipar behind the reference may be deleted and replaced,
// so no other copy of that pointer may be used afterwards.
short QORPartImportedBSplineSurface::FittingOnSurf(QORListPtrQORSurface&, int&, int&,
                                                   QORGeoFactory_var container,
                                                   QORFrFNurbsBipar*& bipar, short rational,
                                                   double tolerance,
                                                   QORIExchangeProperty_var property) {
  short answer = 1;
  if (!bipar || !container)
    return -1;
  QORNurbsSurface* surface = nullptr;
  QORSurface* fitted = nullptr;
  // The temporary surface and the fit's own surface leave the container on every road.
  auto cleanUp = [&]() {
    if (fitted && container)
      container->Remove(fitted);
    if (surface && container)
      container->Remove(surface);
    fitted = nullptr;
    surface = nullptr;
  };
  try {
    surface = bipar->CreateNurbsSurface(container.Ptr());
    if (!surface)
      return -1;
    // A single arc in each direction has no interior knot where continuity could break, so the
    // bipar is kept as it is and counts as a success.
    if (surface->GetNumberOfArcsU() == 1 && surface->GetNumberOfArcsV() == 1) {
      Send(_ExchangeErr, property.Ptr(), kKeyAlreadyOptimal, kGate2, kGate2);
      cleanUp();
      return 0;
    }
    SendValue(_ExchangeErr, property.Ptr(), kKeyTryFitting, kGate2, kGate2, tolerance);
    QORSurLimits limits;
    surface->GetLimits(limits);
    QORSurFittingToNurbsSur* fit = nullptr;
    {
      QORSoftwareConfiguration_var configuration = NewConfiguration();
      fit = QORCreateSurFittingToNurbsSur(container.Ptr(), configuration.Ptr(), surface, limits,
                                          tolerance, rational ? 1 : 0, QORSkillFull);
    }
    if (!fit) {
      cleanUp();
      return -1;
    }
    // An approximation (the NURBS converts exactly to itself, with its C1 knots), polynomial,
    // C2 both ways (degree up to 5), within the arc bounds, with the default retries.
    fit->SetForceApproximation();
    fit->SetNonRational();
    fit->SetContinuity(kFitContinuity, kFitContinuity);
    // The product is cut down to an integer before the base is added: 5 arcs give 6.5, so 6, and a
    // bound of 16.
    const int boundU =
        kArcBoundBase + static_cast<int>(kArcBoundFactor * surface->GetNumberOfArcsU());
    const int boundV =
        kArcBoundBase + static_cast<int>(kArcBoundFactor * surface->GetNumberOfArcsV());
    // The limit is tested per direction. 189 arcs give 10 + 245 = 255, which is handed over; 190
    // arcs give 257, and no bound is set for that direction.
    if (boundU < kArcBoundLimit)
      fit->SetMaxNbArcsU(boundU);
    if (boundV < kArcBoundLimit)
      fit->SetMaxNbArcsV(boundV);
    fit->SetRetry(QORSurFittingToNurbsSur::kDefaultRetries);
    fit->Run();
    fitted = fit->GetResultSurface();
    if (fitted) {
      const double deviation = fit->GetDeviation();
      // The fit is judged on its own deviation, while the reported figure adds what the importer
      // had already accumulated. With a tolerance of 0.01, a deviation of 0.02 and 0.005 in
      // _Deviation, the fit is refused and 0.025 is sent.
      if (deviation <= tolerance) {
        answer = 0;
      } else if (_ExchangeErr) {
        const double sum = deviation + _Deviation;
        _ExchangeErr->SetMaxDeviation(sum);
        SendValue(_ExchangeErr, property.Ptr(), kKeyFittingDeviation, kAny, 0, sum);
      }
      // The old bipar is deleted only once a replacement is in hand; without one the caller keeps
      // its own.
      if (answer == 0)
        if (QORFrFNurbsBipar* result = fit->GetResultBipar()) {
          delete bipar;
          bipar = result;
        }
    }
    Send(_ExchangeErr, property.Ptr(), answer == 1 ? kKeyFittingKO : kKeyFittingOK, kGate2, kGate2);
    fit->Remove();
    // The fitted surface is removed even after a success, because the result travels on as the
    // bipar.
    cleanUp();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    cleanUp();
    return -1;
  }
  return answer;
}

// Appends the patches to the list and sets the grid counts. The counts are zeroed at the start and
// filled in only at the end, so they stay 0 when an error is thrown, though patches appended
// before it remain in the list. A null bipar returns earlier and leaves the counts untouched.
void QORPartImportedBSplineSurface::CutCnNew(QORFrFNurbsBipar* bipar, short continuity,
                                             QORGeoFactory_var& container,
                                             QORListPtrQORSurface& surfaces, int& nbU, int& nbV,
                                             short closedU, short closedV) {
  if (!bipar)
    return;
  QORPartSettings::ImportedBSplineSurface& settings =
      QORPartSettings::Mutable()._ImportedBSplineSurface;
  // With a geometric checker the modeler checks C1 continuity only: this and every later
  // B-spline surface is cut at C1.
  QORHRXDebug* debug = QORHRXDebug::GetHRXImplement();
  // Having no debug object leads down the same road as a positive level check. The caller's order
  // is overridden, 2 becoming 1 for instance, and isNearlyC2 is read again by the conversion
  // below, so it has to be set before that.
  if (!debug || debug->CheckLevel(container.Ptr(), 1)) {
    continuity = 1;
    settings.QORDXCnCutter = 1;
    settings.isNearlyC2 = 1;
  }
  nbU = 0;
  nbV = 0;
  QORFrFNurbsBipar*** pieces = nullptr;
  int piecesU = 0;
  int piecesV = 0;
  // The grid is an array of piecesU rows, each an array of piecesV pointers, and this function
  // owns all three levels. Clearing the pointer lets the catch block call this again after the
  // normal road has already done so.
  auto freePieces = [&]() {
    if (!pieces)
      return;
    for (int i = 0; i < piecesU; ++i) {
      if (pieces[i])
        for (int j = 0; j < piecesV; ++j)
          delete pieces[i][j];
      delete[] pieces[i];
    }
    delete[] pieces;
    pieces = nullptr;
  };
  try {
    const QORKnotVector knotsU = bipar->GetKnotVectorU();
    const QORKnotVector knotsV = bipar->GetKnotVectorV();
    const int nkU = knotsU.GetNumberOfKnots();
    const int nkV = knotsV.GetNumberOfKnots();
    std::vector<int> indexU;
    std::vector<int> indexV;
    // Filling with -1 makes an entry the conversion does not write recognisable as out of range
    // later. If either direction has no knots, both tables stay empty and null is handed over
    // instead.
    if (nkU > 0 && nkV > 0) {
      indexU.assign(static_cast<size_t>(nkU), -1);
      indexV.assign(static_cast<size_t>(nkV), -1);
    }
    // A refusal is thrown inside the try block, so it takes the same road as any other error:
    // pieces freed, warning sent, error raised again.
    if (bipar->ConvertToContinuousNurbsBipares(
            continuity, continuity, piecesU, piecesV, pieces,
            indexU.empty() ? nullptr : indexU.data(), indexV.empty() ? nullptr : indexV.data(),
            settings.isNearlyC2, closedU, closedV, nullptr, nullptr, 1) != 0)
      (new QORPartError)->Throw(kSourceFile, kLineCutRefused);

    // Breaking knots: the distinct knots between the patch intervals (the first knot for an
    // index out of range), which are the patches' shared boundaries.
    auto breaking = [&](const QORKnotVector& knots, const std::vector<int>& index, int nk,
                        int pieceCount, int& count, double*& table) {
      // A single patch has no breaking knot: the count becomes 0 and the table is left as it was,
      // so the count must be read before the table.
      count = pieceCount - 1;
      if (count <= 0)
        return;
      delete[] table;
      table = new double[count];
      for (int k = 0; k < count; ++k) {
        // An index of 3 among 6 knots selects knot 4. An index of -1, 0 or 6 fails the range test
        // and falls back to knot 1.
        const int at = k < static_cast<int>(index.size()) ? index[static_cast<size_t>(k)] : -1;
        table[k] = at >= 1 && at < nk ? knots.GetKnotValue(at + 1) : knots.GetKnotValue(1);
      }
    };
    breaking(knotsU, indexU, nkU, piecesU, _NbBreakingKnotsU, _BreakingKnotsU);
    breaking(knotsV, indexV, nkV, piecesV, _NbBreakingKnotsV, _BreakingKnotsV);

    // Patches are appended with V running fastest: a 2 by 3 grid gives (0,0), (0,1), (0,2), then
    // (1,0) and so on. Readers of the list depend on this order to find a patch from its U and V
    // ranks.
    if (piecesU * piecesV > 1) {
      for (int i = 0; i < piecesU; ++i)
        for (int j = 0; j < piecesV; ++j)
          if (pieces[i][j])
            if (QORNurbsSurface* patch = pieces[i][j]->CreateNurbsSurface(container.Ptr()))
              surfaces.Append(patch);
    } else if (piecesU * piecesV == 1) {
      // A single patch: a planar one becomes a plane, reached through the stored mapping.
      PartTracePut(4, "reconnaissance de surface plane \n");
      // The surface is built from the whole bipar, not from the single piece.
      QORSurface* made = bipar->CreateNurbsSurface(container.Ptr());
      if (made) {
        QORSurfaceToCanonic* canonic = nullptr;
        {
          QORSoftwareConfiguration_var configuration = NewConfiguration();
          canonic = QORCreateSurfaceToCanonic(container.Ptr(), configuration.Ptr(), made, 0.0,
                                              QORSkillBasic);
        }
        if (canonic) {
          canonic->SetLimits(QORSurLimits());
          // The mapping has to be requested before Run, since it is read back afterwards.
          canonic->SetBilinearMapping();
          canonic->Run();
          QORSurLimits limits;
          QORMathTransformation2D map;
          QORSurface* plane = canonic->GetSurface(limits);
          // A plane without its mapping is dropped and the NURBS kept, because parameters of the
          // original surface could not be carried over to it.
          if (plane && SUCCEEDED(canonic->GetBilinearMappingToCanonic(map))) {
            PartTracePut(4, "plan reconnu \n");
            StoreMappingToPlane(map);
            // Only one of the two surfaces may stay in the container: the NURBS goes once the
            // plane replaces it.
            container->Remove(made);
            made = plane;
            QORIExchangeProperty_var property(_InputSurface.Ptr());
            Send(_ExchangeErr, property.Ptr(), kKeyPlane, kAny, 0);
          } else if (plane) {
            container->Remove(plane);
          }
          canonic->Remove();
        }
        surfaces.Append(made);
      }
      PartTracePut(4, "fin de reconnaissance de surface plane \n");
    }
    nbU = piecesU;
    nbV = piecesV;
    freePieces();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    freePieces();
    QORIExchangeProperty_var property(_InputSurface.Ptr());
    Send(_ExchangeErr, property.Ptr(), kKeyCutError, kGate2, kGate2);
    // Raised again only after the pieces are freed and the warning is sent, so the caller must
    // expect an exception from a failed cut.
    error->Throw(kSourceFile, kLineCut);
  }
}

// Maps a parameter from the old knots to the new ones, with direction 1 for U and 2 for V. Answers
// 0 on success and 1 otherwise, in which case newParameter is 0 and must not be taken for a
// result.
short QORPartImportedBSplineSurface::ComputeNewParam(short direction, double parameter,
                                                     double& newParameter) {
  newParameter = 0.0;
  const double* oldKnots = nullptr;
  const double* newKnots = nullptr;
  int count = 0;
  int newCount = 0;
  if (direction == 1) {
    oldKnots = _OldKnotsU;
    newKnots = _NewKnotsU;
    count = _KnotCountU;
    newCount = _NewKnotCountU;
  } else if (direction == 2) {
    oldKnots = _OldKnotsV;
    newKnots = _NewKnotsV;
    count = _KnotCountV;
    newCount = _NewKnotCountV;
  } else {
    return 1;
  }
  if (!oldKnots || !newKnots || count < 2)
    return 1;
  // When the reparametrisation changed the knot count the tables no longer pair up knot by knot:
  // the map then runs linearly between the end knots of both, never reading past either table.
  if (newCount != count) {
    if (newCount < 2)
      return 1;
    const double span = oldKnots[count - 1] - oldKnots[0];
    if (std::fabs(span) < QORFunctionEpsg)
      return 1;
    // With old end knots 0 and 10 and new ones 0 and 1, parameter 4 becomes 0 + 4 x 1 / 10 = 0.4.
    newParameter =
        newKnots[0] + (parameter - oldKnots[0]) * (newKnots[newCount - 1] - newKnots[0]) / span;
    return 0;
  }
  // Finds the interval that holds the parameter; one equal to a knot stays in the interval on its
  // left. With old knots 0, 2, 6 and new knots 0, 1, 2, parameter 3 stops at k = 2 and gives 1 + 1
  // x 1 / 4 = 1.25. The search never leaves the table, so parameters outside the knots are
  // extrapolated from the first or last interval: 7 gives 2.25.
  int k = 1;
  while (k < count - 1 && parameter > oldKnots[k])
    ++k;
  const double span = oldKnots[k] - oldKnots[k - 1];
  // Refuses an interval of no width, which would divide by zero, and also one whose knots
  // decrease.
  if (span < QORFunctionEpsg)
    return 1;
  newParameter =
      newKnots[k - 1] + (parameter - oldKnots[k - 1]) * (newKnots[k] - newKnots[k - 1]) / span;
  return 0;
}
