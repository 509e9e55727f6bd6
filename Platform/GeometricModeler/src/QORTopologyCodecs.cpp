// Codecs of bodies and clouds of the modeler in saved streams.
//   Body:  name, shape (kernel binary form), then the objects the body had made for its
//          sub-shapes: count, and per object the 0-based index of its sub-shape (in the body's
//          sub-shape order), its role (0 cell, 1 domain), its tag, its location code and the tag
//          of the geometry it handed out (0 for none); then, only when some part has one, the
//          parts' own appearance: count, and per part its position in the list above, its flags
//          (2: not shown), mode, debug colour and attributes (name, application, bytes). A body
//          whose parts have none is written as before, so older readers still read it.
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
#include "QORHRXStream.h"
#include "QORHRXStreamAttribute.h"
#include "QORTopologyKernel.h"
#include "QORTopologyKinds.h"

#include <TopoDS_Compound.hxx>

namespace {
constexpr long kPartNoShow = 2;
constexpr long kMaxDebugChannel = 15;
// The smallest appearance of a part: position, flags, mode, three channels, attribute count.
constexpr long kAppearanceBytes = 7 * 4;

bool HasOwnAppearance(const QORIHRXObject& part) {
  int rgb[3];
  part.GetDebugColor(rgb[0], rgb[1], rgb[2]);
  return part.IsNoShow() || part.GetMode() != 0 || rgb[0] >= 0 || !part.GetAttributes().empty();
}

void WriteAppearance(const QORIHRXObject& part, long position, QORHRXObjectWriter& out) {
  out.WriteLong(position);
  out.WriteLong(part.IsNoShow() ? kPartNoShow : 0);
  out.WriteLong(part.GetMode());
  int rgb[3];
  part.GetDebugColor(rgb[0], rgb[1], rgb[2]);
  for (int channel : rgb)
    out.WriteLong(channel);
  const std::vector<QORHRXStreamAttribute*> attributes = part.GetAttributes();
  out.WriteLong(static_cast<long>(attributes.size()));
  for (const QORHRXStreamAttribute* attribute : attributes) {
    QORHRXStream bytes;
    attribute->Stream(bytes);
    out.WriteBytes(attribute->GetAttributeDef().name);
    out.WriteBytes(attribute->GetAttributeDef().applicationName);
    out.WriteBytes(std::string(bytes.GetBuffer().begin(), bytes.GetBuffer().end()));
  }
}

void ReadAppearance(QORHRXObjectReader& in, const std::vector<QORIHRXObject*>& parts) {
  const long count = QORReadCount(in, "part appearance count", kAppearanceBytes);
  const long last = static_cast<long>(parts.size()) - 1;
  for (long i = 0; i < count; ++i) {
    QORIHRXObject* part =
        parts[static_cast<std::size_t>(in.ReadBoundedLong("part appearance position", 0, last))];
    const long flags = in.ReadBoundedLong("part flags", 0, kPartNoShow);
    const long mode = in.ReadLong("part mode");
    long rgb[3];
    for (long& channel : rgb)
      channel = in.ReadBoundedLong("part debug colour", -1, kMaxDebugChannel);
    const long attributeCount = QORReadCount(in, "part attribute count", 3 * 4);
    for (long a = 0; a < attributeCount; ++a) {
      const std::string name = in.ReadBytes("part attribute name");
      in.ReadBytes("part attribute application");
      const std::string bytes = in.ReadBytes("part attribute bytes");
      // An attribute of an application that is not loaded is left out, as on a root object.
      const QORHRXAttributeCreator creator = QORHRXAttrId::FindCreator(name.c_str());
      QORHRXStreamAttribute* attribute = creator ? creator() : nullptr;
      if (!attribute)
        continue;
      QORHRXStream attributeStream(std::vector<unsigned char>(bytes.begin(), bytes.end()));
      attribute->UnStream(attributeStream);
      part->AddAttribute(attribute);
    }
    part->SetNoShow((flags & kPartNoShow) != 0);
    part->SetMode(static_cast<int>(mode));
    part->PutDebugColor(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]),
                        static_cast<int>(rgb[2]));
  }
}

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
  std::vector<const QORTopObject*> written;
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
      // Geometry taken out of the container is not the part's any more (it is made again on
      // request): it is not written.
      const QORIHRXObject* geometry = partKernel->geometry.Ptr();
      out.WriteReference(geometry && geometry->GetContainer() == body->GetContainer() ? geometry
                                                                                      : nullptr);
      written.push_back(part);
    }
  }
  long appearances = 0;
  for (const QORTopObject* part : written)
    appearances += HasOwnAppearance(*part) ? 1 : 0;
  if (appearances == 0)
    return;
  out.WriteLong(appearances);
  for (std::size_t position = 0; position < written.size(); ++position)
    if (HasOwnAppearance(*written[position]))
      WriteAppearance(*written[position], static_cast<long>(position), out);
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
  std::vector<QORIHRXObject*> parts;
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
    parts.push_back(part);
  }
  if (in.Remaining() > 0 && !parts.empty())
    ReadAppearance(in, parts);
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
