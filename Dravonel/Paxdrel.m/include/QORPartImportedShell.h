// Importer of an exchange shell (QORIExchangeShell): its faces sewn into one body of the part.
#pragma once

#include "PaxdrelExport.h"
#include "QORBody.h"
#include "QORCell.h"
#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORGeoFactory.h"
#include "QORPartImportedElement.h"
#include "QORRawCollint.h"

#include <string>

class QORCartesianPoint;
class QORDXM2Engine;
class QORHRXJournalList;
class QORMMMEngine;
class QORMMMObject;
class QORPartImportedFace;
class QORPartImportedJoinedShell;
class QORPartInterface;
class QORShell;
class QORSoftwareConfiguration;
class QORTopData;

/// One importer serves one exchange shell and one Create. Every exchange face gets a face
/// importer (owned by the shell until the next CreateM2Y7 or the destruction) that builds an M2
/// face; the faces go into one M2 shell of a fresh M2 engine, which the transfer sews into one
/// body. What the transfer loses is analysed, the faces are checked against the sender's points,
/// the body becomes a datum feature (closed shell: type 2, open: type 3), and the shell and its
/// faces are reported, with their input identifiers mapped to the modeler faces and edges they
/// became.
///
/// The outcome of one shell travels through three parallel lists: bodies and inputs (entry 1 the
/// shell's body, possibly null, and its input; entries 2 on faces that recovery made alone) and
/// face importers (entry k-1 the importer of entry k).
class PAXDREL_EXPORT QORPartImportedShell : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedShell)
public:
  QORPartImportedShell();
  /// CleanListsOfFaces; outside a volume, the current diagnostic shell record is deleted.
  ~QORPartImportedShell() override;

  // --- Virtual operations the class overrides ---------------------------------------------------
  /// Imports the shell: a fresh M2 engine, CreateBodies, the datum features of the bodies made,
  /// KO geometry for faces that stayed failed, the face and shell reports. In full-topology mode
  /// the shell goes to a joined-shell importer instead (CreateBodies with a joined shell). Always
  /// a null handle.
  QORBaseUnknown_var Create(QORBaseUnknown_var& input, QORIExchangeInterface_var& document) override;
  /// The M2 shell of input in the engine's current M2 engine: one face importer per exchange face,
  /// each M2 face made added with its sense (volume shell -1, else +1; negated for a reversed
  /// shell and again for an orientation entry of -1). Null without a document engine, when no
  /// face was added, or when the creation threw.
  QORMMMObject* CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* engine) override;

  // --- Bodies ---------------------------------------------------------------------------------
  /// The bodies of the shell given as inputs entry 1 (bodies hold one null entry on entry and the
  /// face importers are empty). 1 success, 2 partial (a body missing faces), 0 or -1 failure;
  /// 2 with no body when no M2 shell could be made. thin counts the faces dropped as thin,
  /// failed those that stayed failed; shell is the dimension-2 domain of the shell body.
  int CreateBodies(QORPartInterface* engine, QORListValQORBaseUnknown_var& inputs,
                   QORListPtrQORBody& bodies, QORListPtrQORBaseUnknown& faceImporters, int& thin,
                   int& failed, QORShell*& shell, int mustBeClosed);
  /// The full-topology road: with a joined shell, input (which answers as a joined shell of its
  /// faces) goes to it, placed by this importer's transformation, and S_OK is answered; S_FALSE
  /// when full topology is not asked for or without a joined shell. A platform error is reported
  /// ("QORPartImported.Error.QORCatch") and absorbed.
  HRESULT CreateBodies(QORBaseUnknown_var& input, QORPartInterface* engine,
                       QORPartImportedJoinedShell* joinedShell);

  // --- Accessors ------------------------------------------------------------------------------
  /// The face importer array (not copied) and the face count; 0 with faces untouched when there
  /// is no array.
  int EnumFaces(QORPartImportedFace**& faces);
  int GetNbFacesAdded() const { return _NbFacesAdded; }
  short IsAClosedShellMonoFace() const { return _IsAClosedShellMonoFace; }
  void SetIsAVolumeShell() { _IsAVolumeShell = 1; }
  /// shell null and closed 0, then for a body of exactly one domain of dimension 2 that domain
  /// and whether it is closed.
  void GetQORShellPtr(QORBody* body, QORShell*& shell, int& closed);
  /// New per-cell colour lists of the shell's faces (the caller frees them with CleanProperties):
  /// the cells carrying their own colour with their channels 0 to 255, and with a simplify mode
  /// above 0 one list of cells per face; every cell's property is stored in the engine.
  void GetFacesProperties(QORPartInterface* engine, QORListPtrQORCell*& cells, QORRawCollint*& red,
                          QORRawCollint*& green, QORRawCollint*& blue, QORRawCollint*& alpha,
                          QORListValQORBaseUnknown_var*& faceCells, int& count);

  // --- Reports --------------------------------------------------------------------------------
  /// Reports the shell with status (-2 entered as 0), then its validation properties.
  void UpdateReport(int status, QORBaseUnknown_var& input);
  /// Reports the shell's faces by the type text of its first face: mode 0 created, thin and
  /// lost counts; mode 1 (the datum feature failed) every face added less failed as lost;
  /// mode 2 nothing. bodies and faceImporters are not looked at.
  void UpdateReportFaces(int mode, int thin, int failed, QORListValQORBaseUnknown_var& inputs,
                         QORListPtrQORBody& bodies, QORListPtrQORBaseUnknown& faceImporters);
  /// Gives every face importer of the shell the cells its cells became in a joined body, through
  /// journal (FindLasts); afterwards the identifier lists leave the faces' cells alone.
  void ReportCellsOfFaceAfterJoin(QORHRXJournalList* journal);
  /// 1 once the faces hold the cells of a joined body.
  int AreCellsUpdatedAfterJoin() const { return _CellsUpdatedAfterJoin; }

  /// Channel value v (0 to 1) as an integer 0 to 255, halves upward; false (out untouched) for a
  /// value that is not finite or whose rounding lies outside 0 to 300.
  static bool ChannelToInteger(double v, int& out);

private:
  /// Releases every face importer, frees the face importer and M2 face arrays, no face added.
  void CleanListsOfFaces();
  /// The per-cell colour lists of Create and GetFacesProperties.
  void MakeFacesProperties(QORPartInterface* engine, QORListPtrQORCell*& cells,
                           QORRawCollint*& red, QORRawCollint*& green, QORRawCollint*& blue,
                           QORRawCollint*& alpha, QORListValQORBaseUnknown_var*& faceCells,
                           int& count);

  /// With a held transformation, replaces each body of bodies by its moved copy (the original
  /// leaves the container); the faces' cells and their mapped identifiers follow the move.
  void MoveBodies(QORPartInterface* engine, QORListPtrQORBody& bodies);

  // --- Identifier lists -------------------------------------------------------------------------
  /// Stores the face's property under each of its cells' HRX identifiers, then hands the edge
  /// properties to the engine through the edge tracker. index is not used.
  void GetHRXIdList(QORPartInterface* engine, QORPartImportedFace* face, int& index);
  /// Maps the face's identifier and its edges' identifiers to the HRX identifiers they became in
  /// the applicative-data mapping; the last StoreInputID answer, or E_FAIL.
  HRESULT GetAndStoreHRXIdList(QORPartImportedFace* face, QORMMMEngine* m2Engine);

  // --- What the transfer lost -------------------------------------------------------------------
  /// The analysis of the transfer inside CreateBodies: failed faces listed, their cells taken out
  /// of the body, the closed-shell check, recovery and the status it gives. status and shell are
  /// updated; body is the transfer's body (null when there is none).
  void AnalyseTransfer(QORPartInterface* engine, QORDXM2Engine*& m2Engine, QORBody*& body,
                       int allFacesTransferred, QORListValQORBaseUnknown_var& inputs,
                       QORListPtrQORBody& bodies, QORListPtrQORBaseUnknown& faceImporters,
                       int& thin, int& failed, QORShell*& shell, int mustBeClosed, int& status,
                       int& partial);
  /// A closed shell of one face made by splitting that face by its own loops, before any
  /// transfer: 1 when it was made (bodies entry 1, the face reported created), else 0 and the
  /// normal road follows (a split body that is not a closed shell is removed).
  int GenerateSolidMonoFace(QORPartInterface* engine, QORListPtrQORBody& bodies, QORShell*& shell,
                            QORBaseUnknown_var& input, int mustBeClosed);
  /// Rebuilds the failed faces one by one (QORPartImportedFace::CreateBody, each in an engine of
  /// its own) and joins them with the shell body at ten resolutions: 1 closed result, 2 open
  /// result, 0 nothing usable (the lists then hold the shell body and the separate face
  /// bodies, null for a face that stayed failed). On a join, the joined body alone replaces
  /// the bodies it was made of, which leave the container. m2Engine is not used.
  int Rattrap(QORPartInterface* engine, QORDXM2Engine* m2Engine, int nbFailed,
              QORIExchangeFace_var* failedInputs, QORPartImportedFace** failedFaces,
              QORListPtrQORBody& bodies, QORListValQORBaseUnknown_var& inputs,
              QORListPtrQORBaseUnknown& faceImporters, int& thin, int& failed, QORShell*& shell,
              int mustBeClosed, QORIExchangeProperty_var& property);
  /// The join tolerance, forced to 0.05 when QORDXSetMPPTol is defined (read once for the life
  /// of the module); otherwise left as given.
  void ForceJoinTolerance(double& tolerance);

  // --- Checks of the faces against the sender's points (QORPartImportedShellPoints.cpp) ---------
  /// The smooth points of inputFace against the face's cells, then its sharp points; run after
  /// the transfer for each face when the validation mode is 3 and configuration exists. A cell
  /// without support surface clears allFacesTransferred.
  void CheckSmoothPointsOfFace(QORPartImportedFace* face, const QORIExchangeFace_var& inputFace,
                               QORSoftwareConfiguration* configuration,
                               QORGeoFactory_var& container, QORPartInterface* engine,
                               int& allFacesTransferred);
  /// E_FAIL when nothing was measured, else the answer of the last GetSharpPoints.
  HRESULT CheckSharpPointOfFace(const QORIExchangeFaceCOPS_var& face, int faceId,
                                const QORListPtrQORCell& cells, QORGeoFactory_var& container,
                                QORPartInterface* engine);
  /// S_OK when a joined body of cells was made into shell.
  HRESULT CreateShellWithCellsOfFace(const QORListPtrQORCell& cells, QORTopData*& data,
                                     QORGeoFactory_var& container, QORBody*& shell);
  /// 1, or 0 when the boundary operator threw; boundary is the body of the shell's free edges.
  int ExtractBoundaries(QORBody*& shell, QORTopData*& data, QORGeoFactory_var& container,
                        QORBody*& boundary, QORPartInterface* engine);
  /// A body of one vertex on a new point at the origin (handed back in point).
  QORBody* CreateVertexInBody(QORGeoFactory_var& container, QORCartesianPoint*& point);

  // --- Validation properties (QORPartImportedShellGvp.cpp) --------------------------------------
  /// Measures body's area, centre, accuracies and box into the output validation values.
  void FillGeometricProperties(QORBody* body);
  /// The validation part of UpdateReport: composes the measured values and, when the input gave
  /// its own, reports both and their comparison.
  void ReportValidationProperties(QORBaseUnknown_var& input);

  /// The tests' view of the private operations above.
  friend class QORPartImportedShellTestAccess;

protected:
  // Fields, in order.
  /// 1 when the shell belongs to a volume.
  int _IsAVolumeShell = 0;
  /// M2 faces added to the M2 shell by the last CreateM2Y7.
  int _NbFacesAdded = 0;
  /// The M2 faces added, in order (the engine owns the faces; the array is the shell's).
  QORMMMObject** _M2Faces = nullptr;
  /// One face importer per exchange face, each holding one reference; null where none was made.
  QORPartImportedFace** _Faces = nullptr;
  /// Entries of _Faces.
  int _NbFaces = 0;
  /// 1 once the input shell answered GetGeometricProperties.
  int _InputPropertiesAvailable = 0;
  /// Validation values measured on the created body.
  double _OutArea = -1.0;
  double _OutCenter[3] = {0.0, 0.0, 0.0};
  double _OutAreaAccuracy = 0.0;
  double _OutCenterAccuracy[3] = {0.0, 0.0, 0.0};
  double _OutBoxExtents[3] = {0.0, 0.0, 0.0};
  unsigned char _OutValidity = 0;
  double _OutBoxMin[3] = {0.0, 0.0, 0.0};
  double _OutBoxMax[3] = {0.0, 0.0, 0.0};
  /// Validation values given by the input shell.
  double _InArea = -1.0;
  double _InCenter[3] = {0.0, 0.0, 0.0};
  /// 1 when the shell must be closed and has exactly one face.
  short _IsAClosedShellMonoFace = 0;
  /// 1 once the faces hold the cells of a joined body.
  unsigned char _CellsUpdatedAfterJoin = 0;
  /// The input's info text, the label of the validation errors.
  std::string _InfoLabel;
  /// The journal of the last join of recovery (a QORHRXJournalList), kept until the identifier
  /// lists of CreateBodies have followed the edges into the joined body.
  QORBaseUnknown_var _JoinJournal;
};
