// Importer of an exchange composite curve: each segment's curve through its own importer, the
// segments that continue into one another joined into wire bodies, measured and reported.
#pragma once

#include "PaxdrelExport.h"
#include "QORPartImportedCurve.h"
#include "QORRawCollint.h"

class QORBody;
class QORCrvLimits;
class QORCurve;
class QORTopWire;

/// Works by delegation: every segment curve is imported by the importer of its own kind, this
/// class only groups, joins, measures and reports. As an element of its own (Create), consecutive
/// segments whose transition is not 0 form a group; each group becomes one wire body (datum
/// feature of type 5) or, when no wire can be made, one wire per curve; the composite gets one
/// report entry, at its last segment, carrying the worst outcome of its groups, and its length and
/// centroid are compared with the sender's. As the curve of another element (a face or loop
/// boundary, an edge for the M2 engine, the failure road), CreateInBrastin answers the curves
/// made for all its elements in one list; the split-if-closed flag and the edge-of-face mode are
/// neither read nor passed on, so a composite is never split.
///
/// Composites nested deeper than kMaxNesting (only a composite that contains itself gets there)
/// record status 6 and make nothing.
class PAXDREL_EXPORT QORPartImportedCompositeCurve : public QORPartImportedCurve {
  QOR_DECLARE_CLASS(QORPartImportedCompositeCurve)
public:
  /// Composites within composites deeper than this are refused.
  static constexpr int kMaxNesting = 32;

  QORPartImportedCompositeCurve();
  ~QORPartImportedCompositeCurve() override;

  /// Imports the composite segment by segment (see the class). Always a null handle; the outcome
  /// travels as report entries, datum features and the statuses the segment importers record.
  /// Without segments to read, the element's own container road runs on CreateInBrastin. A
  /// segment whose curve has no importer records status 4 for that curve; it, or a segment
  /// importer handing back a null object, ends the import: the composite is reported failed
  /// (0, 1) and the curves of the pending group are removed from the container, groups finished
  /// earlier keep their wires. A platform error raised by a segment importer is raised again.
  QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document) override;

  /// A new list (the caller owns it) of the curves made for the composite's elements, in order;
  /// null when nothing was made, with status 4 for the composite when an element's curve kind
  /// has no importer, and with status 6 when nested too deep. An element whose importer raises a
  /// platform error is skipped. No status is recorded for the composite on success.
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* documentEngine) override;

  /// Measures body's length and centre of gravity into the fields of the last measure; nothing
  /// for a body that cannot be measured.
  void FillGeometricProperties(QORBody* body);

  /// 1 with length the sum of the curves' lengths (each measured on its current limits); 0, length
  /// untouched, for null curves. A null curve in the array counts 0.
  static int ComputeLength(int count, QORCurve** curves, double& length);

  /// The values of the last measure (for callers that compose reports and for tests).
  double GetLength() const { return _Length; }
  const double* GetCentroid() const { return _Centroid; }
  double GetBoxDiagonal() const { return _BoxDiagonal; }
  const double* GetBoxExtents() const { return _BoxExtents; }
  unsigned char HasBox() const { return _HasBox; }

  // --- Answers of CreateFeature --------------------------------------------------------------
  /// A wire body and its datum feature were made.
  static constexpr long kFeatureMade = 0;
  /// Something was made, but only through a fallback (re-chained curves, independent curves).
  static constexpr long kFeatureFallback = -1;
  /// Nothing was made.
  static constexpr long kFeatureNone = 1;

private:
  /// One group of curves (with their wire orientations, 1 or -1, in step) into a wire body and
  /// its datum feature for input: kFeatureMade, kFeatureFallback or kFeatureNone.
  long CreateFeature(QORListValQORBaseUnknown_var* curves, QORRawCollint* orientations,
                     QORPartInterface* documentEngine, QORBaseUnknown_var& input);
  /// One wire body and datum feature per non-null curve; 1 when at least one wire operator was
  /// made and run, else 0.
  int CreateIndependentCurves(int count, QORCurve** curves, QORCrvLimits* limits,
                              short* orientations, QORPartInterface* documentEngine,
                              QORBaseUnknown_var& input);
  /// The box (min x, y, z, max x, y, z) of the wire's tessellated edges into box and its diagonal
  /// into _BoxDiagonal; true when some edge gave points (box untouched otherwise).
  bool ComputeBoundingBox(QORTopWire* wireOperator, double box[6]);
  /// Validation properties of the composite, after its last group made a wire.
  void ReportValidationProperties(QORBaseUnknown_var& input);

  double _Centroid[3] = {0.0, 0.0, 0.0};
  double _Length = 0.0;
  double _BoxDiagonal = 0.0;
  double _BoxExtents[3];
  unsigned char _HasBox = 0;
};

/// A new composite curve importer as an exchange element handle (null when it cannot be made).
PAXDREL_EXPORT QORIExchangeElement_var CreateImportedCompositeCurveInstance();
