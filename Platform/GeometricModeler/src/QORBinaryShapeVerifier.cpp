// A walk over the kernel's binary geometry and shape records that proves every count, type code
// and table index before the kernel's own readers, which trust them, see the bytes.
#include "QORBinaryShapeVerifier.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {
// Sizes of the fields as the kernel writes them (native little-endian, no padding).
constexpr std::size_t kByte = 1;
constexpr std::size_t kExtChar = 2;
constexpr std::size_t kInteger = 4;
constexpr std::size_t kReal = 8;
constexpr std::size_t kPoint = 3 * kReal;
constexpr std::size_t kPoint2d = 2 * kReal;
constexpr std::size_t kTrsf = 12 * kReal;

// The kernel's spline and Bezier degree limit.
constexpr long kMaxDegree = 25;
// Trimmed and offset geometry nests its basis; we never write more than a few levels, and a
// forged chain must not exhaust the kernel's recursive reader.
constexpr int kMaxNesting = 16;
// The kernel composes a compound location recursively, item by item; real assemblies nest far
// less deeply than this.
constexpr std::size_t kMaxLocationItems = 256;

// Curve type codes (3D and 2D share them).
enum CurveCode : unsigned {
  kCurveLine = 1,
  kCurveCircle,
  kCurveEllipse,
  kCurveParabola,
  kCurveHyperbola,
  kCurveBezier,
  kCurveBSpline,
  kCurveTrimmed,
  kCurveOffset
};

enum SurfaceCode : unsigned {
  kSurfacePlane = 1,
  kSurfaceCylinder,
  kSurfaceCone,
  kSurfaceSphere,
  kSurfaceTorus,
  kSurfaceExtrusion,
  kSurfaceRevolution,
  kSurfaceBezier,
  kSurfaceBSpline,
  kSurfaceRectangularTrimmed,
  kSurfaceOffset
};

// The smallest record of each table entry, used to refuse a count before walking its entries.
constexpr std::size_t kMinCurve = kByte + kPoint + kPoint;       // a line
constexpr std::size_t kMinCurve2d = kByte + kPoint2d + kPoint2d; // a 2D line
constexpr std::size_t kMinSurface = kByte + 4 * kPoint;          // a plane
constexpr std::size_t kMinLocation = kByte + kInteger;           // an empty compound
// Type, seven flags and the end of the sub-shape list.
constexpr std::size_t kMinShape = kByte + 7 * kByte + kByte;

const char kVersionLine[] = "\nOpen CASCADE Topology V4, (c) Open Cascade\n";
constexpr unsigned char kEndOfSubShapes = '*';
constexpr unsigned kMaxOrientation = 3; // FORWARD, REVERSED, INTERNAL, EXTERNAL
constexpr unsigned kMaxShapeType = 7;   // COMPOUND .. VERTEX
constexpr unsigned kCompoundType = 0;
constexpr unsigned kFaceType = 4;
constexpr unsigned kEdgeType = 6;
constexpr unsigned kVertexType = 7;
constexpr unsigned kMaxContinuity = 6; // C0 .. CN
constexpr unsigned kElementaryLocation = 1;
constexpr unsigned kCompoundLocation = 2;

// A read-only cursor; every read checks the bytes that remain first.
class Cursor {
public:
  explicit Cursor(const std::string& bytes)
      : _data(reinterpret_cast<const unsigned char*>(bytes.data())), _size(bytes.size()) {}

  std::size_t Remaining() const { return _size - _at; }
  bool AtEnd() const { return _at == _size; }

  bool Skip(std::size_t n) {
    if (n > Remaining())
      return false;
    _at += n;
    return true;
  }
  bool Byte(unsigned& value) {
    if (Remaining() < kByte)
      return false;
    value = _data[_at++];
    return true;
  }
  bool Bool(bool& value) {
    unsigned byte = 0;
    if (!Byte(byte) || byte > 1)
      return false;
    value = byte == 1;
    return true;
  }
  bool ExtChar(long& value) {
    if (Remaining() < kExtChar)
      return false;
    value = static_cast<long>(_data[_at] | (_data[_at + 1] << 8));
    _at += kExtChar;
    return true;
  }
  bool Integer(long& value) {
    if (Remaining() < kInteger)
      return false;
    std::uint32_t raw = 0;
    for (std::size_t i = 0; i < kInteger; ++i)
      raw |= static_cast<std::uint32_t>(_data[_at + i]) << (8 * i);
    _at += kInteger;
    value = static_cast<long>(static_cast<std::int32_t>(raw));
    return true;
  }
  bool Index(long& value, long tableSize) {
    return Integer(value) && value >= 0 && value <= tableSize;
  }
  bool Reals(std::size_t n) { return Skip(n * kReal); }
  bool Equals(const void* data, std::size_t n) {
    if (n > Remaining() || std::memcmp(_data + _at, data, n) != 0)
      return false;
    _at += n;
    return true;
  }

  // A table header "<Name> <count>\n" as the kernel's text reader parses it.
  bool Header(const char* name, long& count, std::size_t minEntryBytes) {
    SkipSpace();
    if (!Equals(name, std::strlen(name)))
      return false;
    if (Remaining() == 0 || !IsSpace(_data[_at]))
      return false;
    SkipSpace();
    count = 0;
    std::size_t digits = 0;
    constexpr long kMaxCount = 0x7fffffff;
    while (Remaining() > 0 && _data[_at] >= '0' && _data[_at] <= '9') {
      count = count * 10 + (_data[_at++] - '0');
      if (count > kMaxCount)
        return false;
      ++digits;
    }
    unsigned end = 0;
    if (digits == 0 || !Byte(end) || end != '\n')
      return false;
    return static_cast<std::size_t>(count) <= Remaining() / minEntryBytes;
  }

private:
  static bool IsSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  void SkipSpace() {
    while (Remaining() > 0 && IsSpace(_data[_at]))
      ++_at;
  }

  const unsigned char* _data;
  std::size_t _size;
  std::size_t _at = 0;
};

bool Degree(Cursor& in, long& degree) {
  return in.ExtChar(degree) && degree >= 1 && degree <= kMaxDegree;
}

// A pole count that the remaining bytes can hold.
bool Fits(const Cursor& in, long count, std::size_t bytesPerItem) {
  return count >= 0 && static_cast<std::size_t>(count) <= in.Remaining() / bytesPerItem;
}

// Knots with their multiplicities; a multiplicity outside [1, degree + 1] is never valid.
bool Knots(Cursor& in, long count, long degree) {
  if (count < 2 || !Fits(in, count, kReal + kInteger))
    return false;
  for (long i = 0; i < count; ++i) {
    long mult = 0;
    if (!in.Reals(1) || !in.Integer(mult) || mult < 1 || mult > degree + 1)
      return false;
  }
  return true;
}

bool Poles(Cursor& in, long count, std::size_t poleBytes, bool rational) {
  const std::size_t bytes = poleBytes + (rational ? kReal : 0);
  return Fits(in, count, bytes) && in.Skip(static_cast<std::size_t>(count) * bytes);
}

// Shared by 3D and 2D curves: the layouts differ only in the size of points and directions and
// in the offset direction only 3D curves carry.
bool Curve(Cursor& in, int depth, std::size_t point, bool is3d) {
  if (depth > kMaxNesting)
    return false;
  // An axis system: 3D writes the main, X and Y directions, 2D only X and Y.
  const std::size_t frame = point + (is3d ? 3 : 2) * point;
  unsigned code = 0;
  if (!in.Byte(code))
    return false;
  switch (code) {
  case kCurveLine:
    return in.Skip(2 * point);
  case kCurveCircle:
  case kCurveParabola:
    return in.Skip(frame) && in.Reals(1);
  case kCurveEllipse:
  case kCurveHyperbola:
    return in.Skip(frame) && in.Reals(2);
  case kCurveBezier: {
    bool rational = false;
    long degree = 0;
    return in.Bool(rational) && Degree(in, degree) && Poles(in, degree + 1, point, rational);
  }
  case kCurveBSpline: {
    bool rational = false, periodic = false;
    long degree = 0, poles = 0, knots = 0;
    return in.Bool(rational) && in.Bool(periodic) && Degree(in, degree) && in.Integer(poles) &&
           in.Integer(knots) && poles >= 2 && Poles(in, poles, point, rational) &&
           Knots(in, knots, degree);
  }
  case kCurveTrimmed:
    return in.Reals(2) && Curve(in, depth + 1, point, is3d);
  case kCurveOffset:
    return in.Reals(1) && (!is3d || in.Skip(point)) && Curve(in, depth + 1, point, is3d);
  default:
    return false;
  }
}

bool Curve3d(Cursor& in) { return Curve(in, 0, kPoint, true); }
bool Curve2d(Cursor& in) { return Curve(in, 0, kPoint2d, false); }

bool Surface(Cursor& in, int depth) {
  if (depth > kMaxNesting)
    return false;
  constexpr std::size_t kAx3 = 4 * kPoint;
  unsigned code = 0;
  if (!in.Byte(code))
    return false;
  switch (code) {
  case kSurfacePlane:
    return in.Skip(kAx3);
  case kSurfaceCylinder:
  case kSurfaceSphere:
    return in.Skip(kAx3) && in.Reals(1);
  case kSurfaceCone:
  case kSurfaceTorus:
    return in.Skip(kAx3) && in.Reals(2);
  case kSurfaceExtrusion:
    return in.Skip(kPoint) && Curve(in, depth + 1, kPoint, true);
  case kSurfaceRevolution:
    return in.Skip(2 * kPoint) && Curve(in, depth + 1, kPoint, true);
  case kSurfaceBezier: {
    bool uRational = false, vRational = false;
    long uDegree = 0, vDegree = 0;
    if (!in.Bool(uRational) || !in.Bool(vRational) || !Degree(in, uDegree) || !Degree(in, vDegree))
      return false;
    return Poles(in, (uDegree + 1) * (vDegree + 1), kPoint, uRational || vRational);
  }
  case kSurfaceBSpline: {
    bool uRational = false, vRational = false, uPeriodic = false, vPeriodic = false;
    long uDegree = 0, vDegree = 0, uPoles = 0, vPoles = 0, uKnots = 0, vKnots = 0;
    if (!in.Bool(uRational) || !in.Bool(vRational) || !in.Bool(uPeriodic) || !in.Bool(vPeriodic) ||
        !Degree(in, uDegree) || !Degree(in, vDegree) || !in.Integer(uPoles) ||
        !in.Integer(vPoles) || !in.Integer(uKnots) || !in.Integer(vKnots))
      return false;
    const std::size_t pole = kPoint + (uRational || vRational ? kReal : 0);
    // Check each factor against the bytes before forming the product, which could overflow.
    if (uPoles < 2 || vPoles < 2 || !Fits(in, uPoles, pole) ||
        !Fits(in, vPoles, pole * static_cast<std::size_t>(uPoles)))
      return false;
    return in.Skip(static_cast<std::size_t>(uPoles * vPoles) * pole) &&
           Knots(in, uKnots, uDegree) && Knots(in, vKnots, vDegree);
  }
  case kSurfaceRectangularTrimmed:
    return in.Reals(4) && Surface(in, depth + 1);
  case kSurfaceOffset:
    return in.Reals(1) && Surface(in, depth + 1);
  default:
    return false;
  }
}

// The sizes of the tables a shape's records index into.
struct Tables {
  long locations = 0;
  long curves2d = 0;
  long curves = 0;
  long surfaces = 0;
};

// Elementary locations are matrices; compound ones list earlier elementary locations with
// powers. The kernel drops identities and merges equal locations while reading, which would
// leave its table shorter than the count announced, so both are refused: an identity matrix, an
// empty or cancelling compound, a compound equal to an elementary or to an earlier compound.
bool Locations(Cursor& in, long& count) {
  if (!in.Header("Locations", count, kMinLocation))
    return false;
  std::vector<bool> elementary;
  std::set<std::vector<std::pair<long, long>>> compounds;
  for (long i = 1; i <= count; ++i) {
    unsigned kind = 0;
    if (!in.Byte(kind))
      return false;
    if (kind == kElementaryLocation) {
      static const double kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
      if (in.Remaining() < kTrsf)
        return false;
      Cursor probe = in;
      if (probe.Equals(kIdentity, kTrsf))
        return false;
      in.Skip(kTrsf);
      elementary.push_back(true);
      continue;
    }
    if (kind != kCompoundLocation)
      return false;
    std::vector<std::pair<long, long>> items;
    long index = 0;
    for (;;) {
      if (!in.Integer(index))
        return false;
      if (index == 0)
        break;
      long power = 0;
      if (index < 1 || index >= i || !elementary[static_cast<std::size_t>(index - 1)] ||
          !in.Integer(power) || power == 0)
        return false;
      if ((!items.empty() && items.back().first == index) || items.size() == kMaxLocationItems)
        return false;
      items.emplace_back(index, power);
    }
    if (items.empty() || (items.size() == 1 && items.front().second == 1) ||
        !compounds.insert(items).second)
      return false;
    elementary.push_back(false);
  }
  return true;
}

template <class Entry>
bool Table(Cursor& in, const char* name, std::size_t minEntryBytes, long& count, Entry&& entry) {
  if (!in.Header(name, count, minEntryBytes))
    return false;
  for (long i = 0; i < count; ++i)
    if (!entry(in))
      return false;
  return true;
}

// We write no polygons or triangulations: their tables must be empty.
bool EmptyTable(Cursor& in, const char* name) {
  long count = 0;
  return in.Header(name, count, 1) && count == 0;
}

bool VertexGeometry(Cursor& in, const Tables& t) {
  if (!in.Reals(1) || !in.Skip(kPoint))
    return false;
  for (;;) {
    unsigned kind = 0;
    long index = 0;
    if (!in.Byte(kind))
      return false;
    switch (kind) {
    case 0:
      return true;
    case 1: // on a curve
      if (!in.Reals(1) || !in.Index(index, t.curves))
        return false;
      break;
    case 2: // on a curve on a surface
      if (!in.Reals(1) || !in.Index(index, t.curves2d) || !in.Index(index, t.surfaces))
        return false;
      break;
    case 3: // on a surface
      if (!in.Reals(2) || !in.Index(index, t.surfaces))
        return false;
      break;
    default:
      return false;
    }
    if (!in.Index(index, t.locations))
      return false;
  }
}

bool EdgeGeometry(Cursor& in, const Tables& t) {
  bool flag = false;
  if (!in.Reals(1) || !in.Bool(flag) || !in.Bool(flag) || !in.Bool(flag))
    return false;
  for (;;) {
    unsigned kind = 0, continuity = 0;
    long index = 0;
    if (!in.Byte(kind))
      return false;
    switch (kind) {
    case 0:
      return true;
    case 1: // 3D curve, location, range
      if (!in.Index(index, t.curves) || !in.Index(index, t.locations) || !in.Reals(2))
        return false;
      break;
    case 2: // curve on a surface
    case 3: // curve on a closed surface: a second 2D curve and the continuity
      if (!in.Index(index, t.curves2d))
        return false;
      if (kind == 3 &&
          (!in.Index(index, t.curves2d) || !in.Byte(continuity) || continuity > kMaxContinuity))
        return false;
      // Surface, location and range; version 4 carries no UV end points.
      if (!in.Index(index, t.surfaces) || !in.Index(index, t.locations) || !in.Reals(2))
        return false;
      break;
    case 4: // regularity between two surfaces
      if (!in.Byte(continuity) || continuity > kMaxContinuity || !in.Index(index, t.surfaces) ||
          !in.Index(index, t.locations) || !in.Index(index, t.surfaces) ||
          !in.Index(index, t.locations))
        return false;
      break;
    default: // polygons: none are written
      return false;
    }
  }
}

bool FaceGeometry(Cursor& in, const Tables& t) {
  bool natural = false;
  long index = 0;
  unsigned triangulation = 0;
  // Natural restriction, tolerance, surface, location, then the triangulation marker: 0 or 1
  // (none), never 2 as there are no triangulations.
  return in.Bool(natural) && in.Reals(1) && in.Index(index, t.surfaces) &&
         in.Index(index, t.locations) && in.Byte(triangulation) && triangulation <= 1;
}

// A reference to a shape: orientation, a backward index among the shapes already read and a
// location. Returns false at the end marker through ended.
bool ShapeReference(Cursor& in, long nbShapes, long readSoFar, long locations, bool& ended,
                    long& shape) {
  unsigned orientation = 0;
  if (!in.Byte(orientation))
    return false;
  ended = orientation == kEndOfSubShapes;
  if (ended)
    return true;
  long back = 0, location = 0;
  if (orientation > kMaxOrientation || !in.Integer(back))
    return false;
  // The kernel takes shape number nbShapes - back + 1, which must already be read.
  shape = nbShapes - back + 1;
  return back >= 1 && shape >= 1 && shape <= readSoFar && in.Index(location, locations);
}

bool Shapes(Cursor& in, const Tables& t) {
  long count = 0;
  if (!in.Header("TShapes", count, kMinShape))
    return false;
  std::vector<unsigned char> types;
  types.reserve(static_cast<std::size_t>(count));
  for (long i = 1; i <= count; ++i) {
    unsigned type = 0;
    if (!in.Byte(type) || type > kMaxShapeType)
      return false;
    if (type == kVertexType && !VertexGeometry(in, t))
      return false;
    if (type == kEdgeType && !EdgeGeometry(in, t))
      return false;
    if (type == kFaceType && !FaceGeometry(in, t))
      return false;
    bool flag = false;
    for (int f = 0; f < 7; ++f)
      if (!in.Bool(flag))
        return false;
    for (;;) {
      bool ended = false;
      long child = 0;
      if (!ShapeReference(in, count, i - 1, t.locations, ended, child))
        return false;
      if (ended)
        break;
      // Only compounds hold shapes of their own or a higher kind.
      if (type != kCompoundType && types[static_cast<std::size_t>(child - 1)] <= type)
        return false;
    }
    types.push_back(static_cast<unsigned char>(type));
  }
  bool ended = false;
  long root = 0;
  return ShapeReference(in, count, count, t.locations, ended, root) && !ended;
}
} // namespace

bool QORVerifyBinaryCurve(const std::string& bytes) {
  Cursor in(bytes);
  return Curve3d(in) && in.AtEnd();
}

bool QORVerifyBinaryCurve2d(const std::string& bytes) {
  Cursor in(bytes);
  return Curve2d(in) && in.AtEnd();
}

bool QORVerifyBinarySurface(const std::string& bytes) {
  Cursor in(bytes);
  return Surface(in, 0) && in.AtEnd();
}

bool QORVerifyBinaryShape(const std::string& bytes) {
  Cursor in(bytes);
  Tables t;
  if (!in.Equals(kVersionLine, sizeof(kVersionLine) - 1) || !Locations(in, t.locations) ||
      !Table(in, "Curve2ds", kMinCurve2d, t.curves2d, Curve2d) ||
      !Table(in, "Curves", kMinCurve, t.curves, Curve3d) || !EmptyTable(in, "Polygon3D") ||
      !EmptyTable(in, "PolygonOnTriangulations") ||
      !Table(in, "Surfaces", kMinSurface, t.surfaces, [](Cursor& c) { return Surface(c, 0); }) ||
      !EmptyTable(in, "Triangulations") || !Shapes(in, t))
    return false;
  return in.AtEnd();
}
