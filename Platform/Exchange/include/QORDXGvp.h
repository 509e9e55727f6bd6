// Validation properties of the exchange framework: the measured properties of an element
// (area, shell area, volume, length, centroid), their comparison with the input's, and the
// framework's running totals and largest errors.
#pragma once

#include "QORSystemTypes.h"
#include "QORUnicodeString.h"

class QORMathPoint;

/// Status of a comparison (Equivalent) and of the last properties (SetLastPropertiesStatus).
enum QORDXGvpStatus {
  QORDXGvpNotCompared = -1, ///< nothing in common to compare, or a NaN value or tolerance
  QORDXGvpDifferent = 0,    ///< some property is off by more than the relative tolerance
  QORDXGvpEquivalent = 1    ///< every property both sides have is within the relative tolerance
};

/// Kinds of SetLastMaxError, each naming which error it keeps the largest of.
enum QORDXGvpErrorKind {
  QORDXGvpErrorCentroidDistance = 0, ///< d0 of Equivalent
  QORDXGvpErrorVolume = 1,           ///< volume deviation
  QORDXGvpErrorArea = 2,             ///< area deviation
  QORDXGvpErrorPointDistance = 3,    ///< distance of a check point to the result
  QORDXGvpErrorLength = 4,           ///< length deviation
  QORDXGvpErrorRelativeCentroid = 5, ///< d4 of Equivalent
  QORDXGvpErrorRelativeArea = 6,     ///< d1 of Equivalent
  QORDXGvpErrorShellArea = 7,        ///< shell-area deviation
  QORDXGvpErrorKindCount = 8
};

/// Validation properties of one element. Each property is either given or absent; only the
/// properties given on both sides are compared.
///
/// Equivalent(input, tolerance, deviation, d0..d5) on the output's properties:
///  - tolerance is the size of the element (a box diagonal). The scale is tolerance when it is
///    finite and above 0, else 1 (lengths are then compared as they are).
///  - deviation receives, for each property both sides have, the absolute difference
///    |output - input| (its centroid: output centroid minus input centroid); the others stay
///    absent (and read 0).
///  - d0 = distance between the centroids; d4 = d0 / scale.
///  - d1, d2, d3, d5 = relative deviation of area, volume, length and shell area:
///    |output - input| / max(|output|, |input|), 0 when both are 0.
///  - Each d is 0 when a side lacks its property.
///  - The status is QORDXGvpEquivalent when every compared d1, d2, d3, d4, d5 is at most
///    GetRelativeTolerance() (0.01 unless set), QORDXGvpDifferent when one is above it, and
///    QORDXGvpNotCompared when the two share no property, a compared value is not finite or the
///    tolerance is NaN (the d are then 0 and deviation empty).
class QORDXGvp {
public:
  /// No property.
  QORDXGvp();
  /// Area and centre (a null centre: no centroid).
  QORDXGvp(double area, const double centre[3]);
  /// Volume, area and centre.
  QORDXGvp(double volume, double area, const double centre[3]);

  void SetArea(double area);
  void SetShellArea(double shellArea);
  void SetVolume(double volume);
  void SetLength(double length);
  /// Centroid of a surface or solid; null clears it.
  void SetCentroid(const double centroid[3]);
  /// Centroid of a wire (the same property as SetCentroid); null clears it.
  void SetCentroidWire(const double centroid[3]);
  void SetCentroidWire(const QORMathPoint& centroid);

  /// The value, 0 when absent.
  double GetArea() const { return _hasArea ? _area : 0.0; }
  double GetShellArea() const { return _hasShellArea ? _shellArea : 0.0; }
  double GetVolume() const { return _hasVolume ? _volume : 0.0; }
  double GetLength() const { return _hasLength ? _length : 0.0; }
  /// True and the centroid, or false and zeros. A null array gives false.
  bool GetCentroid(double centroid[3]) const;
  bool HasArea() const { return _hasArea; }
  bool HasShellArea() const { return _hasShellArea; }
  bool HasVolume() const { return _hasVolume; }
  bool HasLength() const { return _hasLength; }
  bool HasCentroid() const { return _hasCentroid; }

  /// Compares these (output) properties with input's; see the class comment. deviation is
  /// replaced.
  int Equivalent(const QORDXGvp& input, double tolerance, QORDXGvp& deviation, double& d0,
                 double& d1, double& d2, double& d3, double& d4, double& d5) const;
  /// The same with the output first.
  static int Equivalent(const QORDXGvp& output, const QORDXGvp& input, double tolerance,
                        QORDXGvp& deviation, double& d0, double& d1, double& d2, double& d3,
                        double& d4, double& d5);

  /// Relative tolerance of Equivalent (0.01 at start). A NaN or negative value gives
  /// E_INVALIDARG and changes nothing.
  static HRESULT SetRelativeTolerance(double tolerance);
  static double GetRelativeTolerance();

  // The framework's running state of an import. ComposeLast... add an element's measures to the
  // totals: volume, area and length are summed; the centroid is the mean of the centroids given,
  // weighted by volume when the totals have a volume, else by area, else by length (elements
  // given without centroid do not weigh); the box is the union of the boxes given. A NaN value
  // gives E_INVALIDARG and adds nothing.

  /// An area standing for count elements (count is kept as a tally; centroid may be null).
  static HRESULT ComposeLastGeometricProperties(double area, int count, const double* centroid);
  /// A shell: area, centre and box (each array may be null).
  static HRESULT ComposeLastGeometricProperties(double area, const double* centre,
                                                const double* boxMin, const double* boxMax);
  /// A volume: volume, area, centre and box (each array may be null).
  static HRESULT ComposeLastGeometricProperties(double volume, double area, const double* centre,
                                                const double* boxMin, const double* boxMax);
  /// A wire: length, centroid and box (min x, min y, min z, max x, max y, max z); arrays may be
  /// null.
  static HRESULT ComposeLastGeometricPropertiesWire(double length, const double* centroid,
                                                    const double* box);
  /// The totals: S_OK when something was composed since the last reset, else S_FALSE; the
  /// outputs are written either way (zeros when nothing). A null centroid is not written.
  static HRESULT GetLastGeometricProperties(double& volume, double& area, double& length,
                                            double centroid[3]);
  /// The union of the boxes composed: S_OK, or S_FALSE (outputs untouched) when none.
  static HRESULT GetLastBox(double boxMin[3], double boxMax[3]);
  /// Number of elements composed (the counts of the count form, 1 for the others).
  static int GetLastElementCount();

  /// Keeps, per kind (QORDXGvpErrorKind), the largest value with its label. E_INVALIDARG for a
  /// kind out of range or a NaN value.
  static HRESULT SetLastMaxError(int kind, const QORUnicodeString& label, double value);
  /// S_OK with the largest value of kind and its label, S_FALSE when none was set.
  static HRESULT GetLastMaxError(int kind, QORUnicodeString& label, double& value);
  /// The status of the last validation (QORDXGvpNotCompared before any).
  static void SetLastPropertiesStatus(int status);
  static int GetLastPropertiesStatus();
  /// Whether shells are reported as independent surfaces (false unless set by the host).
  static bool GVPforIndependentSurfaceUsed();
  static void SetGVPforIndependentSurfaceUsed(bool used);
  /// Forgets the totals, the largest errors and the last status (the switch and the relative
  /// tolerance stay).
  static void ResetLastGeometricProperties();

private:
  bool _hasArea = false;
  bool _hasShellArea = false;
  bool _hasVolume = false;
  bool _hasLength = false;
  bool _hasCentroid = false;
  double _area = 0.0;
  double _shellArea = 0.0;
  double _volume = 0.0;
  double _length = 0.0;
  double _centroid[3] = {0.0, 0.0, 0.0};
};
