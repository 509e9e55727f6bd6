// Record of an ambiguity the 3D road of a trimming loop found in its input: a hole between two
// edges or a loop curve too far from its support, with the two geometries concerned.
#pragma once

#include "PaxdrelExport.h"
#include "QORGeoFactory.h"
#include "QORGeometry.h"
#include "QORPartImportedElement.h"
#include "QORUnicodeString.h"

/// Made by a loop importer for its trimmed surface's record list, which owns it (one reference)
/// and releases it once its failure road has shown it, or when it empties the list. The record
/// shares the importers' object model only: it answers the class queries as
/// QORPartImportedElement.
///
/// The geometries live in the container; a record owns its curves there (they are removed from
/// the container when the record lets them go), never its surface patch, which belongs to the
/// support surface's importer.
class PAXDREL_EXPORT QORPartImportedInvalidElement : public QORPartImportedElement {
public:
  /// Kinds of ambiguity (the values of QORDXInvalidType).
  static constexpr int kNone = 0;
  static constexpr int kHole = 1;
  static constexpr int kDistance = 2;

  /// A record of the geometries of container (may be null: curves are then never removed).
  explicit QORPartImportedInvalidElement(QORGeoFactory_var container);
  /// Removes the held curves from the container (surfaces stay), forgets the geometries and
  /// nulls the container and the body.
  ~QORPartImportedInvalidElement() override;

  /// Replaces the record: the curves held so far are removed from the container, then each
  /// non-null geometry of first and second is kept in that order, with kind and value. 0.
  int SetAmbiguity(int kind, QORGeometry* first, QORGeometry* second, double value);
  /// The first geometry (when there is one), the second (when there are two) and the body; the
  /// outputs of missing geometries are left as they were. Answers the kind.
  int GetAmbiguity(QORGeometry_var& first, QORGeometry_var& second, QORBaseUnknown_var& body);
  /// The kind: kNone, kHole or kDistance.
  int GetKind() const { return _Kind; }
  /// The measured gap (hole) or distance.
  double GetValue() const { return _Value; }
  /// The KO feature made for the record's surface: 1 for a null handle (nothing set), else 0.
  int SetBody(QORBaseUnknown_var body);
  /// The text shown with the record: for a hole the catalogue text of
  /// "QORPartImportedInvalidElement.Msg.HoleAmbiguousness", a blank and the value ("%.1f") with
  /// its unit; for a distance the text of "...Msg.DistanceAmbiguousness"; otherwise empty.
  void GetMessage(QORUnicodeString& message);

private:
  /// Removes the held curves from the container and empties the geometry list.
  void ForgetGeometries();

  // Fields, in order.
  QORGeoFactory_var _Container;
  double _Value = 0.0;
  QORUnicodeString _Unit;
  int _Kind = kNone;
  QORListPtrQORGeometry _Geometries;
  QORBaseUnknown_var _Body;
};
