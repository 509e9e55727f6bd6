// Importer of an exchange joined shell (QORIExchangeJoinedShell): each element imported alone,
// then the bodies sewn into one shell, closed into a volume when they close up.
#pragma once

#include "PaxdrelExport.h"
#include "QORBody.h"
#include "QORCell.h"
#include "QORExchangeForward.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORPartImportedElement.h"
#include "QORRawCollint.h"

#include <vector>

class QORHRXJournalList;
class QORPartInterface;

/// One importer serves one joined shell. Each element (trimmed surface, face or surface) goes
/// through its own importer in a fresh M2 engine and becomes a body of its own; the bodies are
/// sewn by the modeler's join in up to two passes (the joined shell's tolerance, then ten times
/// the container's resolution), a fully joined closed result is closed into a volume, and the
/// result becomes one datum feature of type 2 with the colours of the trimmed surfaces that
/// override theirs. Faces the join leaves out become datum features of their own (type 0), so
/// that no face of the input is lost.
///
/// The container road of the base (Create) drives it through CreateInBrastin; once the final
/// datum feature is made here IsFeaturable answers 0, so the base makes no second one. The shell
/// and volume importers of the full topology call Create directly with a shell, which answers
/// QORIExchangeJoinedShell as well.
class PAXDREL_EXPORT QORPartImportedJoinedShell : public QORPartImportedElement {
  QOR_DECLARE_CLASS(QORPartImportedJoinedShell)
public:
  QORPartImportedJoinedShell();
  /// Forgets the M2 object; empties and deletes the kept-importer list.
  ~QORPartImportedJoinedShell() override;

  // --- Virtual operations the class overrides ---------------------------------------------------
  /// The bodies of CreateJoinedShell for input as a joined shell (a new list the caller owns), or
  /// null.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;
  /// 1 while the joined flag is set (a body was joined and its final datum feature is still to be
  /// made by the caller), else 0.
  int IsFeaturable() override;
  /// S_OK: the importer colours the cells of its trimmed surfaces itself.
  HRESULT GetColorOverRiding() override;

  // --- Public operations ----------------------------------------------------------------------
  /// The one body of CreateJoinedShell (a reference added for the caller's handle), or null when
  /// the join left no body or more than one.
  QORBody_var CreateForRattrap(QORBaseUnknown_var& input, QORPartInterface* documentEngine);
  /// New cell and channel lists of the final datum feature (the caller frees them with
  /// CleanProperties): the faces of each kept importer that overrides its colour, with the
  /// colour's channels 0 to 255; with a simplify mode above 0, an array of one face list per kept
  /// importer. count becomes the kept count when there is one, else stays as it is.
  void GetFacesProperties(QORPartInterface* documentEngine, QORListPtrQORCell*& cells,
                          QORRawCollint*& red, QORRawCollint*& green, QORRawCollint*& blue,
                          QORRawCollint*& opacity, QORListValQORBaseUnknown_var*& elementCells,
                          int& count);
  /// The faces of each kept importer replaced by their last images in journal, when they have
  /// any. Nothing for a null journal.
  void ReportCellsOfFaceAfterJoin(QORHRXJournalList* journal);

  /// Number of elements of the last joined shell and of kept importers.
  int GetElementCount() const { return _NbElements; }
  int GetKeptCount() const { return _NbKept; }

protected:
  /// Imports the elements one by one and joins their bodies (see the class comment): the new list
  /// of resulting bodies (the caller owns it), or null when nothing was put in it.
  QORListValQORBaseUnknown_var* CreateJoinedShell(QORIExchangeJoinedShell_var& joinedShell,
                                                  QORPartInterface* documentEngine);

private:
  /// The element bodies of one CreateJoinedShell: the bodies in order, the element each came
  /// from, the identifier of its first face.
  struct ElementBodies;
  /// Imports element (position index) into a body appended to bodies; KO geometry and reports on
  /// failure. Platform errors propagate to the caller's try.
  void ImportElement(int index, QORBaseUnknown_var& element, QORPartInterface* documentEngine,
                     QORIExchangeInterface_var& document, ElementBodies& bodies);
  /// The join of the element bodies and its outcome: datum features and the result list.
  void JoinAndConclude(QORIExchangeJoinedShell_var& joinedShell, QORBaseUnknown_var& input,
                       QORPartInterface* documentEngine, QORIExchangeInterface_var& document,
                       ElementBodies& bodies, QORListValQORBaseUnknown_var*& result);
  /// Every element body to the result list and as a datum feature of type 0 of its element.
  void HandOverElementBodies(QORPartInterface* documentEngine, ElementBodies& bodies,
                             QORListValQORBaseUnknown_var*& result);
  /// The faces of the kept importers whose HRX identifier is in oldIds replaced by the cells of
  /// container with the identifier at the same position of newIds (a move's pairs).
  void MoveKeptFaces(QORGeoFactory* container, const QORListValQORULONG32& oldIds,
                     const QORListValQORULONG32& newIds);
  /// The mass properties of body into the centre and measure fields.
  void FillGeometricProperties(QORBody* body);

  /// The tests' view of the private parts.
  friend class QORPartImportedJoinedShellTestAccess;

protected:
  // Fields, in order.
  /// 1 once the join produced a body, until the final datum feature was made here.
  int _IsJoined = 0;
  /// Elements of the joined shell.
  int _NbElements = 0;
  /// Entries of the kept-importer list.
  int _NbKept = 0;
  /// Importers (handles) of the trimmed surfaces that produced a body; made on first use.
  QORListValQORBaseUnknown_var* _KeptImporters = nullptr;
  /// Mass-properties centre and measure written by FillGeometricProperties.
  double _Center[3] = {0.0, 0.0, 0.0};
  double _Measure = -1.0;
};
