// Importer of an exchange ruled surface: the two profiles made NURBS multi-forms, homogenised, and
// ruled into one NURBS patch per C2 piece.
#include "QORPartImportedRuledSurface.h"

#include "QORConvertCrvToNurbsCrv.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORFatalError.h"
#include "QORFrFHomogenization.h"
#include "QORFrFNurbsBipar.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeRuledSurface.h"
#include "QORKnotVector.h"
#include "QORNurbsCurve.h"
#include "QORNurbsSurface.h"
#include "QORPartCurveTools.h"
#include "QORPartError.h"
#include "QORPartImportedCurve.h"
#include "QORPartImportedRetrieveKOBodies.h"
#include "QORPartImportedSurfaceSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTopoGeomTools.h"
#include "QORPartTrace.h"
#include "QORSoftwareConfiguration.h"
#include "QORTolerance.h"

#include <algorithm>
#include <memory>
#include <vector>

QOR_IMPLEMENT_CLASS(QORPartImportedRuledSurface, QORClassPlain, QORPartImportedSurface,
                    QORNullLateType, "Dravonel")

namespace {

constexpr const char* kSourceFile = "QORPartImportedRuledSurface";
/// The fixed lines of the errors this importer raises.
constexpr int kLineBasicNoContainer = 307;
constexpr int kLineBasicCurve = 338;
constexpr int kLineFirstNotCurve = 412;
constexpr int kLineFirstNotMade = 422;
constexpr int kLineSecondNotCurve = 453;
constexpr int kLineSecondNotMade = 463;
constexpr int kLineNoContainer = 481;
// Shared by both crossing outcomes, a test that could not run and profiles that really cross; the
// message and the result status tell them apart.
constexpr int kLineCrossing = 664;
constexpr int kLineKnotVectorU = 796;
constexpr int kLineKnotVectorV = 806;
constexpr int kLinePieceNotMade = 850;
constexpr int kLineSingleNotMade = 921;
constexpr int kLineCreateC2 = 1039;
constexpr int kLineNoEngine = 1056;
constexpr int kLineProfilNoContainer = 1070;
constexpr int kLineProfil = 1149;
constexpr int kLineRetrieveNoEngine = 1165;

constexpr const char* kKeyRuledSur = "QORPartImportedRuledSurface.Error.RuledSur";
constexpr const char* kKeyCrossing = "QORPartImportedRuledSurface.Error.IntersectRuledSur";
constexpr const char* kKeyToOrder = "QORPartImportedRuledSurface.Info.RuledSurfSecCurveToOrder";
constexpr const char* kKeyOrdered = "QORPartImportedRuledSurface.Info.RuledSurfSecCurveOrdered";
constexpr const char* kKeyOnlySecond =
    "QORPartImportedRuledSurface.Info.OnlySecondCurveNotRational";
constexpr const char* kKeyOnlyFirst = "QORPartImportedRuledSurface.Info.OnlyFirstCurveNotRational";
constexpr const char* kKeyBoth = "QORPartImportedRuledSurface.Info.BothCurvesRational";
constexpr int kErrorSeverity = 0;
constexpr int kInfoSeverity = 2;
/// The continuity the patches must have inside: the profiles are cut where they are below it.
constexpr int kRequiredContinuity = 2;
/// Answers of the curve tools' crossing test (see QORPartCurveTools::IsCurveIntersectingCurve).
constexpr int kCrossingFailed = -1;
// Crossing count from which the profiles are refused, unless there are exactly this many points
// and they are the shared ends.
constexpr int kTwoPoints = 2;

// This helper does not return, so callers need no return after it. Inside the methods below the
// throw lands in their own catch block, which cleans up and throws the error on with that method's
// line.
[[noreturn]] void RaisePartError(int line) { (new QORPartError)->Throw(kSourceFile, line); }

// Whether the two curves share both ends (start with start and end with end, or crosswise)
// within twice the resolution: the two points the crossing test finds are then those ends.
bool ShareBothEnds(QORCurve* a, QORCurve* b, double resolution) {
  // The limits come from each curve itself, so the two parameter ranges may differ. With a
  // resolution of 0.001, ends up to 0.002 apart count as shared.
  const QORCrvLimits la = a->GetLimits(), lb = b->GetLimits();
  const QORMathPoint a0 = a->EvalPoint(la.GetStart());
  const QORMathPoint a1 = a->EvalPoint(la.GetEnd());
  const QORMathPoint b0 = b->EvalPoint(lb.GetStart());
  const QORMathPoint b1 = b->EvalPoint(lb.GetEnd());
  const double tolerance = 2.0 * resolution;
  return (a0.DistanceTo(b0) <= tolerance && a1.DistanceTo(b1) <= tolerance) ||
         (a0.DistanceTo(b1) <= tolerance && a1.DistanceTo(b0) <= tolerance);
}

// Drops the null entries of a profile list (entries the NURBS conversion did not yield); deletes
// and nulls a list left empty.
void DropEmptyEntries(QORListValQORBaseUnknown_var*& list) {
  // A null list is accepted, so callers can pass on the result of CreateBasicCurve unchecked and
  // test the pointer once afterwards.
  if (!list)
    return;
  // Surviving entries are gathered first and put back in the same order, because the profile is
  // later joined piece by piece in list order.
  QORListValQORBaseUnknown_var kept;
  for (int i = 1; i <= list->Size(); ++i)
    if ((*list)[i])
      kept.Append((*list)[i]);
  list->RemoveAll();
  for (int i = 1; i <= kept.Size(); ++i)
    list->Append(kept[i]);
  // The list comes in by reference so that the caller's pointer turns null with the deletion;
  // CreateC2 relies on that for its not-made test and for its later deletes.
  if (list->Size() == 0) {
    delete list;
    list = nullptr;
  }
}

} // namespace

QORPartImportedRuledSurface::QORPartImportedRuledSurface() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedRuledSurface\n");
  _ExchangeErr = GetExchangeErr();
}

QORPartImportedRuledSurface::~QORPartImportedRuledSurface() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedRuledSurface\n");
  _ExchangeErr = nullptr;
  _ProfileCurves.RemoveAll();
}

// Imports one profile through the importer that fits its curve type and makes each resulting piece
// a NURBS curve. The caller owns the returned list. Null means there was no usable importer or
// geometry; a list can also hold null entries for pieces that did not convert, which
// DropEmptyEntries takes out. Exceptions are passed on after the list is deleted.
QORListValQORBaseUnknown_var* QORPartImportedRuledSurface::CreateBasicCurve(
    QORBaseUnknown_var& curve) {
  QORListValQORBaseUnknown_var* list = nullptr;
  try {
    QORIExchangeElement_var importer;
    QORIExchangeCurve_var exchangeCurve(curve.Ptr());
    // The importer is looked up by curve type first; the static mapping is the fallback when there
    // is no engine, no type or no importer for it.
    IID type{};
    if (exchangeCurve && _PartInterface && SUCCEEDED(exchangeCurve->GetCurveType(&type)))
      importer = _PartInterface->CreateOutputElement(type);
    if (!importer)
      if (const QORExchangeMapping* mapping = StaticMapping())
        importer = QORIExchangeElement_var(mapping->Construct(curve.Ptr()).Ptr());
    auto* curveImporter =
        importer ? dynamic_cast<QORPartImportedCurve*>(importer.GetImpl()) : nullptr;
    if (!curveImporter) {
      PartTracePut(4, "Type of Element Curve is not known ... \n");
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      return nullptr;
    }
    curveImporter->SetEdgeOfFace(QORPartImportedCurve::kSingleEdgeOfLoop);
    curveImporter->SetNoOptimize();
    list = curveImporter->CreateInBrastin(curve, _PartInterface);
    // Each profile writes the flag: after both it is the second profile's.
    _IsInputClosedU = curveImporter->IsInputCurveClosed();
    if (_IsInputClosedU && LevelReached(QORPartMessageLevel::kTexts))
      _ExchangeErr->PutUnicodeMessage(QORUnicodeString("[7415] - Ruled Surface - Is Closed in U"),
                                      QORPartMessageLevel::kTexts,
                                      QORExchangeErr::kDetailTextKind);
    if (!list)
      return nullptr;
    // The first entry stands for the whole list here: an empty list or a first entry that is not
    // geometry gives null.
    auto* geometry = list->Size() > 0 ? dynamic_cast<QORGeometry*>((*list)[1].Ptr()) : nullptr;
    if (!geometry) {
      delete list;
      return nullptr;
    }
    if (!geometry->GetContainer()) {
      SendNoContainer();
      RaisePartError(kLineBasicNoContainer);
    }
    for (int i = 1; i <= list->Size(); ++i) {
      // Curves are remembered as imported, before conversion, so RetrieveGeometry can still hand
      // them over when the ruled surface fails.
      auto* made = dynamic_cast<QORCurve*>((*list)[i].Ptr());
      if (made)
        _ProfileCurves.Append(made);
      if (dynamic_cast<QORNurbsCurve*>((*list)[i].Ptr()))
        continue;
      PartTracePut(4, "Transformation d'un Element du profil de la Surface reglee en Nurbs\n");
      QORNurbsCurve* nurbs = nullptr;
      // A failed cast, a missing converter or a failed run leaves nurbs null, and that null then
      // replaces the entry; the slot stays, so the loop's indexes hold.
      if (QORConvertCrvToNurbsCrv* converter = made ? CreateConvertCrvToNurbsCrv(made, 0) : nullptr) {
        if (converter->Run() == QORRunOk)
          nurbs = converter->GetNurbsCurve();
        converter->Remove();
      }
      (*list)[i] = QORBaseUnknown_var(nurbs);
    }
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    delete list;
    error->Throw(kSourceFile, kLineBasicCurve);
  }
}

// Joins the NURBS pieces of one profile into a single multi-form. Null entries and invalid pieces
// are left out; if nothing remains, the default-constructed form is returned and CreateC2 tests it
// with IsValid. A null list or a missing container is raised as an error.
QORFrFNurbsMultiForm QORPartImportedRuledSurface::CreateProfil(
    QORListValQORBaseUnknown_var*& curves) {
  if (!_PartInterface)
    QORFatalError::Fail("0 != _PartInterface", kSourceFile, kLineNoEngine);
  QORFrFNurbsMultiForm result;
  try {
    QORGeoFactory_var container = _PartInterface->GetGeometricContainer();
    if (!container || !curves) {
      SendNoContainer();
      RaisePartError(kLineProfilNoContainer);
    }
    PartTracePut(12, "Creation d'un profil MultiFormes non C2\n");
    const QORTolerance& tolerance = QORGetDefaultTolerance();
    const double jointTolerance = container->GetTolerance()->GetLengthTolerance();
    std::vector<std::unique_ptr<QORFrFNurbsMultiForm>> pieces;
    for (int i = 1; i <= curves->Size(); ++i) {
      auto* nurbs = dynamic_cast<QORCurve*>((*curves)[i].Ptr());
      if (!nurbs)
        continue;
      auto piece = std::make_unique<QORFrFNurbsMultiForm>(nullptr, nurbs, nullptr, tolerance);
      if (!piece->IsValid())
        continue;
      if (!pieces.empty()) {
        QORFrFNurbsMultiForm& previous = *pieces.back();
        const int last = previous.GetNumberOfCPsByForm();
        const QORMathPoint end = previous.GetOneControlPoint(last, 1);
        const QORMathPoint start = piece->GetOneControlPoint(1, 1);
        if (end.DistanceTo(start) > jointTolerance) {
          PartTracePut(12, "Modification des Points de Controles pour concatenation\n");
          // The neighbours are both moved to the midpoint so that they meet exactly: an end at x =
          // 10.0 and a start at x = 10.2 both become 10.1. Gaps within the tolerance are left as
          // they are.
          const QORMathPoint middle((end.GetX() + start.GetX()) / 2,
                                    (end.GetY() + start.GetY()) / 2,
                                    (end.GetZ() + start.GetZ()) / 2);
          previous.SetOneControlPoint(last, 1, middle);
          piece->SetOneControlPoint(1, 1, middle);
        }
      }
      pieces.push_back(std::move(piece));
    }
    if (pieces.empty())
      return result;
    // The joined form takes plain pointers, so pieces has to stay alive until the constructor
    // below has run.
    std::vector<const QORFrFNurbsMultiForm*> forms;
    for (const auto& piece : pieces)
      forms.push_back(piece.get());
    result = QORFrFNurbsMultiForm(nullptr, forms.data(), static_cast<int>(forms.size()),
                                  tolerance.GetJoinTolerance(), tolerance);
    return result;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineProfil);
  }
}

// Builds the patches in stages: import both profiles, turn the second if needed, join each into
// one multi-form, homogenise the pair, test for crossing, cut at weak knots and rule each pair of
// pieces. The order matters, since the cut uses one knot vector for both profiles, which needs
// homogenising first. nbU counts patches along the profiles and nbV is 1. Raised errors are thrown
// on after the catch block has freed the lists.
void QORPartImportedRuledSurface::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  QORListValQORBaseUnknown_var* first = nullptr;
  QORListValQORBaseUnknown_var* second = nullptr;
  try {
    nbU = 0;
    nbV = 0;
    QORIExchangeRuledSurface_var ruled(_InputSurface.Ptr());
    // An input that is no ruled surface returns quietly with both counts at 0.
    if (!ruled)
      return;
    PartTracePut(2, "Create RuledSurface in Part \n");
    QORPartImportedSurfaceSupport::TraceInputName(_InputSurface.Ptr(),
                                                  "RuledSurface to create in Part %s \n",
                                                  "RuledSurface to create in Part : %s \n");
    // The direction flag is taken from the getter of the first curve, although it decides whether
    // the second profile is turned; the flag filled by the second getter is not read.
    short reversedFlag = 0;
    short unusedFlag = 0;
    QORBaseUnknown_var firstProfile =
        ruled->GetRuledSurfaceFirstCurve(&reversedFlag, QORBaseUnknown_var());
    QORBaseUnknown_var secondProfile =
        ruled->GetRuledSurfaceSecondCurve(&unusedFlag, QORBaseUnknown_var());

    PartTracePut(4, "Create of FirstCurve in Part : \n");
    if (!QORIExchangeCurve_var(firstProfile.Ptr())) {
      PartTracePut(4, "First Curve not supported...\n");
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      SendAboutInput(kKeyRuledSur, kErrorSeverity);
      RaisePartError(kLineFirstNotCurve);
    }
    first = CreateBasicCurve(firstProfile);
    DropEmptyEntries(first);
    if (!first) {
      PartTracePut(4, "FirstCurve not created \n");
      SendAboutInput(kKeyRuledSur, kErrorSeverity);
      RaisePartError(kLineFirstNotMade);
    }
    PartTracePut(4, "Create of SecondCurve in Part : \n");
    if (!QORIExchangeCurve_var(secondProfile.Ptr())) {
      PartTracePut(4, "Second Curve not supported...\n");
      PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      SendAboutInput(kKeyRuledSur, kErrorSeverity);
      RaisePartError(kLineSecondNotCurve);
    }
    second = CreateBasicCurve(secondProfile);
    DropEmptyEntries(second);
    if (!second) {
      PartTracePut(4, "SecondCurve not created \n");
      SendAboutInput(kKeyRuledSur, kErrorSeverity);
      RaisePartError(kLineSecondNotMade);
    }

    PartTracePut(4, "Create of RuledSurface in Part \n");
    auto* firstGeometry = dynamic_cast<QORGeometry*>((*first)[1].Ptr());
    // The patches are created in the container that already holds the first profile's curves.
    QORGeoFactory* container = firstGeometry ? firstGeometry->GetContainer() : nullptr;
    if (!container) {
      SendNoContainer();
      RaisePartError(kLineNoContainer);
    }

    const QORTolerance& tolerance = QORGetDefaultTolerance();
    if (reversedFlag == 1) {
      // The second profile runs the other way: its pieces from last to first, each reversed.
      if (LevelReached(QORPartMessageLevel::kErrors))
        _ExchangeErr->PutMsgPard(QORIExchangeProperty_var(secondProfile.Ptr()).Ptr(), kKeyToOrder,
                                 QORPartCatalog::kImport, kInfoSeverity);
      // Turning a profile needs both steps: pieces A, B, C become C', B', A', each of them
      // inverted as well. Doing only one step would leave the pieces unconnected end to end.
      // Entries that give no valid form or curve are left out.
      auto* reversed = new QORListValQORBaseUnknown_var;
      for (int i = second->Size(); i >= 1; --i) {
        auto* curve = dynamic_cast<QORCurve*>((*second)[i].Ptr());
        QORFrFNurbsMultiForm form(nullptr, curve, nullptr, tolerance);
        if (!curve || !form.IsValid())
          continue;
        form.Invert();
        if (QORCurve* made = form.CreateCurve(container))
          reversed->Append(QORBaseUnknown_var(made));
      }
      if (LevelReached(QORPartMessageLevel::kErrors))
        SendAboutInput(kKeyOrdered, kInfoSeverity);
      // The old list is deleted only after the loop has read it, and second then takes over the
      // new one, so the later deletes and the catch block still free one live list.
      delete second;
      second = reversed;
      DropEmptyEntries(second);
      if (!second) {
        PartTracePut(4, "SecondCurve not created \n");
        SendAboutInput(kKeyRuledSur, kErrorSeverity);
        RaisePartError(kLineSecondNotMade);
      }
    }

    PartTracePut(4, "Creation du 1er profil multi formes non C2\n");
    QORFrFNurbsMultiForm profile1 = CreateProfil(first);
    PartTracePut(4, "Creation du 2nd profil multi formes non C2\n");
    QORFrFNurbsMultiForm profile2 = CreateProfil(second);
    if (!profile1.IsValid() || !profile2.IsValid()) {
      PartTracePut(4, profile1.IsValid() ? "SecondCurve not created \n"
                                         : "FirstCurve not created \n");
      SendAboutInput(kKeyRuledSur, kErrorSeverity);
      RaisePartError(profile1.IsValid() ? kLineSecondNotMade : kLineFirstNotMade);
    }
    const bool rational1 = profile1.IsRational();
    const bool rational2 = profile2.IsRational();
    // Weights are set only on the profile that lacks them: if the first is rational, the second is
    // named in the message and gets SetWeights(nullptr).
    if (rational1 != rational2) {
      // Homogenising a rational profile with a non-rational one makes both rational.
      if (LevelReached(QORPartMessageLevel::kErrors)) {
        if (rational1)
          _ExchangeErr->PutMsgPard(QORIExchangeProperty_var(secondProfile.Ptr()).Ptr(),
                                   kKeyOnlySecond, QORPartCatalog::kImport, kInfoSeverity);
        else
          _ExchangeErr->PutMsgPard(QORIExchangeProperty_var(firstProfile.Ptr()).Ptr(),
                                   kKeyOnlyFirst, QORPartCatalog::kImport, kInfoSeverity);
      }
      (rational1 ? profile2 : profile1).SetWeights(nullptr);
      if (LevelReached(QORPartMessageLevel::kErrors))
        SendAboutInput(kKeyBoth, kInfoSeverity);
    }

    PartTracePut(4, "Homogeneisation des 2 profils en Multiform\n");
    // The homogeniser receives pointers, so profile1 and profile2 themselves are changed in place;
    // the code below reads them again and takes the common degree from here.
    QORFrFNurbsMultiForm* pair[2] = {&profile1, &profile2};
    int degree = 0;
    {
      QORFrFHomogenization homogenization(pair, 2, nullptr, 0, nullptr, 0);
      homogenization.Compute(1);
      degree = homogenization.GetDegree();
    }

    if (_PartInterface) {
      // The crossing test takes the first piece of each list; after a reversal the second list
      // starts with what was its last piece.
      QORCurve* a = dynamic_cast<QORCurve*>((*first)[1].Ptr());
      QORCurve* b = dynamic_cast<QORCurve*>((*second)[1].Ptr());
      QORGeoFactory_var engineContainer = _PartInterface->GetGeometricContainer();
      QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
      const int crossing =
          tools ? tools->IsCurveIntersectingCurve(a, b, engineContainer.Ptr()) : kCrossingFailed;
      if (crossing == kCrossingFailed) {
        // The test could not run: a failure of the surface, not a finding about the profiles.
        PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kDegenerate);
        SendAboutInput(kKeyRuledSur, kErrorSeverity);
        RaisePartError(kLineCrossing);
      }
      // Two profiles that start and end together meet at exactly two points and are still
      // acceptable. One point passes as well, two points elsewhere are refused, and three or more
      // are refused even when the ends are shared.
      const bool sharedEnds = crossing == kTwoPoints && a && b &&
                              ShareBothEnds(a, b, container->GetResolution());
      if (crossing >= kTwoPoints && !sharedEnds) {
        PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kInvalid);
        SendAboutInput(kKeyCrossing, kErrorSeverity);
        RaisePartError(kLineCrossing);
      }
    }

    // V gets a length taken from the distance between the profiles: pole distances of 4, 6 and 5
    // give a width of 6 and a V range from 0 to 6. Matching poles are compared, and the smaller
    // pole count bounds the loop.
    const std::vector<QORMathPoint> poles1 = profile1.GetControlPoints();
    const std::vector<QORMathPoint> poles2 = profile2.GetControlPoints();
    double width = 0.0;
    for (size_t i = 0; i < std::min(poles1.size(), poles2.size()); ++i)
      width = std::max(width, poles1[i].DistanceTo(poles2[i]));
    const double vKnots[2] = {0.0, width};
    // Two knots of multiplicity 2 make four knot values, which fits two poles at degree 1: the
    // surface is linear from one profile to the other.
    const int vMults[2] = {2, 2};
    const QORKnotVector knotsV(1, false, 2, vKnots, vMults, 0);

    PartTracePut(4, "Les deux profils doivent etre C2\n");
    // After homogenising, the knots of the first profile serve for both.
    const QORKnotVector knots = profile1.GetKnotVector();
    // This exit frees the lists itself since nothing is thrown; both counts are still 0 and no
    // working surface is made.
    if (!knots.IsValid()) {
      delete first;
      delete second;
      return;
    }
    const int nbKnots = knots.GetNumberOfKnots();
    PartTracePrint(4, "nb noeuds %d\n", nbKnots);
    PartTracePrint(4, "degres %d\n", degree);
    PartTracePut(4, "Explosion des profils\n");
    std::vector<QORLONG32> multiplicities(static_cast<size_t>(nbKnots));
    std::vector<double> values(static_cast<size_t>(nbKnots));
    for (int k = 1; k <= nbKnots; ++k) {
      multiplicities[static_cast<size_t>(k - 1)] = knots.GetKnotMultiplicity(k);
      values[static_cast<size_t>(k - 1)] = knots.GetKnotValue(k);
    }
    // A knot of multiplicity m in a degree p curve leaves continuity p - m. At degree 3 a simple
    // knot keeps C2 and passes, while a double knot is only C1 and the profiles are cut there.
    int breaks = 0;
    // Sized for the case where each knot is a break; breaks tells how many entries are filled.
    std::vector<int> numbers(static_cast<size_t>(nbKnots));
    std::vector<double> breakValues(static_cast<size_t>(nbKnots));
    FindBreakingKnots(0, kRequiredContinuity, degree, nbKnots, multiplicities.data(),
                      values.data(), breaks, numbers.data(), breakValues.data());

    QORSoftwareConfiguration_var configuration =
        QORSoftwareConfiguration_var::Adopt(new QORSoftwareConfiguration);
    if (breaks >= 1) {
      PartTracePrint(4, "nb discontinuites %d\n", breaks);
      // Both profiles are cut at the same parameters, so piece j of one lies opposite piece j of
      // the other. The smaller count bounds the loop in case the numbers differ.
      const std::vector<QORFrFNurbsMultiForm> pieces1 = profile1.Explode(breakValues.data(), breaks);
      const std::vector<QORFrFNurbsMultiForm> pieces2 = profile2.Explode(breakValues.data(), breaks);
      const size_t count = std::min(pieces1.size(), pieces2.size());
      for (size_t j = 0; j < count; ++j) {
        PartTracePrint(4, "Traitement de la %d eme Surface Reglee\n", static_cast<int>(j + 1));
        PartTracePut(4, "Creation d'une Multiformes a 2 formes (2 profils)\n");
        QORFrFNurbsMultiForm pairForm(pieces1[j]);
        pairForm.AddForms(pieces2[j]);
        PartTracePut(4, "Creation d'une BiPar equivalente a la Surface Reglee\n");
        // Each piece uses the same knotsV, so neighbouring patches share one V range.
        const QORFrFNurbsBipar bipar(configuration.Ptr(), pairForm, knotsV, 1, tolerance);
        if (!bipar.GetKnotVectorU().IsValid())
          QORFatalError::Fail("0!=theKnotVector", kSourceFile, kLineKnotVectorU);
        if (!bipar.GetKnotVectorV().IsValid())
          QORFatalError::Fail("0!=theKnotVector", kSourceFile, kLineKnotVectorV);
        PartTracePut(4, "Conversion de la BiPar en NurbsSurface\n");
        // The modeler's conversion of a bipar into a NURBS surface of the container.
        QORNurbsSurface* patch = bipar.CreateNurbsSurface(container);
        if (!patch) {
          PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kDegenerate);
          SendAboutInput(kKeyRuledSur, kErrorSeverity);
          RaisePartError(kLinePieceNotMade);
        }
        PartTracePrint(4, "Creation of the %d eme Ruled Surface\n", static_cast<int>(j + 1));
        surfaces.Append(patch);
        ++nbU;
      }
    } else {
      PartTracePut(4, "Creation d'une unique Ruled Surface\n");
      PartTracePut(4, "Creation d'une MultiFormes a 2 formes (2 profils)\n");
      QORFrFNurbsMultiForm pairForm(profile1);
      pairForm.AddForms(profile2);
      PartTracePut(4, "Creation d'une BiPar equivalente a la Surface Reglee\n");
      const QORFrFNurbsBipar bipar(pairForm, 1, 2, tolerance);
      PartTracePut(4, "Conversion de la BiPare en NurbsSurface\n");
      QORNurbsSurface* patch = bipar.CreateNurbsSurface(container);
      if (!patch) {
        SendAboutInput(kKeyRuledSur, kErrorSeverity);
        RaisePartError(kLineSingleNotMade);
      }
      PartTracePut(4, "Creation of the Unique Ruled Surface\n");
      // Only the single patch gets this mapping, which pairs the range 0 to 1 in U and V with the
      // patch's own limits.
      const QORSurLimits box = patch->GetLimits();
      SetNewParametrisation(0.0, 1.0, box.GetLowU(), box.GetHighU(), 0.0, 1.0, box.GetLowV(),
                            box.GetHighV());
      surfaces.Append(patch);
      nbU = 1;
    }
    nbV = 1;
    // The pointers are nulled after deletion because the calls below may still throw, and the
    // catch block deletes both lists again.
    delete first;
    first = nullptr;
    delete second;
    second = nullptr;

    QORListValQORBaseUnknown_var list;
    if (surfaces.Size() > 0) {
      // _CanUse2D is 1 for a single patch; with several patches it is 1 only if the even-split
      // setting equals 1.
      _CanUse2D = surfaces.Size() == 1
                      ? 1
                      : (QORPartSettings::Loaded()._ImportedRuledSurface.QORDXUse2DEvenSplit118 ==
                                 1
                             ? 1
                             : 0);
      for (int i = 1; i <= surfaces.Size(); ++i)
        if (surfaces[i])
          list.Append(QORBaseUnknown_var(surfaces[i]));
    }
    // The patches are passed as nbU by nbV, so the list keeps the order along the profiles in
    // which they were appended.
    CreateWorkingSurfaces(&list, nbU, nbV);
    list.RemoveAll();
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    delete first;
    delete second;
    // The status of each profile is asked again so that an unsupported profile curve can be
    // recorded as the cause of the failure; the first profile takes precedence when both are
    // unsupported. The flag is needed just for the calls.
    QORIExchangeRuledSurface_var ruled(_InputSurface.Ptr());
    if (ruled) {
      short flag = 0;
      const int firstStatus =
          GetSpecialStatus(ruled->GetRuledSurfaceFirstCurve(&flag, QORBaseUnknown_var()).Ptr());
      const int secondStatus =
          GetSpecialStatus(ruled->GetRuledSurfaceSecondCurve(&flag, QORBaseUnknown_var()).Ptr());
      const auto unsupported = [](int status) {
        return status == QORPartStatus::kDegenerate || status == QORPartStatus::kNotSupported;
      };
      if (unsupported(firstStatus)) {
        PartTracePut(1, " First Curve not supported... \n");
        PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      } else if (unsupported(secondStatus)) {
        PartTracePut(1, " Second Curve not supported... \n");
        PutResult(_InputSurface.Ptr(), nullptr, QORPartStatus::kNotSupportedOther);
      }
    }
    error->Throw(kSourceFile, kLineCreateC2);
  }
}

// Hands over the profile curves that CreateBasicCurve kept, as far as it got: if only the first
// profile was imported, just its curves are handed over. When the engine does not allow
// construction geometry in KO bodies, nothing happens.
void QORPartImportedRuledSurface::RetrieveGeometry(QORPartInterface* documentEngine,
                                                   QORBaseUnknown_var& input) {
  if (!documentEngine)
    QORFatalError::Fail("0 != PartInter", kSourceFile, kLineRetrieveNoEngine);
  if (!documentEngine->CanCreateConstrGeomInBodyKO())
    return;
  QORListPtrQORBaseUnknown curves;
  for (int i = 1; i <= _ProfileCurves.Size(); ++i)
    if (_ProfileCurves[i])
      curves.Append(_ProfileCurves[i]);
  // Each curve becomes a wire body of its own, handed with the curve kind.
  QORPartImportedRetrieveKOBodies retrieve(documentEngine, input, _ExchangeErr);
  retrieve.Run(curves, nullptr);
}
