// Helpers shared by the codecs of the modeler's kinds.
#include "QORHRXCodecSupport.h"

#include "QORBinaryShapeVerifier.h"

#include <BinTools.hxx>
#include <BinTools_Curve2dSet.hxx>
#include <BinTools_CurveSet.hxx>
#include <BinTools_OStream.hxx>
#include <BinTools_SurfaceSet.hxx>
#include <Standard_Failure.hxx>

#include <istream>
#include <sstream>
#include <streambuf>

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

// A read-only stream buffer over bytes that outlive it: the kernel's readers take an istream, and
// a string stream would first copy the bytes.
class QORBytesBuffer : public std::streambuf {
public:
  explicit QORBytesBuffer(const std::string& bytes) {
    char* begin = const_cast<char*>(bytes.data());
    setg(begin, begin, begin + bytes.size());
  }

protected:
  // The kernel's readers ask for their position (and may go back to it).
  pos_type seekoff(off_type offset, std::ios_base::seekdir from,
                   std::ios_base::openmode which) override {
    if (!(which & std::ios_base::in))
      return pos_type(off_type(-1));
    const off_type size = egptr() - eback();
    const off_type base = from == std::ios_base::beg   ? 0
                          : from == std::ios_base::cur ? gptr() - eback()
                                                       : size;
    const off_type target = base + offset;
    if (target < 0 || target > size)
      return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
    return seekoff(off_type(position), std::ios_base::beg, which);
  }
};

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
    QORBytesBuffer buffer(bytes);
    std::istream stream(&buffer);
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

// The verifier proves from the bytes what the kernel's tools rely on when they walk the shape
// (orientations the kernel knows, sub-shapes of a lower kind than their parent except in
// compounds, references only to shapes already read, so no cycle), and the kernel's reader
// builds exactly what the bytes say: the loaded shape needs no second walk.
TopoDS_Shape QORDecodeShape(QORHRXObjectReader& in, const std::string& bytes, const char* what) {
  return Decode<TopoDS_Shape>(in, bytes, what, QORVerifyBinaryShape,
                              [](std::istream& s, TopoDS_Shape& read) { BinTools::Read(read, s); });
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
