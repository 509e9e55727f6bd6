// Base of every importer of a 3D exchange curve: the flags callers steer it with, the M2 road
// (CreateM2Y7 and the engine's CreateC2 call-back), the failure road and the XGM end points.
#pragma once

#include "PaxdrelExport.h"
#include "QORDXM2CurveImporter.h"
#include "QORMathTransformation1D.h"
#include "QORPartImportedElement.h"
#include "QORXGMCurve.h"

#include <functional>

class QORXGMElementsManager;

/// A curve importer is driven by one of these roads, its flags set before the creation call that
/// reads them: the container road of the element (CreateInBrastin, edge-of-face mode 0), the M2
/// road of an edge (CreateM2Y7, then the engine calls CreateC2, which re-creates the curves from
/// the stored input), the boundaries of faces, loops and edge uses (edge-of-face mode and
/// split-if-closed set, then CreateInBrastin) and the profiles of surface importers. The curves it
/// makes belong to the geometric container; the lists it returns belong to the caller.
///
/// The class is never made by itself: derived importers supply CreateInBrastin.
class PAXDREL_EXPORT QORPartImportedCurve : public QORPartImportedElement,
                                            public QORDXM2CurveImporter {
  QOR_DECLARE_CLASS(QORPartImportedCurve)
public:
  /// Tags of the failure road's geometries: a 3D curve (a p-curve importer uses 2).
  static constexpr int kTagCurve = 3;
  /// Edge-of-face modes: an independent curve, the edge of a loop with several edges, the single
  /// edge of its loop (or a ruled surface's profile).
  static constexpr int kIndependentCurve = 0;
  static constexpr int kEdgeOfLoop = 1;
  static constexpr int kSingleEdgeOfLoop = 2;

  QORPartImportedCurve();
  /// Clears the borrowed document engine and releases the stored input.
  ~QORPartImportedCurve() override;

  // --- Overrides of the element ---------------------------------------------------------------
  /// The curves made for input in the document engine's container, as a new list the caller owns
  /// (its elements released when it is freed), or null when nothing was made; the importer
  /// records the input's status itself. Here: null (every derived importer has its own).
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// Stores input and documentEngine (before any test), then makes the M2 curve of input in the
  /// engine's current M2 engine (which owns it) with the input's identifier (0 when it cannot be
  /// read); the M2 curve asks this importer for its curves through CreateC2. Null, with nothing
  /// made, for a null document engine or an input that is no exchange property (the element's M2
  /// object is then left as it was); null, the M2 object forgotten, when the M2 curve got no curve.
  QORMMMObject* CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine) override;
  /// The failure road: re-creates the curves of input, cleans them when the options ask for it,
  /// appends each to geometry with the tag 3 in tags and answers 0; 1 when no curve was made
  /// (also for a null document engine). A platform error frees what was made and is raised again.
  int RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input,
                       QORListPtrQORBaseUnknown& geometry, QORRawCollint& tags) override;
  using QORPartImportedElement::RetrieveGeometry;

  // --- Virtual operations, in slot order after those of the element ---------------------------
  /// 1. The M2 curve's call-back: appends to curves the curves CreateInBrastin makes for the
  /// stored input (nothing for a null list). Catches nothing: an error goes to the engine.
  void CreateC2(QORListPtrQORCurve& curves) override;
  /// 2. Limits of a generatrix, three coordinates each (a null pointer leaves its limit). Here:
  /// nothing; the line importer keeps them.
  virtual void SetLimitsForGeneratrixCurve(double*& start, double*& end);
  /// 3. Asks the importer to skip its C2 optimisation. Here: nothing.
  virtual void SetNoOptimize();

  /// The object the M2 curve holds a reference on: this importer.
  QORBaseUnknown* GetImporterObject() override { return this; }

  // --- Services -------------------------------------------------------------------------------
  /// The result of CreateInBrastin, cleaned as the failure road cleans it (by the curve tools'
  /// cleaner when the options give a clean-curve mode), as a new list the
  /// caller owns; null for a null document engine or when nothing was made.
  QORListValQORBaseUnknown_var* CreateListOfCurves(QORPartInterface* documentEngine,
                                                   QORBaseUnknown_var& input);

  /// The edge-of-face mode (kIndependentCurve, kEdgeOfLoop, kSingleEdgeOfLoop), kept unchanged.
  void SetEdgeOfFace(int mode) { _EdgeOfFace = mode; }
  int GetEdgeOfFace() const { return _EdgeOfFace; }
  /// Asks for a closed result as two curves.
  void SplitIfClosed() { _SplitIfClosed = 1; }
  /// 1 once the derived importer found its input closed.
  unsigned char IsInputCurveClosed() const { return _IsClosed; }

  /// Records the affine map sending oldStart to newStart and oldEnd to newEnd as the map from the
  /// input's parameter to the created curve's.
  void SetNewParametrisation(double oldStart, double oldEnd, double newStart, double newEnd);
  /// t through that map; t itself before any SetNewParametrisation.
  double GetNewParam(double t) const;

protected:
  /// Gives xgmCurve the end points of input (an exchange curve) when it reads them; traces both
  /// points ((0, 0, 0) when unread) at message level 4. Nothing for a non-curve or a null element.
  void SetPointsOnXGMCurve(const QORBaseUnknown_var& input, QORXGMCurve_var& xgmCurve);

  /// Fills the XGM element of one kind: the element of the input's identifier made (or found)
  /// by create in the XGM store into out; when it was not filled before, fill (given the element)
  /// fills it and, on S_OK, links it to input. E_FAIL, out untouched, when typedAnswers is false
  /// or input is no exchange property; the failing code of GetId, the store or the fill otherwise
  /// (a failed fill sends "QORPartImportedElement.Error.XGMinitKO" from level 2). className names
  /// the importer in the entry announcement.
  using XGMFill = std::function<HRESULT(QORXGMElement_var& element)>;
  HRESULT RunXGMRoad(const QORBaseUnknown_var& input, bool typedAnswers, const char* className,
                     HRESULT (QORXGMElementsManager::*create)(QORULONG32, QORXGMElement_var&),
                     const XGMFill& fill, QORXGMElement_var& out);

  /// call timed as a fill of an XGM element (statistics timer 31 when statistics are kept).
  static HRESULT TimedXGMCall(const std::function<HRESULT()>& call);

  /// Steps shared by the failure road and CreateListOfCurves: the list of CreateInBrastin, its
  /// content replaced by the cleaned curves when the cleaning is asked for.
  QORListValQORBaseUnknown_var* CreateAndClean(QORPartInterface* documentEngine,
                                               QORBaseUnknown_var& input);

public:
  // Fields, in order. The face, loop and edge-use importers and the surface importers that drive
  // profiles write and read _SplitIfClosed and _IsClosed directly.
  /// The input of the last CreateM2Y7 (one reference), read by CreateC2.
  QORBaseUnknown_var _InputCurve;
  /// The document engine of the last CreateM2Y7, borrowed.
  QORPartInterface* _PartInterface = nullptr;
  /// 1 once SetNewParametrisation was called.
  int _IsReparametrised = 0;
  /// 1: a closed result is returned as two curves; any other value leaves it whole.
  int _SplitIfClosed = 0;
  /// 1 once the derived importer found its input closed.
  unsigned char _IsClosed = 0;

protected:
  /// From the input's parameter to the created curve's (identity while _IsReparametrised is 0).
  QORMathTransformation1D _Reparametrisation;
  /// See SetEdgeOfFace.
  int _EdgeOfFace = kIndependentCurve;
};
