// Importer of an exchange volume (QORIExchangeVolume): its shells imported one by one, then one
// solid of the part when every shell came out closed.
#pragma once

#include "PaxdrelExport.h"
#include "QORBody.h"
#include "QORCell.h"
#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORPartImportedElement.h"
#include "QORRawCollint.h"
#include "QORShell.h"

#include <string>

class QORPartImportedShell;
class QORPartInterface;

/// One importer serves one exchange volume and one Create. Every exchange shell goes through a
/// shell importer of its own (owned by the volume until its destruction) that must give a closed
/// modeler shell; the shells' statuses merge into the volume's. When every shell is closed, the
/// shell enclosing the others is put first and one solid is built (closing the single shell, or a
/// lump of copies of all shells), moved by the held placement with the properties of its faces
/// carried over, and handed to the document engine as one datum feature of type 1. Otherwise the
/// shells become datum features of type 2 (their rescued faces type 3 or KO geometry), or their
/// faces are imported one by one when a shell's datum feature cannot be made.
class PAXDREL_EXPORT QORPartImportedVolume : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedVolume)
public:
  QORPartImportedVolume();
  /// Releases every shell importer and, with the diagnostic dump on, deletes the current
  /// diagnostic shell record.
  ~QORPartImportedVolume() override;

  // --- Virtual operations the class overrides ---------------------------------------------------
  /// Imports the volume. Returns the solid body when its datum feature was made, otherwise a null
  /// handle; the outcome is the volume's report entry (1 solid, 2 no solid, 0 datum feature
  /// refused or faces imported one by one, -1 failure). In full-topology mode the shells go to the
  /// joined-shell road (Create186) and the handle is null. A platform error is traced and absorbed
  /// (null handle, no report of the volume); other errors propagate.
  QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document) override;

  /// The shell importer array (not copied, also when null) into shells; returns the shell count.
  int EnumShells(QORPartImportedShell**& shells);

  /// The volume status after one more shell: 1 yields to any status, 2 to any status but 1 and 2,
  /// any other status stays.
  static int MergeStatus(int volumeStatus, int shellStatus);

private:
  /// The full-topology road: every exchange shell handed, with the volume's own placement
  /// composed into the held one, to one joined-shell importer for the whole volume. Always a null
  /// handle; a platform error is traced and absorbed.
  QORBaseUnknown_var Create186(QORBaseUnknown_var& input, QORIExchangeInterface_var& document);
  /// Composes input's own transformation (QORIExchangeTransformation) into the held one: it
  /// becomes the held one when there is none, else the held one times it. Returns false (nothing
  /// held changed) when input's placement is refused: a rotation part holding a non-finite value
  /// or whose determinant's magnitude is below 1e-9, or a non-finite translation. An input
  /// without a transformation answers true.
  bool ApplyTransfo(QORBaseUnknown_var& input);
  /// The solid of the modeler shells (entry 1 the outer one) into body: the close operator on a
  /// single shell, else (or when closing failed) a lump of copies of every shell, entry 1 outer,
  /// the others cavities. body stays null when no valid solid can be made; nothing partial is left
  /// in the container. When solidFaces and originFaces are given they receive, at the same
  /// positions, each face of the solid and the shell face it came from (the close operator's
  /// journal, or the copies' images).
  void CreateHRXVolume(QORPartInterface* engine, QORListPtrQORShell& shells, QORBody*& body,
                       QORListPtrQORCell* solidFaces = nullptr,
                       QORListPtrQORCell* originFaces = nullptr);

  /// The working state of one Create (QORPartImportedVolumeSupport.h).
  struct Work;
  /// Step by step, the roads of Create after the shells were imported: the solid road when every
  /// shell is closed (QORPartImportedVolumeSolid.cpp), then, without a solid, the shells' own
  /// bodies and rescued faces.
  void SolidRoad(Work& work);
  void NoSolidRoad(Work& work);
  /// The per-cell colour lists of every shell, gathered volume-wide.
  void GatherFacesProperties(Work& work);
  /// The solid's faces paired with the shell faces they came from: properties follow, and the
  /// faces carrying their own colour join the colour lists.
  void CarryFaceProperties(Work& work, QORBody* solid, const QORListPtrQORCell& solidFaces,
                           const QORListPtrQORCell& originFaces);

  /// The failure ending of Create: the volume reported -1, the diagnostic record dumped, the
  /// container cleaning switched on with 1. A null handle. The int argument is not used.
  QORBaseUnknown_var TraiteEchec(QORPartInterface* engine, int unused, QORBaseUnknown_var& input);
  /// Reports the volume with status, then its validation properties.
  void UpdateReport(int status, QORBaseUnknown_var& input);
  /// Measures body's area, volume, centre, accuracies and box into the validation values.
  void FillGeometricProperties(QORBody* body);
  /// The validation part of UpdateReport.
  void ReportValidationProperties(QORBaseUnknown_var& input);

  /// The tests' view of the private operations above.
  friend class QORPartImportedVolumeTestAccess;

protected:
  // Fields, in order.
  /// One shell importer per exchange shell, each holding one reference; null before Create.
  QORPartImportedShell** _Shells = nullptr;
  /// Number of exchange shells.
  int _NbShells = 0;
  /// 1 once the input volume answered GetGeometricProperties.
  int _InputPropertiesAvailable = 0;
  /// Validation values measured on the created solid.
  double _OutArea = -1.0;
  double _OutCenter[3] = {0.0, 0.0, 0.0};
  double _OutVolume = -1.0;
  double _OutAreaAccuracy = 0.0;
  double _OutVolumeAccuracy = 0.0;
  double _OutCenterAccuracy[3] = {0.0, 0.0, 0.0};
  double _OutBoxExtents[3] = {0.0, 0.0, 0.0};
  double _OutBoxMin[3] = {0.0, 0.0, 0.0};
  double _OutBoxMax[3] = {0.0, 0.0, 0.0};
  unsigned char _OutValidity = 0;
  /// Validation values given by the input volume.
  double _InArea = -1.0;
  double _InCenter[3] = {0.0, 0.0, 0.0};
  double _InVolume = -1.0;
  /// The input's info text, the label of the validation errors.
  std::string _InfoLabel;
};
