// Base of every importer: the fields and hooks importers share, the two creation roads (through
// the geometric container and through the M2 engine), transformations and validation properties.
#pragma once

#include "PaxdrelExport.h"
#include "QORBaseUnknown.h"
#include "QORBody.h"
#include "QORCell.h"
#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORGeoFactory.h"
#include "QORIExchangeElement.h"
#include "QORILinkToImportedXGMElement.h"
#include "QORListPtr.h"
#include "QORListVal.h"
#include "QORPartNames.h"
#include "QORRawCollint.h"
#include "QORUnicodeString.h"
#include "QORVar.h"
#include "QORXGMElement.h"

class QORCrvLimits;
class QORCurve;
class QORDXM2Engine;
class QORExchangeErr;
class QORMathTransformation;
class QORMMMObject;
class QORPartInterface;
class QORTopWire;

/// Objects of any kind, not referenced.
using QORListPtrQORBaseUnknown = QORListPtr<QORBaseUnknown>;

/// An importer is made for one exchange element (by a factory of the import mapping or by a
/// document's dispatcher), handed out as a QORIExchangeElement handle holding its only reference,
/// and asked once to Create. The outcome travels as the element's status in the exchange
/// framework's result table (a QORPartStatus), report entries, messages of the catalogue
/// QORPartCatalog::kImport and datum features of the document engine; Create itself always
/// answers a null handle.
///
/// Derived importers override the virtual operations below (slots 1 to 16 after those of
/// QORBaseUnknown, in this order, which derived base classes continue with their own) and pick
/// their road: the base Create is the container road (CreateInBrastin, then a wire or a datum
/// feature per object); importers of surfaces, edges, edge uses and trimmed surfaces make their
/// Create call CreateWithM2Y7 (CreateM2Y7 into the M2 engine, transfer into a body, datum feature).
///
/// The class answers QORIExchangeElement and QORILinkToImportedXGMElement through reused TIEs
/// (the creators at the end of this header), which forward to the virtual operations of the
/// importer's own class.
class PAXDREL_EXPORT QORPartImportedElement : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORPartImportedElement)
public:
  /// ErrorHandling's answers: go on with the road, or try AlternateCreateM2Y7.
  static constexpr int kHandled = 1;
  static constexpr int kTryAlternate = 2;

  /// Takes the exchange framework's message sink of the moment (not owned).
  QORPartImportedElement();
  /// Forgets the M2 object (the engine owns it), deletes the transformation, releases the input.
  ~QORPartImportedElement() override;
  QORPartImportedElement(const QORPartImportedElement&) = delete;
  QORPartImportedElement& operator=(const QORPartImportedElement&) = delete;

  // --- Virtual operations, in slot order -----------------------------------------------------
  /// 1. The container road: CreateInBrastin, a wire body sewn from the curves it made or one datum
  /// feature per object, report entries and messages. Always a null handle; platform errors are
  /// absorbed into the report, other errors propagate.
  virtual QORBaseUnknown_var Create(QORBaseUnknown_var& input, QORIExchangeInterface_var& document);
  /// 2. The XGM element of input into element. Base: E_NOTIMPL, element untouched.
  virtual HRESULT GetXGMElement(const QORBaseUnknown_var& input, QORPartInterface*& documentEngine,
                                QORXGMElement_var& element);
  /// 3. A new list (the caller owns it) of the objects made for input in the document engine's
  /// container. Base: null.
  virtual QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                        QORPartInterface* documentEngine);
  /// 4. Builds the M2 object of input in the document engine's current M2 engine, stores it in
  /// _M2Y7Object and returns it (owned by the engine). Base: null, nothing stored.
  virtual QORMMMObject* CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine);
  /// 5. The alternative M2 object, tried when ErrorHandling answers kTryAlternate. Base: null.
  virtual QORMMMObject* AlternateCreateM2Y7(QORBaseUnknown_var& input,
                                            QORPartInterface* documentEngine);
  /// 6. Hook of the M2 road after every failed step. Base: reports status (-2 counted as 0) for
  /// the input's property when the report exists; status 0 also sends
  /// "QORPartImportedElement.Warning.CreatM2Y7" from message level 2. Answers kHandled (also when
  /// the input has no property); kTryAlternate asks for the alternative attempt.
  virtual int ErrorHandling(int status, QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document, QORDXM2Engine* engine);
  /// 7. 1 when the container road makes datum features of what CreateInBrastin made; 0 for
  /// importers (groups, instances) whose CreateInBrastin imports members itself. Base: 1.
  virtual int IsFeaturable();
  /// 8. The modeler faces made for the element. Base: an empty list.
  virtual QORListPtrQORCell GetListFaceHRX();
  /// 9. Refreshes what GetListFaceHRX answers. Base: nothing.
  virtual void UpDateListFaceHRX(int mode);
  /// 10. The geometry of a failed input into geometry (objects, not referenced) and kinds.
  /// Base: -1 (no geometry), outputs untouched.
  virtual int RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input,
                               QORListPtrQORBaseUnknown& geometry, QORRawCollint& kinds);
  /// 11. Turns the geometry of a failed input into KO bodies of the document. Base: nothing.
  virtual void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input);
  /// 12. Creation info is kept by no importer: E_NOINTERFACE, info untouched.
  virtual HRESULT GetCreationInfo(QORBaseUnknown_var& info);
  /// 13. Releases info; E_NOINTERFACE.
  virtual HRESULT SetCreationInfo(QORBaseUnknown_var info);
  /// 14. S_OK when the importer colours its cells itself. Base: E_FAIL.
  virtual HRESULT GetColorOverRiding();
  /// 15. Called before each fresh M2 engine of the M2 road, so that an importer can drop lists
  /// of a previous attempt. Base: nothing.
  virtual void IntermediateCleaner();
  /// 16. The input-element field seen as QORIExchangeProperty (null when unset or not a property).
  virtual QORIExchangeProperty_var GetInputElementProperty();

  // --- The M2 road ----------------------------------------------------------------------------
  /// A fresh M2 engine, CreateM2Y7, the transfer into a body, the engine's complaints, topology
  /// reduction, the discard rules, the alternative attempt when ErrorHandling asks for it, then a
  /// datum feature whose type follows the body's highest domain dimension (3 -> 3, 2 -> 4, 1 -> 5,
  /// 0 -> 6, no domain -> 0). Always a null handle. A null document or one without a document
  /// engine gives a null handle at once. A memory warning or user interruption, and any platform
  /// error the road does not absorb, leave as a platform error (a QORPartError for the stop)
  /// raised again from this class's source; a QORPartError_UnusedEntity is absorbed.
  QORBaseUnknown_var CreateWithM2Y7(QORBaseUnknown_var& input, QORIExchangeInterface_var& document);

  /// The datum-feature type of body from the highest dimension among its domains (see
  /// CreateWithM2Y7): a QORPartDatumType, kNone for a null body or one without domains.
  static int DatumTypeFromBody(QORBody* body);

  // --- Container road helper --------------------------------------------------------------
  /// Collects the modeler curves of list (n entries) and, when all n are curves, answers
  /// QORMMMTools::GetValidCurvesWithOri(curves, n, tolerance, ...) into curves, count, limits
  /// and orientations (arrays of n entries the caller owns): -1 with count 0 when every curve is
  /// degenerate, 0 when no wire can be made, 2 when the wire operator must allow disconnected
  /// curves, another non-zero value when count curves can be sewn. 0 (count untouched) for a
  /// null list or array, or when an entry is not a curve.
  static int GetValidCurvesWithOriFromList(QORListValQORBaseUnknown_var*& list, int n,
                                           double tolerance, QORCurve** curves, int& count,
                                           QORCrvLimits* limits, short* orientations);

  // --- Transformations and body services ------------------------------------------------------
  /// Holds a copy of transformation (the former one is deleted); null changes nothing.
  void SetTransfo(QORMathTransformation* transformation);
  /// 1 with the held transformation (still owned by the importer) in out; 0 with out untouched.
  int GetTransfo(QORMathTransformation*& out);
  /// Replaces *list by a new list (or null when nothing moved) of its objects moved by
  /// transformation into the document engine's container: bodies by ApplyTransformationOnBody,
  /// other geometry by a transformation manager. The old list is emptied and deleted; the
  /// objects it held stay in the container. Nothing for a null list, a null transformation or
  /// a document without engine.
  void ApplyTransformation(QORListValQORBaseUnknown_var*& list, QORIExchangeInterface_var& document,
                           QORMathTransformation* transformation);
  /// object moved by the importer's own transformation (ApplyTransformation), or object itself
  /// when the importer has none or the move gives nothing.
  QORBaseUnknown_var MovedByTransfo(const QORBaseUnknown_var& object,
                                    QORIExchangeInterface_var& document);
  /// The moved copy of body in container, or a null handle (null body, container or
  /// transformation, or a move that fails). For each face of the moved body whose first origin
  /// in the move's journal is another face, appends the origin's HRX identifier to oldIds and
  /// the face's to newIds, at the same position.
  QORBaseUnknown_var ApplyTransformationOnBody(QORBody_var& body, QORGeoFactory_var container,
                                               QORMathTransformation* transformation,
                                               QORListValQORULONG32& oldIds,
                                               QORListValQORULONG32& newIds);
  /// Empties and deletes every list given and sets its pointer to null; null pointers are left.
  void CleanProperties(QORListPtrQORCell*& cells, QORRawCollint*& first, QORRawCollint*& second,
                       QORRawCollint*& third, QORRawCollint*& fourth,
                       QORListValQORBaseUnknown_var*& properties);
  /// Imports each face of shell as an element of its own, through the face importer that the
  /// exchange framework's static mapping constructs for it, or, outside an import loop, a face
  /// importer of the module; each is given this importer's placement first. Nothing for a null
  /// shell or one without faces; a face without importer is skipped.
  void ImportShellFacesOneByOne(QORIExchangeShell_var& shell, QORIExchangeInterface_var& document);

  // --- Flags ----------------------------------------------------------------------------------
  /// 1 when the element's orientation is opposed to its geometry.
  int IsOpposedToGeometry() const { return _IsOpposedToGeometry; }
  /// Sets the opposed-to-geometry flag (and traces it at level 4).
  void SetOpposedToGeometry();
  /// The colour-override flag set by the face and trimmed-surface importers.
  int IsOverRiding() const { return _IsOverRiding; }

  /// Empties and deletes list; nothing for null.
  static void RemoveList(QORListValQORBaseUnknown_var* list);

  /// True when the import must stop: a memory warning of QORDXMemoryManagement or a user
  /// interruption of the current QORDisplayAdvController.
  static bool MustStopImport();

  /// The message key of the catalogue "QORImportIntoBrastin" for an element status: 1 "...Info.
  /// EltCreated", 2 "QORPartImported.Error.EntityDegener", 3 and 4 "...Error.EntityNotSupported",
  /// 5 "...Error.ModelSize", 6 "...Error.Invalid", any other "...Error.Create".
  static QORUnicodeString KeyForStatus(int status);

  /// Bodies discarded so far by the QORDXFaceKO rule of the M2 road (process-wide, never reset).
  static int FaceKOCount();

protected:
  /// Reads the engine's unsuccessful objects after a transfer: each error is sent as
  /// "QORPartImportedElement.Warning.ErreurTrsfM2Y7" (level 2) and some set the element status
  /// ("ThinFaceERR_414" 2; "InvalidDomainERR_410" 6 when QORDXInvalidM2Y7 >= 1;
  /// "IntersectingLoopsERR_412" 6 when it is >= 2); the importer's own M2 face listed as
  /// unsuccessful discards body (set to null). 1 for a null engine, else 0.
  HRESULT AnalyseResultTrsfM2Y7(QORDXM2Engine* engine, QORBody*& body, QORBaseUnknown_var& input,
                                QORIExchangeInterface_var& document);
  /// Bounding box (min x, y, z, max x, y, z) of the wire that wireOperator made, from a
  /// tessellation of its edges; box is written after each edge that gives points and stays as
  /// it was when none does. Nothing for a null operator. True when some edge gave points.
  bool ComputeBoundingBox(QORTopWire* wireOperator, double box[6]);
  /// Measures body's area and sends it to the report, the message sink
  /// ("QORPartImportedElement.Info.GVPEntity", level 2) and the last geometric properties;
  /// a platform error gives "QORPartImportedElement.Warning.GVPError" and the report's KO line.
  void PrintGeometricProperties(QORBody* body, QORBaseUnknown_var& input);
  /// The wire measure of the container road: length and centroid of the wire that wireOperator
  /// made, reported and composed with its bounding box.
  void MeasureWire(QORTopWire* wireOperator, QORBaseUnknown_var& input);

private:
  /// The area of body into _Area; a platform error leaves _Area as it was.
  void FillGeometricProperties(QORBody* body);
  /// key = KeyForStatus(status).
  void ResultForErr(int status, QORUnicodeString& key);

protected:
  // Fields, in order.
  /// The element this importer stands for (no importer of the module stores it; see
  /// GetInputElementProperty).
  QORBaseUnknown_var _InputElement;
  /// The exchange framework's message sink, not owned.
  QORExchangeErr* _ExchangeErr = nullptr;
  /// Owned copy of the placement transformation, or null.
  QORMathTransformation* _Transfo = nullptr;
  /// The M2 object of the last CreateM2Y7 / AlternateCreateM2Y7; owned by its engine.
  QORMMMObject* _M2Y7Object = nullptr;
  /// Set: the M2 road discards the transferred body and takes its failure road.
  unsigned char _IsKOForced = 0;
  /// Clear: the M2 road does not measure and report the created body's validation properties.
  unsigned char _ReportProperties = 1;
  /// Set by importers that colour their cells themselves.
  int _IsOverRiding = 0;
  /// 1 when the element's orientation is opposed to its geometry.
  int _IsOpposedToGeometry = 0;
  /// Area of the created body measured by FillGeometricProperties.
  double _Area = 0.0;
};

// The two TIE creators of the registration table; each TIE is reused for the same importer.
PAXDREL_EXPORT QORBaseUnknown*
CreateTIEQORIExchangeElementQORPartImportedElement(QORBaseUnknown* object, void* context);
PAXDREL_EXPORT QORBaseUnknown*
CreateTIEQORILinkToImportedXGMElementQORPartImportedElement(QORBaseUnknown* object, void* context);
