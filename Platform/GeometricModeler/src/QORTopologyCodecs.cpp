// Codecs of bodies and clouds of the modeler in saved streams.
//   Body:  name, shape (kernel binary form), then the objects the body had made for its
//          sub-shapes: count, and per object the 0-based index of its sub-shape (in the body's
//          sub-shape order), its role (0 cell, 1 domain), its tag, its location code and the tag
//          of the geometry it handed out (0 for none).
//   Cloud cells and clouds of points: points, smooth vertex indices.
//   Cloud body: completion flag, its cells' tags.
#include "QORHRXCodecTables.h"

#include "QORBody.h"
#include "QORCldBody.h"
#include "QORCldCloud.h"
#include "QORCldPolygon.h"
#include "QORCldScan.h"
#include "QORCloudOfPoints.h"
#include "QORGeoFactory.h"
#include "QORGeometry.h"
#include "QORHRXCodecSupport.h"
#include "QORTopologyKernel.h"
#include "QORTopologyKinds.h"

#include <TopoDS_Compound.hxx>

namespace {
void WriteBody(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  const auto* body = static_cast<const QORBody*>(&object);
  const QORBodyKernel* kernel = QORKernelOf(body);
  out.WriteBytes(kernel->name);
  out.WriteBytes(QOREncodeShape(kernel->shape));
  const std::vector<QORBodySubShapeObjects> parts = QORListSubShapeObjects(body);
  long count = 0;
  for (const QORBodySubShapeObjects& entry : parts)
    count += (entry.cell ? 1 : 0) + (entry.domain ? 1 : 0);
  out.WriteLong(count);
  for (const QORBodySubShapeObjects& entry : parts) {
    const QORTopObject* objects[2] = {entry.cell, entry.domain};
    for (int role = 0; role < 2; ++role) {
      const QORTopObject* part = objects[role];
      if (!part)
        continue;
      const QORTopObjectKernel* partKernel = QORKernelOf(part);
      out.WriteLong(entry.index);
      out.WriteLong(role);
      out.WriteReference(part);
      out.WriteLong(partKernel->location);
      out.WriteReference(partKernel->geometry.Ptr());
    }
  }
}

QORIHRXObject* ReadBody(QORHRXObjectReader& in) {
  std::string name = in.ReadBytes("body name");
  TopoDS_Shape shape = QORDecodeShape(in, in.ReadBytes("body shape"), "body shape");
  if (shape.IsNull())
    shape = TopoDS_Compound();
  QORGeoFactory& container = in.Container();
  QORBody* body = QORMakeBodyFromShape(&container, shape);
  if (!body)
    in.Fail("body shape could not be rebuilt", "body");
  QOR_var<QORBody> held(body); // the loader's reference, also kept when reading fails below
  if (!container.ChangeTag(body, in.GetRecordTag()))
    in.Fail("repeated tag", "body");
  QORKernelOf(body)->name = name;
  const long subShapeCount = QORCountSubShapes(body);
  long count = QORReadCount(in, "body part count", 5 * 4);
  for (long i = 0; i < count; ++i) {
    long index = in.ReadBoundedLong("sub-shape index", 0, subShapeCount - 1);
    long role = in.ReadBoundedLong("part role", 0, 1);
    auto tag = static_cast<QORULONG32>(static_cast<std::int32_t>(in.ReadLong("part tag")));
    if (tag == 0 || container.FindObjectFromTag(tag))
      in.Fail("missing or repeated tag", "body part");
    long location = in.ReadLong("part location");
    QORIHRXObject* geometry = in.ReadReference("part geometry", true);
    // Only curves and surfaces are handed out by cells; anything else (a body, the body itself)
    // would make the part keep its own body alive.
    if (geometry && QOR_var<QORGeometry>(static_cast<QORBaseUnknown*>(geometry)).IsNull())
      in.Fail("part geometry is not a curve or surface", "body part");
    QORIHRXObject* part = QORAttachSubShapeObject(body, static_cast<int>(index),
                                                  static_cast<QORSubShapeRole>(role), tag);
    if (!part || part->GetPersistentTag() != tag)
      in.Fail("part does not fit its sub-shape", "body part");
    QORTopObjectKernel* partKernel = QORKernelOf(static_cast<QORTopObject*>(part));
    partKernel->location = static_cast<int>(location);
    partKernel->geometry = geometry;
  }
  body->AddRef();
  return body;
}

void WriteCloud(const QORIHRXObject& object, QORHRXObjectWriter& out,
                const QORCloudKernel& kernel) {
  (void)object;
  QORWritePoints(out, kernel.points);
  out.WriteLong(static_cast<long>(kernel.smoothVertices.size()));
  for (int index : kernel.smoothVertices)
    out.WriteLong(index);
}

void ReadCloud(QORHRXObjectReader& in, QORCloudKernel& kernel) {
  kernel.points = QORReadPoints(in);
  long count = QORReadCount(in, "smooth vertex count", 4);
  const long pointCount = static_cast<long>(kernel.points.size());
  for (long i = 0; i < count; ++i)
    kernel.smoothVertices.push_back(
        static_cast<int>(in.ReadBoundedLong("smooth vertex", 1, pointCount)));
}

void WriteCell(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  WriteCloud(object, out, *QORKernelOf(static_cast<const QORCldCell*>(&object)));
}

template <class T>
QORIHRXObject* ReadCell(QORHRXObjectReader& in) {
  QOR_var<T> cell = QOR_var<T>::Adopt(new T);
  ReadCloud(in, *QORKernelOf(static_cast<const QORCldCell*>(cell.Ptr())));
  cell->AddRef();
  return cell.Ptr();
}

void WriteCloudOfPoints(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  WriteCloud(object, out, *QORKernelOf(static_cast<const QORCloudOfPoints*>(&object)));
}

QORIHRXObject* ReadCloudOfPoints(QORHRXObjectReader& in) {
  QOR_var<QORCloudOfPointsHRX> cloud = QOR_var<QORCloudOfPointsHRX>::Adopt(new QORCloudOfPointsHRX);
  ReadCloud(in, *QORKernelOf(static_cast<const QORCloudOfPoints*>(cloud.Ptr())));
  cloud->AddRef();
  return cloud.Ptr();
}

void WriteCldBody(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  const QORCldBodyKernel* kernel = QORKernelOf(static_cast<const QORCldBody*>(&object));
  out.WriteLong(kernel->complete ? 1 : 0);
  out.WriteLong(static_cast<long>(kernel->cells.size()));
  for (const auto& cell : kernel->cells)
    out.WriteReference(cell.Ptr());
}

QORIHRXObject* ReadCldBody(QORHRXObjectReader& in) {
  QOR_var<QORCldBodyHRX> body = QOR_var<QORCldBodyHRX>::Adopt(new QORCldBodyHRX);
  QORCldBodyKernel* kernel = QORKernelOf(static_cast<const QORCldBody*>(body.Ptr()));
  kernel->complete = in.ReadBoundedLong("completion flag", 0, 1) != 0;
  long count = QORReadCount(in, "cloud cell count", 4);
  for (long i = 0; i < count; ++i) {
    QOR_var<QORCldCell> cell(in.ReadReference("cloud cell"));
    if (cell.IsNull())
      in.Fail("not a cloud cell", "cloud body");
    kernel->cells.push_back(cell);
  }
  body->AddRef();
  return body.Ptr();
}

const QORHRXKindCodec kTopologyCodecs[] = {
    {QORKindBody, "QORCXBody", &WriteBody, &ReadBody},
    {QORKindCldBody, "QORCldBodyHRX", &WriteCldBody, &ReadCldBody},
    {QORKindCldCloud, "QORCldCloudHRX", &WriteCell, &ReadCell<QORCldCloudHRX>},
    {QORKindCldPolygon, "QORCldPolygonHRX", &WriteCell, &ReadCell<QORCldPolygonHRX>},
    {QORKindCldScan, "QORCldScanHRX", &WriteCell, &ReadCell<QORCldScanHRX>},
    {QORKindCloudOfPoints, "QORCloudOfPointsHRX", &WriteCloudOfPoints, &ReadCloudOfPoints},
};
} // namespace

QORHRXCodecTable QORTopologyCodecTable() {
  return {kTopologyCodecs, sizeof kTopologyCodecs / sizeof kTopologyCodecs[0]};
}
