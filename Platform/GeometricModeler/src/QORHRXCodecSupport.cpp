// Helpers shared by the codecs of the modeler's kinds.
#include "QORHRXCodecSupport.h"

#include "QORBinaryShapeVerifier.h"

#include <BinTools.hxx>
#include <BinTools_Curve2dSet.hxx>
#include <BinTools_CurveSet.hxx>
#include <BinTools_OStream.hxx>
#include <BinTools_SurfaceSet.hxx>
#include <Standard_Failure.hxx>

#include <TopoDS_Iterator.hxx>
#include <TopoDS_TShape.hxx>

#include <set>
#include <sstream>

namespace {
// Every element of a point list takes at least three doubles.
constexpr long kPointBytes = 3 * 8;
constexpr long kPoint2dBytes = 2 * 8;
// The most items any list may announce, whatever the record's size.
constexpr long kMaxItems = 1 << 24;

template <class Write>
std::string Encode(Write&& write) {
  std::ostringstream bytes(std::ios::binary);
  BinTools_OStream stream(bytes);
  write(stream);
  return bytes.str();
}

// The kernel's readers trust the counts and indices in the bytes; verify proves them first.
template <class Result, class Read>
Result Decode(QORHRXObjectReader& in, const std::string& bytes, const char* what,
              bool (*verify)(const std::string&), Read&& read) {
  Result result;
  if (bytes.empty())
    return result;
  if (!verify(bytes))
    in.Fail("kernel geometry is malformed", what);
  try {
    std::istringstream stream(bytes, std::ios::binary);
    read(stream, result);
    if (!stream || stream.peek() != std::char_traits<char>::eof())
      in.Fail("kernel geometry does not match its length", what);
  } catch (const Standard_Failure&) {
    in.Fail("kernel geometry could not be read", what);
  }
  return result;
}
} // namespace

std::string QOREncodeCurve(const Handle(Geom_Curve) & curve) {
  if (curve.IsNull())
    return std::string();
  return Encode([&](BinTools_OStream& s) { BinTools_CurveSet::WriteCurve(curve, s); });
}

std::string QOREncodeCurve2d(const Handle(Geom2d_Curve) & curve) {
  if (curve.IsNull())
    return std::string();
  return Encode([&](BinTools_OStream& s) { BinTools_Curve2dSet::WriteCurve2d(curve, s); });
}

std::string QOREncodeSurface(const Handle(Geom_Surface) & surface) {
  if (surface.IsNull())
    return std::string();
  return Encode([&](BinTools_OStream& s) { BinTools_SurfaceSet::WriteSurface(surface, s); });
}

std::string QOREncodeShape(const TopoDS_Shape& shape) {
  if (shape.IsNull())
    return std::string();
  std::ostringstream bytes(std::ios::binary);
  BinTools::Write(shape, bytes, Standard_False, Standard_False, BinTools_FormatVersion_VERSION_4);
  return bytes.str();
}

Handle(Geom_Curve)
    QORDecodeCurve(QORHRXObjectReader& in, const std::string& bytes, const char* what) {
  return Decode<Handle(Geom_Curve)>(
      in, bytes, what, QORVerifyBinaryCurve,
      [](std::istream& s, Handle(Geom_Curve) & c) { BinTools_CurveSet::ReadCurve(s, c); });
}

Handle(Geom2d_Curve)
    QORDecodeCurve2d(QORHRXObjectReader& in, const std::string& bytes, const char* what) {
  return Decode<Handle(Geom2d_Curve)>(
      in, bytes, what, QORVerifyBinaryCurve2d,
      [](std::istream& s, Handle(Geom2d_Curve) & c) { BinTools_Curve2dSet::ReadCurve2d(s, c); });
}

Handle(Geom_Surface)
    QORDecodeSurface(QORHRXObjectReader& in, const std::string& bytes, const char* what) {
  return Decode<Handle(Geom_Surface)>(
      in, bytes, what, QORVerifyBinarySurface,
      [](std::istream& s, Handle(Geom_Surface) & c) { BinTools_SurfaceSet::ReadSurface(s, c); });
}

namespace {
bool IsValidOrientation(TopAbs_Orientation orientation) {
  return orientation >= TopAbs_FORWARD && orientation <= TopAbs_EXTERNAL;
}

// The kernel reads whatever orientations and nesting a file holds; walking such a shape with the
// kernel's own tools would index its tables out of range. This walk touches each sub-shape once,
// without composing orientations, and accepts only orientations the kernel knows and children of
// a lower kind than their parent (compounds may hold anything).
bool IsWellFormedShape(const TopoDS_Shape& root) {
  if (!IsValidOrientation(root.Orientation()))
    return false;
  std::set<const TopoDS_TShape*> visited;
  std::vector<TopoDS_Shape> pending{root};
  while (!pending.empty()) {
    TopoDS_Shape shape = pending.back();
    pending.pop_back();
    if (shape.IsNull() || !visited.insert(shape.TShape().get()).second)
      continue;
    const TopAbs_ShapeEnum type = shape.ShapeType();
    if (type < TopAbs_COMPOUND || type > TopAbs_VERTEX)
      return false;
    for (TopoDS_Iterator it(shape, Standard_False, Standard_False); it.More(); it.Next()) {
      const TopoDS_Shape& child = it.Value();
      if (child.IsNull() || !IsValidOrientation(child.Orientation()))
        return false;
      if (type != TopAbs_COMPOUND && child.ShapeType() <= type)
        return false;
      pending.push_back(child);
    }
  }
  return true;
}
} // namespace

TopoDS_Shape QORDecodeShape(QORHRXObjectReader& in, const std::string& bytes, const char* what) {
  TopoDS_Shape shape =
      Decode<TopoDS_Shape>(in, bytes, what, QORVerifyBinaryShape,
                           [](std::istream& s, TopoDS_Shape& read) { BinTools::Read(read, s); });
  if (!shape.IsNull() && !IsWellFormedShape(shape))
    in.Fail("malformed shape", what);
  return shape;
}

void QORWriteLimits(QORHRXObjectWriter& out, const QORCrvLimits& limits) {
  out.WriteLong(static_cast<long>(limits.GetState()));
  out.WriteDouble(limits.GetStart());
  out.WriteDouble(limits.GetEnd());
}

QORCrvLimits QORReadLimits(QORHRXObjectReader& in) {
  long state = in.ReadLong("limits state");
  double start = in.ReadDouble("limits start");
  double end = in.ReadDouble("limits end");
  QORCrvLimits limits(start, end, 0);
  limits.SetState(static_cast<QORULONG32>(state));
  return limits;
}

void QORWriteLimits(QORHRXObjectWriter& out, const QORSurLimits& limits) {
  out.WriteLong(limits.IsEmpty() ? 1 : 0);
  out.WriteDouble(limits.GetLowU());
  out.WriteDouble(limits.GetLowV());
  out.WriteDouble(limits.GetHighU());
  out.WriteDouble(limits.GetHighV());
}

QORSurLimits QORReadSurLimits(QORHRXObjectReader& in) {
  long empty = in.ReadBoundedLong("surface limits state", 0, 1);
  double u0 = in.ReadDouble("surface limits"), v0 = in.ReadDouble("surface limits");
  double u1 = in.ReadDouble("surface limits"), v1 = in.ReadDouble("surface limits");
  return empty ? QORSurLimits() : QORSurLimits(u0, v0, u1, v1);
}

long QORReadCount(QORHRXObjectReader& in, const char* what, long bytesPerItem) {
  long count = in.ReadBoundedLong(what, 0, kMaxItems);
  if (bytesPerItem > 0 &&
      static_cast<std::size_t>(count) * static_cast<std::size_t>(bytesPerItem) > in.Remaining())
    in.Fail("count does not fit the record", what);
  return count;
}

void QORWritePoints(QORHRXObjectWriter& out, const std::vector<gp_Pnt>& points) {
  out.WriteLong(static_cast<long>(points.size()));
  for (const gp_Pnt& p : points) {
    out.WriteDouble(p.X());
    out.WriteDouble(p.Y());
    out.WriteDouble(p.Z());
  }
}

std::vector<gp_Pnt> QORReadPoints(QORHRXObjectReader& in) {
  long count = QORReadCount(in, "point count", kPointBytes);
  std::vector<gp_Pnt> points;
  for (long i = 0; i < count; ++i) {
    double x = in.ReadDouble("point"), y = in.ReadDouble("point"), z = in.ReadDouble("point");
    points.emplace_back(x, y, z);
  }
  return points;
}

void QORWritePoints2d(QORHRXObjectWriter& out, const std::vector<gp_Pnt2d>& points) {
  out.WriteLong(static_cast<long>(points.size()));
  for (const gp_Pnt2d& p : points) {
    out.WriteDouble(p.X());
    out.WriteDouble(p.Y());
  }
}

std::vector<gp_Pnt2d> QORReadPoints2d(QORHRXObjectReader& in) {
  long count = QORReadCount(in, "point count", kPoint2dBytes);
  std::vector<gp_Pnt2d> points;
  for (long i = 0; i < count; ++i) {
    double u = in.ReadDouble("point"), v = in.ReadDouble("point");
    points.emplace_back(u, v);
  }
  return points;
}
