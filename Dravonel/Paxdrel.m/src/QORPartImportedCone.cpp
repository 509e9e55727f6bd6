// Importer of an exchange cone (QORIExchangeCone) as modeler cone patches on one nappe of the
// double cone or on both, each made as two angular halves by default.
#include "QORPartImportedCone.h"

#include "QORCone.h"
#include "QORDXImportGeomOptions.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeCone.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeSurface.h"
#include "QORMath2x2Matrix.h"
#include "QORMathAxis.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QORPartImportedCandidateVote.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTools.h"
#include "QORPartTrace.h"
#include "QORSurParam.h"
#include "QORXGMCone.h"
#include "QORXGMElementsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

QOR_IMPLEMENT_CLASS(QORPartImportedCone, QORClassPlain, QORPartImportedSurface, QORNullLateType,
                    "Dravonel")

namespace {

constexpr const char* kClassName = "QORPartImportedCone";
constexpr const char* kSourceFile = "QORPartImportedCone";
constexpr int kLineCreateC2 = 1184;
constexpr const char* kKeyCreate = "QORPartImportedSurface.Msg.Create";
constexpr const char* kKeyException = "QORPartImportedSurface.Msg.ExceptionInMethod";
constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyRecupData = "QORPartImportedSurface.Error.RecupData";
constexpr const char* kKeyRelimitation = "QORPartImportedCone.Error.ConeRelimitation";
constexpr const char* kKeyCone = "QORPartImportedCone.Error.Cone";
constexpr const char* kKeyXGMInit = "QORPartImportedElement.Error.XGMinitKO";
constexpr int kErrorSeverity = 0;
constexpr int kInfoSeverity = 2;
/// The rule lengths without exchange limits, and the cap of the apex's, in model sizes.
constexpr double kUnboundedFactor = 5.0;
/// The XGM cone's rule-length range, in model sizes.
constexpr double kXGMFactor = 10.0;
constexpr int kSplitInTwo = 2;
/// Nappe choices.
constexpr int kBothNappes = 0;
constexpr int kFirstNappe = 1;
constexpr int kSecondNappe = 2;

using QORPartImportedSurfaceSupport::UnitDirection;

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The process-wide sink of the moment receives the cone's entry and failure messages.
void SendGlobalAbout(const QORBaseUnknown_var& input, const char* key) {
  QORExchangeErr* sink = GetExchangeErr();
  if (!sink)
    return;
  QORIExchangeProperty_var property(input.Ptr());
  if (property)
    sink->PutMsgPard(property.Ptr(), key, QORPartCatalog::kImport, kErrorSeverity);
}

void SendGlobalPars(const char* key) {
  QORExchangeErr* sink = GetExchangeErr();
  if (!sink || sink->GetCurLevel() < QORPartMessageLevel::kErrors)
    return;
  const QORUnicodeString parameters[2] = {QORUnicodeString("CreateC2"),
                                          QORUnicodeString(kClassName)};
  sink->PutMsgPars(2, parameters, key, QORPartCatalog::kImport);
}

// One patch to make: its frame (0 the first, 1 the second), angles and rule lengths.
struct Piece {
  int system = 0;
  double angles[2] = {0.0, 0.0};
  double rules[2] = {0.0, 0.0};
};

} // namespace

QORPartImportedCone::QORPartImportedCone() { _NeedToChooseSurface = 1; }

QORPartImportedCone::~QORPartImportedCone() {
  delete[] _BreakingKnotsU;
  delete[] _BreakingKnotsV;
  _BreakingKnotsU = nullptr;
  _BreakingKnotsV = nullptr;
  _NbSplitU = 0;
  _NbSplitV = 0;
}

void QORPartImportedCone::GetNewParams(int n, double* newParams, double* oldParams) {
  QORPartImportedSurface::GetNewParams(n, newParams, oldParams);
  if (n <= 0 || !newParams)
    return;
  for (int i = 0; i < n; ++i) {
    const QORMathPoint2D mapped =
        _ParamTransformation * QORMathPoint2D(newParams[2 * i], newParams[2 * i + 1]);
    newParams[2 * i] = mapped.GetX();
    newParams[2 * i + 1] = mapped.GetY();
  }
}

void QORPartImportedCone::GetBreakingKnots(int direction, int& count, double*& knots) {
  count = 0;
  // A reusing importer converted nothing itself: its p-curves break where the first one's do.
  if (_FirstImporter) {
    _FirstImporter->GetBreakingKnots(direction, count, knots);
    return;
  }
  if (direction == 1 && _NbSplitU == kSplitInTwo && _BreakingKnotsU) {
    count = 1;
    knots = _BreakingKnotsU;
  } else if (direction == 2 && _NbSplitV == kSplitInTwo && _BreakingKnotsV) {
    count = 1;
    knots = _BreakingKnotsV;
  }
}

void QORPartImportedCone::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  if (!_PartInterface)
    return;
  QORGeoFactory_var container;
  QORCone* made[4] = {};
  try {
    if (GetExchangeErr() && GetExchangeErr()->GetCurLevel() >= QORPartMessageLevel::kErrors) {
      const QORUnicodeString parameters[2] = {QORUnicodeString("CreateC2"),
                                              QORUnicodeString(kClassName)};
      GetExchangeErr()->PutMsgPars(2, parameters, kKeyCreate, QORPartCatalog::kImport);
    }
    nbU = 0;
    nbV = 0;
    QORIExchangeCone_var cone(_InputSurface.Ptr());
    if (!cone)
      return;
    container = _PartInterface->GetGeometricContainer();
    if (!container) {
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      return;
    }
    // Each conversion starts from the constructor's flags (see the torus importer).
    _CanUse2D = 0;
    _IsClosed = 0;
    _IsInputClosedU = 0;
    _ParamTransformation = QORMathTransformation2D();
    _NbSplitU = 0;
    _NbSplitV = 0;

    double origin[3] = {};
    double axis[3] = {};
    double reference[3] = {};
    double R = 0.0;
    double alpha = 0.0;
    int expanding = 1;
    double a0 = 0.0;
    double a1 = 0.0;
    if (FAILED(cone->GetAllConeData(origin, axis, &R, &alpha, &expanding, &a0, &a1,
                                    QORBaseUnknown_var(), reference))) {
      SendGlobalAbout(_InputSurface, kKeyRecupData);
      return;
    }
    QORPartTools::SendDetail(QORUnicodeString(
        ("[7585] -- CONE -- GetConeData ; Origin = ( " + Number(origin[0]) + " ; " +
         Number(origin[1]) + " ; " + Number(origin[2]) + " ) ; HalfAngle = " + Number(alpha))
            .c_str()));
    QORIExchangeSurface_var surface(_InputSurface.Ptr());
    if (!surface)
      return;

    const double modelSize = container->GetModelSize();
    const double resolution = container->GetResolution();
    const double cosAlpha = std::cos(alpha);
    const double sinAlpha = std::sin(alpha);
    const bool plyx = QORPartSettings::Loaded()._ImportedCone.QORDXPLYX != 0;

    // Limits: the exchange box gives the angles and, divided by cos a, the rule lengths.
    bool withLimits = false;
    double s0 = -kUnboundedFactor * modelSize;
    double s1 = kUnboundedFactor * modelSize;
    double low[2] = {};
    double high[2] = {};
    if (SUCCEEDED(surface->GetParamRangeRect(low, high, QORBaseUnknown_var()))) {
      a0 = low[0];
      a1 = high[0];
      if (!plyx) {
        withLimits = true;
        s0 = low[1] / cosAlpha;
        s1 = high[1] / cosAlpha;
      } else {
        s0 = low[1];
        s1 = high[1];
      }
    }
    if (!std::isfinite(a0) || !std::isfinite(a1) || !std::isfinite(s0) || !std::isfinite(s1) ||
        !std::isfinite(R) || !std::isfinite(alpha)) {
      SendGlobalAbout(_InputSurface, kKeyRecupData);
      return;
    }
    if ((a1 - a0) + QORFunctionEpsilon >= QOR2PI) {
      a0 = 0.0;
      a1 = QOR2PI;
      _IsClosed = 1;
      _IsInputClosedU = 1;
      QORPartTools::SendDetail("[7412] - Cone Surface - Is Closed in U");
    }

    // Frame: the reference direction when it is given, else the library's perpendicular.
    QORMathVector x(1.0, 0.0, 0.0);
    QORMathVector z(1.0, 0.0, 0.0);
    const QORMathPoint o(origin[0], origin[1], origin[2]);
    if (std::fabs(reference[0]) > QORFunctionEpsilon ||
        std::fabs(reference[1]) > QORFunctionEpsilon ||
        std::fabs(reference[2]) > QORFunctionEpsilon) {
      x = UnitDirection(QORMathVector(reference[0], reference[1], reference[2]));
      z = UnitDirection(QORMathVector(axis[0], axis[1], axis[2]));
      _CanUse2D = 1;
      QORPartTools::SendDetail("[7586] -- CONE -- Use2D = TRUE ");
    } else {
      const QORMathAxis library(o, QORMathVector(axis[0], axis[1], axis[2]));
      z = library.GetFirstDirection();
      x = library.GetSecondDirection();
    }
    if (expanding == 0) {
      z = UnitDirection(QORMathVector(-z.GetX(), -z.GetY(), -z.GetZ()));
      QORPartTools::SendDetail("[7588] -- CONE -- ZDirection = -ZDirection ");
    }
    const QORMathVector y = UnitDirection(z ^ x);
    const double D = R / std::tan(alpha);
    const double lFull = alpha > QORFunctionEpsilon ? R / sinAlpha : kUnboundedFactor * modelSize;
    const double L = std::min(kUnboundedFactor * modelSize, lFull);
    // The rule-length offset between a point's two frames: s' = -s - 2 R / sin a.
    const double mirror = alpha > QORFunctionEpsilon ? 2.0 * R / sinAlpha : 0.0;
    const QORMathAxis systems[2] = {
        QORMathAxis(o, x, y, z),
        QORMathAxis(QORMathPoint(o.GetX() - 2.0 * D * z.GetX(), o.GetY() - 2.0 * D * z.GetY(),
                                 o.GetZ() - 2.0 * D * z.GetZ()),
                    x, UnitDirection(QORMathVector(-y.GetX(), -y.GetY(), -y.GetZ())),
                    UnitDirection(QORMathVector(-z.GetX(), -z.GetY(), -z.GetZ())))};
    const double ruleAngle = QORPIBY2 - alpha;

    if (plyx) {
      if (resolution > s0)
        s0 = -kUnboundedFactor * modelSize;
      if (resolution > s1)
        s1 = kUnboundedFactor * modelSize;
    }
    QORPartTools::SendDetail(QORUnicodeString(
        ("[7584] -- CONE -- LengthOriginApex = " + Number(L) + " ; DistOriginApex = " + Number(D) +
         " ; StartRuleLength = " + Number(s0) + " ; EndRuleLength = " + Number(s1) +
         " ; HalfAngle = " + Number(alpha))
            .c_str()));

    // The angles of the second frame: pi - u, a full turn staying [0, 2 pi].
    const bool fullTurn = a0 == 0.0 && a1 == QOR2PI;
    const double b0 = fullTurn ? 0.0 : QORPI - a1;
    const double b1 = fullTurn ? QOR2PI : QORPI - a0;

    int nappe = kBothNappes;
    if (withLimits) {
      if (s0 >= -L) {
        nappe = kFirstNappe;
      } else if (-L >= s1) {
        nappe = kSecondNappe;
      } else {
        PartTracePut(4, "<E> Relimitation parameters of conical surface are wrong");
        SendGlobalAbout(_InputSurface, kKeyRelimitation);
        return;
      }
    } else if (_NeedToChooseSurface && _PointsToChooseSurface &&
               _PointsToChooseSurface->Size() >= 1) {
      QORCone* cone1 = container->CreateCone(systems[0], R, ruleAngle, a0, a1, -L, s1);
      QORCone* cone2 = container->CreateCone(systems[1], R, ruleAngle, b0, b1, -L, -s0);
      nappe = ChooseCone(container, cone1, cone2);
      if (cone1)
        container->Remove(cone1, 0);
      if (cone2)
        container->Remove(cone2, 0);
    }

    // The patches of each nappe: two halves meeting at the middle of the angles.
    std::vector<Piece> pieces;
    auto addHalves = [&pieces](int system, double lo, double hi, double r0, double r1) {
      const double middle = 0.5 * (lo + hi);
      pieces.push_back(Piece{system, {lo, middle}, {r0, r1}});
      pieces.push_back(Piece{system, {middle, hi}, {r0, r1}});
    };
    const bool first = nappe == kFirstNappe || nappe == kBothNappes;
    const bool second = nappe == kSecondNappe || nappe == kBothNappes;
    unsigned char split = 1;
    if (const QORDXImportGeomOptions* options = QORDXImportGeomOptions::GetInstance())
      options->GetSplitSurfaceMode(split);
    if (split != 0) {
      if (first)
        addHalves(0, a0, a1, withLimits ? s0 : -L, s1);
      if (second) {
        if (withLimits)
          addHalves(1, b0, b1, -s1 - mirror, -s0 - mirror);
        else
          addHalves(1, b0, b1, -L, -s0);
      }
    } else if (nappe == kFirstNappe) {
      // One patch from the apex, as the face's loops may run anywhere on the nappe.
      pieces.push_back(Piece{0, {a0, a1}, {-L, s1}});
    } else if (nappe == kSecondNappe) {
      pieces.push_back(Piece{1, {b0, b1}, {-L, withLimits ? -s0 - mirror : -s0}});
    }

    const int count = static_cast<int>(pieces.size());
    bool complete = count > 0;
    for (int i = 0; i < count && complete; ++i) {
      const Piece& piece = pieces[static_cast<std::size_t>(i)];
      made[i] = container->CreateCone(systems[piece.system], R, ruleAngle, piece.angles[0],
                                      piece.angles[1], piece.rules[0], piece.rules[1]);
      complete = made[i] != nullptr;
      QORPartTools::SendDetail(QORUnicodeString(
          ("[" + std::to_string(piece.system == 0 ? 7574 : 7577) + "] -- CONE -- Creation of Cone" +
           (piece.system == 0 ? "1" : "2") + " from " + Number(piece.angles[0]) + " To " +
           Number(piece.angles[1]) + " And From " + Number(piece.rules[0]) + " To " +
           Number(piece.rules[1]))
              .c_str()));
    }
    if (!complete) {
      for (QORCone*& patch : made)
        if (patch) {
          container->Remove(patch, 0);
          patch = nullptr;
        }
      PartTracePut(4, "<E> Cone HRX non cree\n");
      SendGlobalAbout(_InputSurface, kKeyCone);
      return;
    }

    // Grid order, the angular half as U and the nappe as V.
    int order[4] = {};
    int slots = 0;
    if (count == 1) {
      order[slots++] = 0;
      nbU = 1;
      nbV = 1;
    } else if (count == 2) {
      order[slots++] = 0;
      order[slots++] = 1;
      nbU = 2;
      nbV = 1;
    } else {
      order[slots++] = 0;
      order[slots++] = 2;
      order[slots++] = 1;
      order[slots++] = 3;
      nbU = 2;
      nbV = 2;
    }
    bool onSecond = false;
    for (const Piece& piece : pieces)
      onSecond = onSecond || piece.system == 1;
    // The second frame turns the angle round and shifts the rule length: no map of the first
    // frame's kind reaches it, so its loops are trimmed with their 3D curves.
    if (onSecond)
      _CanUse2D = 0;
    QORCone* firstPatch = made[order[0]];
    if (_CanUse2D && firstPatch) {
      const double rm = firstPatch->GetMediumRadius();
      QORPartTools::SendDetail(
          QORUnicodeString(("[7571] -- CONE -- MediumRadius = " + Number(rm)).c_str()));
      _ParamTransformation.SetMatrix(QORMath2x2Matrix(rm, cosAlpha == 0.0 ? 1.0 : 1.0 / cosAlpha));
      const QORSurParam corner = firstPatch->GetHighParam();
      if (nbU == kSplitInTwo) {
        delete[] _BreakingKnotsU;
        _BreakingKnotsU = new double[1]{corner.GetParamU()};
        _NbSplitU = kSplitInTwo;
      }
      if (nbV == kSplitInTwo) {
        delete[] _BreakingKnotsV;
        _BreakingKnotsV = new double[1]{corner.GetParamV()};
        _NbSplitV = kSplitInTwo;
      }
    }

    QORPartImportedSurfaceSupport::TraceInputName(_InputSurface.Ptr(),
                                                  "Cone to create in Part:%s\n",
                                                  "Cone to create in Part : %s \n");
    QORListValQORBaseUnknown_var list;
    for (int k = 0; k < slots; ++k) {
      surfaces.Append(made[order[k]]);
      list.Append(QORBaseUnknown_var(made[order[k]]));
    }
    CreateWorkingSurfaces(&list, nbU, nbV);
    list.RemoveAll();
    QORPartTools::SendDetail(
        QORUnicodeString(("[7589] -- CONE -- Delta = " + Number(L - D)).c_str()));
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    SendGlobalPars(kKeyException);
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedCone::CreateC2\n");
    error->Throw(kSourceFile, kLineCreateC2);
  }
}

int QORPartImportedCone::ChooseCone(QORGeoFactory_var& container, QORCone* cone1,
                                    QORCone* cone2) {
  if (!container || !_PointsToChooseSurface)
    return kBothNappes;
  QORPartImportedCandidateVote::Votes votes;
  try {
    votes =
        QORPartImportedCandidateVote::Count(container.Ptr(), *_PointsToChooseSurface, cone1, cone2);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    PartTracePut(4, "<E> Exception capturee dans QORPartImportedCone::ChooseCone\n");
    return kBothNappes;
  }
  if (votes.first > votes.second) {
    PartTracePut(2, "On prend la partie Cone1:\n");
    return kFirstNappe;
  }
  if (votes.second > votes.first) {
    PartTracePut(2, "On prend la partie Cone2:\n");
    return kSecondNappe;
  }
  PartTracePut(2, "On prend les deux cones\n");
  return kBothNappes;
}

HRESULT QORPartImportedCone::GetXGMElement(const QORBaseUnknown_var& input,
                                           QORPartInterface*& documentEngine,
                                           QORXGMElement_var& element) {
  HRESULT result = E_FAIL;
  SendEntry("GetXGMElement", kClassName);
  if (!documentEngine)
    return result;
  QORGeoFactory_var container = documentEngine->GetGeometricContainer();
  if (!container)
    return result;
  QORIExchangeCone_var cone(input.Ptr());
  QORIExchangeProperty_var property(input.Ptr());
  if (!cone || !property)
    return result;
  int id = 0;
  result = property->GetId(&id);
  if (FAILED(result))
    return result;
  QORXGMElementsManager* manager = QORXGMElementsManager::GetInstance();
  if (!manager)
    return result;
  QORXGMElement_var made;
  result = manager->CreateOneXGMCone(static_cast<QORULONG32>(id), made);
  if (FAILED(result))
    return result;

  QORBaseUnknown_var linked;
  auto* xgmCone = dynamic_cast<QORXGMCone*>(made.Ptr());
  if ((FAILED(made->GetExchangeElement(linked)) || !linked) && xgmCone) {
    double origin[3] = {};
    double axis[3] = {};
    double R = 0.0;
    double alpha = 0.0;
    int expanding = 1;
    double a0 = 0.0;
    double a1 = 0.0;
    result = cone->GetConeData(origin, axis, &R, &alpha, &expanding, &a0, &a1,
                               QORBaseUnknown_var());
    if (FAILED(result)) {
      element = made;
      return result;
    }
    if ((a1 - a0) + QORFunctionEpsilon >= QOR2PI) {
      a0 = 0.0;
      a1 = QOR2PI;
      _IsClosed = 1;
    }
    double reference[3] = {};
    bool hasReference = SUCCEEDED(cone->GetReferenceDirection(reference));
    if (!hasReference) {
      QORIExchangeSurface_var surface(input.Ptr());
      const double atOrigin[2] = {0.0, 0.0};
      hasReference = surface && SUCCEEDED(surface->GetNormal(1, atOrigin, reference));
    }
    if (hasReference)
      _CanUse2D = 1;
    QORMathPlane placement;
    CreateQORMathPlane(origin, axis, expanding != 0 ? 1 : 0, hasReference ? 1 : 0, reference,
                       placement);
    const double modelSize = container->GetModelSize();
    result = xgmCone->SetData(placement, alpha, -kXGMFactor * modelSize, kXGMFactor * modelSize,
                              a0, a1, R);
    if (SUCCEEDED(result)) {
      made->SetExchangeElement(input);
    } else if (LevelReached(QORPartMessageLevel::kErrors)) {
      SendAboutInput(kKeyXGMInit, kInfoSeverity);
    }
  }
  element = made;
  return result;
}
