// Importer of an exchange trimmed surface (a support surface bounded by loops) into one M2 face:
// the support through its surface importer, the loops through loop importers, the outer loop
// first, a second try with the other loop representation, and the failure road's KO geometry or
// ambiguous bodies.
#pragma once

#include "PaxdrelExport.h"
#include "QORBody.h"
#include "QORCell.h"
#include "QORExchangeForward.h"
#include "QORGeoFactory.h"
#include "QORGeometry.h"
#include "QORListPtrQORPartImportedInvalidElement.h"
#include "QORPartImportedElement.h"
#include "QORRawCollint.h"
#include "QORSurface.h"

#include <vector>

class QORDXM2TrimmedSurface;
class QORIExchangeProperty;
class QORPartImportedLoop;
class QORPartImportedSurface;
class QORSurLimits;

/// Made by the import mapping's factory or the document's dispatcher for a
/// QORIExchangeTrimmedSurface, or by the joined-shell importer for each of its elements. Its
/// Create is the element's M2 road (CreateWithM2Y7): CreateM2Y7 makes a QORDXM2TrimmedSurface
/// (owned by the M2 engine) or, for a plane without loops, answers the plane's M2 surface.
///
/// The importer keeps the placement the element gives (RetrieveTransfo) apart from the
/// composed one it holds for the road: GetOwnTransfo answers the element's own, so that a caller
/// that applies an enclosing placement itself can move the body by the element's alone.
///
/// It owns the ambiguity records the loops append (one reference each) and the clipping loop
/// importer (one reference); the made-geometry lists hold geometry of the document's container:
/// curves are removed from it by IntermediateCleaner, surfaces stay.
class PAXDREL_EXPORT QORPartImportedTrimmedSurface : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedTrimmedSurface)
public:
  /// Results of CreateLoops.
  static constexpr int kLoopsFailed = 0;
  static constexpr int kLoopsDone = 1;
  static constexpr int kLoopsOutOfSurface = 2;
  /// ValidityLoopsSurface's answer for a bounded surface whose first loop is the external one.
  static constexpr int kBounded143 = -143;

  QORPartImportedTrimmedSurface();
  /// Runs IntermediateCleaner, releases the ambiguity records and the clipping loop and forgets
  /// the container and the face cells.
  ~QORPartImportedTrimmedSurface() override;

  // --- Overridden element operations, in slot order ------------------------------------------
  /// The element's M2 road (CreateWithM2Y7); always a null handle.
  QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document) override;
  /// Takes the document engine's container when one is given; a null list.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// CreateGlobalM2Y7 as the first try.
  QORMMMObject* CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine) override;
  /// CreateGlobalM2Y7 as the second try: the loops take the representation the first did not.
  QORMMMObject* AlternateCreateM2Y7(QORBaseUnknown_var& input,
                                    QORPartInterface* documentEngine) override;
  /// kTryAlternate when status is not 1 and the first try tried one loop representation only;
  /// otherwise records status (-2 as 0) for the input and reports it (6 when the loops found
  /// invalid data), dumps the face record as the dump level asks, and answers kHandled.
  int ErrorHandling(int status, QORBaseUnknown_var& input, QORIExchangeInterface_var& document,
                    QORDXM2Engine* engine) override;
  /// The face cells, each once, as a copy.
  QORListPtrQORCell GetListFaceHRX() override;
  /// Reads the face cells from the M2 object while none are held, until it gives none.
  void UpDateListFaceHRX(int mode) override;
  /// The failure road: the support geometry and loop curves as KO bodies of the document
  /// engine, or ambiguous bodies and annotations when the loops left more than one ambiguity
  /// record. "QORPartImportedFace.Error.FaceKONoRetrieveGeom" and nothing else when the engine
  /// keeps no construction geometry in KO bodies.
  void RetrieveGeometry(QORPartInterface* documentEngine, QORBaseUnknown_var& input) override;
  using QORPartImportedElement::RetrieveGeometry;
  /// Removes the made curves (not the p-curves, not the surfaces) from the container and
  /// empties both made-geometry lists; platform errors are absorbed.
  void IntermediateCleaner() override;

  // --- Public operations ---------------------------------------------------------------------
  /// The M2 object of input (a QORIExchangeTrimmedSurface) in the document engine's M2 engine,
  /// stored as the element's: the M2 trimmed surface, the support's M2 surface (plane without
  /// loops), or null after a failure (messages, dump causes and the element's status say why).
  /// firstTry clear builds the loops with the representation the first try did not use.
  /// Platform errors are absorbed; other errors propagate.
  QORMMMObject* CreateGlobalM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine,
                                 unsigned char firstTry);
  /// Replaces the face cells by cells.
  void SetListFaceHRX(QORListPtrQORCell cells);
  /// The element's colour (red, green, blue from the input, alpha) and input property.
  void ColorOfOverRiding(double& red, double& green, double& blue, double& alpha,
                         QORIExchangeProperty_var& property);
  /// Diagnosis: copies the made geometry into a new VRAX file named after the document and the
  /// element's info text. Nothing written when nothing was copied; never raises.
  void CreateFileVRAX(QORBaseUnknown_var& input, QORPartInterface* documentEngine);
  /// Traces text and adds cause to the current face record of the dump, which is then written
  /// unless the element is an unbounded plane.
  void TraiteEchecCreateM2Y7(int cause, const char* text);
  /// 1 with the element's own placement (owned by the importer) in out, 0 with out untouched
  /// when the element gives none.
  int GetOwnTransfo(QORMathTransformation*& out);
  /// The records the loops appended (owned by the importer).
  const QORListPtrQORPartImportedInvalidElement& GetAmbiguityRecords() const {
    return _AmbiguityRecords;
  }
  /// 1 when the loops found invalid data (the report then says 6).
  int IsInvalidData() const { return _InvalidData; }

  /// The file name CreateFileVRAX writes: documentName, then the run of digits, letters, '_'
  /// and '-' of info that starts at its first decimal digit, then ".VRAX".
  static QORUnicodeString VRAXFileName(const QORUnicodeString& documentName,
                                       const QORUnicodeString& info);

private:
  friend class QORPartImportedTrimmedSurfaceTestPeer;

  QORMMMObject* CreateGlobalM2Y7(QORBaseUnknown_var& input, QORPartInterface* documentEngine,
                                 unsigned char firstTry, int depth);
  /// Builds the loops into m2Face: kLoopsFailed, kLoopsDone or kLoopsOutOfSurface.
  int CreateLoops(QORListValQORIExchangeLoop_var& loops, QORDXM2TrimmedSurface* m2Face,
                  QORPartImportedSurface* support, const QORListPtrQORSurface* c2Surfaces,
                  QORPartInterface* documentEngine, unsigned char firstTry);
  /// The loop importer of one loop (one reference, the caller's).
  QORPartImportedLoop* CreateImportedLoop(QORPartImportedSurface* support, unsigned char firstTry,
                                          QORDXM2TrimmedSurface* m2Face, int isFirstLoop);
  /// The clipping loop of a B-spline support: its first loop's 3D curves given to the support.
  void CreateLoopExterne(QORPartImportedSurface* support, QORDXM2TrimmedSurface* m2Face,
                         QORIExchangeTrimmedSurface_var& trimmed, QORPartInterface* documentEngine,
                         QORIExchangeProperty_var& supportProperty);
  /// 0 the first loop is outer; 1 a loop leaves the surface; k >= 2 loop k is the external one;
  /// kBounded143 the external one could not be told apart from the first; -1 no tools or box.
  int ValidityLoopsSurface(const QORListPtrQORSurface* c2Surfaces, const QORSurLimits* boxes, int n,
                           double tolerance);
  /// The failure road's support importer (one reference, the caller's) with its geometry
  /// appended to geometry and kinds; null when it cannot be had.
  QORPartImportedSurface* CreateSurface(QORBaseUnknown_var& input, QORPartInterface* documentEngine,
                                        QORListPtrQORBaseUnknown& geometry, QORRawCollint& kinds);
  /// The failure road's loop geometry appended to geometry and kinds.
  void RetrieveLoopsGeom(QORPartInterface* documentEngine, QORBaseUnknown_var& input,
                         QORPartImportedSurface* support, QORListPtrQORBaseUnknown& geometry,
                         QORRawCollint& kinds);
  /// Takes the element's own placement; answers false when it is refused (non-finite or
  /// singular), the element then reporting 6.
  bool RetrieveTransfo(QORIExchangeTrimmedSurface_var& trimmed);
  /// The ambiguous KO features and annotations of the records.
  void CreateAmbiguousBodies(QORPartInterface* documentEngine, QORBaseUnknown_var& input,
                             QORListPtrQORBaseUnknown& geometry);
  /// A wire (curve, p-curve) or skin (surface) body of geometry into body, with its kind and
  /// its number among the counters; a platform error is absorbed (null body).
  void CreateIndividualBody(QORGeoFactory_var& container, QORGeometry* geometry, QORBody_var& body,
                            int& kind, int& pcurveCount, int& number, int& curveCount,
                            int& surfaceCount);
  /// Empties the ambiguity list, releasing each record.
  void ReleaseAmbiguityRecords();
  /// IntermediateCleaner's work; entries appended since the tags were noted are touched only
  /// when appendedLive is set (the operation that appended them is still running).
  void CleanMadeGeometry(bool appendedLive);
  /// Notes the container tags of the made geometry, so that entries whose object the container
  /// has dropped since (the road's clean-up of a failed element) are never touched.
  void TagMadeGeometry();
  /// The entries of list (with tags) whose object is still the container's, in order; entries
  /// appended since the tags were taken count as live only when appendedLive is set.
  std::vector<QORGeometry*> LiveEntries(const QORListPtrQORGeometry& list,
                                        const std::vector<QORULONG32>& tags,
                                        bool appendedLive) const;

  // Fields, in order.
  unsigned short _SupportType = 0;
  unsigned char _Bounded = 0;
  unsigned char _2DDone = 0;
  unsigned char _3DDone = 0;
  unsigned char _UnboundedPlane = 0;
  QORListPtrQORGeometry _MadeGeometry;
  QORListPtrQORGeometry _ClippingGeometry;
  QORListPtrQORPartImportedInvalidElement _AmbiguityRecords;
  QORGeoFactory_var _Container;
  QORPartImportedLoop* _ClippingLoop = nullptr;
  QORListPtrQORCell _FaceCells;
  double _Red = 1.0;
  double _Green = 1.0;
  double _Blue = 1.0;
  double _Alpha = 1.0;
  int _CellsPending = 1;
  /// The input as exchange property (the base's input-element field stays null).
  QORIExchangeProperty_var _InputProperty;
  /// Set when a loop appended an ambiguity record or the placement was refused: report 6.
  int _InvalidData = 0;
  /// The element's own placement, or null; the composed one is the base's.
  QORMathTransformation* _OwnTransfo = nullptr;
  /// RetrieveTransfo composed already (the alternate attempt does not compose again).
  unsigned char _TransfoRetrieved = 0;
  /// The placement was refused.
  unsigned char _TransfoRefused = 0;
  /// Container tags of the made-geometry and clipping entries when last noted.
  std::vector<QORULONG32> _MadeTags;
  std::vector<QORULONG32> _ClippingTags;
};
