// What a kernel shape holds, measured by the kernel.
#include "QORHostShapeMeasure.h"

#include "QORBody.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeInterfaceTypes.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeInterface.h"
#include "QORTopologyKernel.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepGProp_Domain.hxx>
#include <BRepGProp_Face.hxx>
#include <BRepGProp_Vinert.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kVRAXLateType = "VRAX";
// The relative error the kernel's adaptive integration is held to on B-spline faces. Its
// fixed-order default is off by up to 1% there (a converted cone: 0.8% of its volume), more than
// the comparisons with it allow; other faces keep the default, which is exact enough on them and
// which the adaptive road is not (it wanders by several per cent on surfaces of extrusion).
constexpr double kIntegrationPrecision = 1.0e-3;

bool IsBSplineFace(const TopoDS_Shape& face) {
  const GeomAbs_SurfaceType type = BRepAdaptor_Surface(TopoDS::Face(face), false).GetType();
  return type == GeomAbs_BSplineSurface || type == GeomAbs_BezierSurface;
}

// The kernel's area of one face, 0 where the kernel cannot integrate it.
double AreaOf(const TopoDS_Shape& face) {
  try {
    GProp_GProps properties;
    if (IsBSplineFace(face))
      BRepGProp::SurfaceProperties(face, properties, kIntegrationPrecision);
    else
      BRepGProp::SurfaceProperties(face, properties);
    const double area = properties.Mass();
    return std::isfinite(area) ? area : 0.0;
  } catch (const Standard_Failure&) {
    return 0.0;
  }
}

// The volume a closed shell encloses: the sum of its faces' contributions (each with its sense in
// the shell) measured from one point, so that every face, integrated its own way, adds to the
// same figure; taken positive, 0 where the kernel cannot integrate a face.
double VolumeOf(const TopoDS_Shape& shell) {
  try {
    // Near the shell, the contributions stay small next to the volume (no cancellation).
    TopExp_Explorer vertex(shell, TopAbs_VERTEX);
    const gp_Pnt from =
        vertex.More() ? BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current())) : gp_Pnt(0.0, 0.0, 0.0);
    double volume = 0.0;
    for (TopExp_Explorer explorer(shell, TopAbs_FACE); explorer.More(); explorer.Next()) {
      const TopoDS_Face& face = TopoDS::Face(explorer.Current());
      BRepGProp_Face surface(face);
      const bool adaptive = IsBSplineFace(face);
      if (surface.NaturalRestriction()) {
        volume += adaptive ? BRepGProp_Vinert(surface, from, kIntegrationPrecision).Mass()
                           : BRepGProp_Vinert(surface, from).Mass();
        continue;
      }
      BRepGProp_Domain domain(face);
      volume += adaptive ? BRepGProp_Vinert(surface, domain, from, kIntegrationPrecision).Mass()
                         : BRepGProp_Vinert(surface, domain, from).Mass();
    }
    return std::isfinite(volume) ? std::fabs(volume) : 0.0;
  } catch (const Standard_Failure&) {
    return 0.0;
  }
}
} // namespace

void QORHostMeasures::Add(const QORHostMeasures& other) {
  bodies += other.bodies;
  closedShells += other.closedShells;
  openShells += other.openShells;
  faces += other.faces;
  validFaces += other.validFaces;
  area += other.area;
  volume += other.volume;
  if (!other.hasBox)
    return;
  for (int i = 0; i < 3; ++i) {
    low[i] = hasBox ? std::min(low[i], other.low[i]) : other.low[i];
    high[i] = hasBox ? std::max(high[i], other.high[i]) : other.high[i];
  }
  hasBox = true;
}

QORHostMeasures QORHostMeasureShape(const TopoDS_Shape& shape) {
  QORHostMeasures measures;
  if (shape.IsNull())
    return measures;
  TopTools_IndexedMapOfShape shells, faces;
  TopExp::MapShapes(shape, TopAbs_SHELL, shells);
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  for (int i = 1; i <= shells.Extent(); ++i) {
    // The kernel's own closedness test: every edge shared by two faces of the shell.
    if (BRep_Tool::IsClosed(shells(i))) {
      ++measures.closedShells;
      measures.volume += VolumeOf(shells(i));
    } else {
      ++measures.openShells;
    }
  }
  measures.faces = faces.Extent();
  for (int i = 1; i <= faces.Extent(); ++i) {
    try {
      if (BRepCheck_Analyzer(faces(i)).IsValid())
        ++measures.validFaces;
    } catch (const Standard_Failure&) {
      // A face the checker cannot analyse is not valid.
    }
    measures.area += AreaOf(faces(i));
  }
  try {
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    if (!box.IsVoid()) {
      box.Get(measures.low[0], measures.low[1], measures.low[2], measures.high[0], measures.high[1],
              measures.high[2]);
      measures.hasBox = true;
    }
  } catch (const Standard_Failure&) {
    measures.hasBox = false;
  }
  return measures;
}

bool QORHostMeasureVRAXFile(const std::string& path, QORHostMeasures& measures,
                            std::string& error) {
  measures = QORHostMeasures();
  void* made = nullptr;
  if (FAILED(QORCreateLateTypeObject(kVRAXLateType, IID_QORIExchangeInputDocument, &made)) ||
      !made) {
    error = "the module offers no VRAX document";
    return false;
  }
  QORIExchangeInputDocument_var input =
      QORIExchangeInputDocument_var::Adopt(static_cast<QORIExchangeInputDocument*>(made));
  try {
    if (input->LoadInputFile(path.c_str()) != S_OK) {
      error = path + " cannot be read as a VRAX file";
      return false;
    }
    QORIExchangeInterface_var document(input);
    QORListValQORBaseUnknown_var* elements = document ? document->GetListOfElements() : nullptr;
    for (int i = 1; elements && i <= elements->Size(); ++i) {
      QORBody_var body((*elements)[i]);
      const QORBodyKernel* kernel = body ? QORKernelOf(body.Ptr()) : nullptr;
      if (!kernel)
        continue;
      QORHostMeasures one = QORHostMeasureShape(kernel->shape);
      one.bodies = 1;
      measures.Add(one);
    }
    input->Close();
  } catch (...) {
    ThrowSmartPtr<QORError> caught = QORCatchPlatformError();
    error = path + ": " + caught->GetNLSDiagnostic().ConvertToChar();
    return false;
  }
  return true;
}
