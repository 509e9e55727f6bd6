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

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kVRAXLateType = "VRAX";

// The kernel's properties of one face or shell, 0 where the kernel cannot integrate them.
double AreaOf(const TopoDS_Shape& shape) {
  try {
    GProp_GProps properties;
    BRepGProp::SurfaceProperties(shape, properties);
    const double area = properties.Mass();
    return std::isfinite(area) ? area : 0.0;
  } catch (const Standard_Failure&) {
    return 0.0;
  }
}

double VolumeOf(const TopoDS_Shape& shell) {
  try {
    GProp_GProps properties;
    BRepGProp::VolumeProperties(shell, properties);
    const double volume = std::fabs(properties.Mass());
    return std::isfinite(volume) ? volume : 0.0;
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
