// Test files for the translators.
#include "QORHostTestFiles.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

// Makes the fixtures of the translator tests and measures them with the kernel. A folder object
// gives each test its own directory, which must outlive the files written in it. The writers build
// a shape in memory, add it to a kernel writer and save it, turning kernel exceptions into false.
// The byte helpers let a test damage a good file or write its own text, and the area function
// reads a file back through the kernel for comparison.
QORHostTestFolder::QORHostTestFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "paxdrel-host-XXXXXX").string();
  if (mkdtemp(&pattern[0]))
    _path = pattern;
}

// An empty path means no directory was made, so nothing is removed. The error_code overload
// reports a failed removal through its argument instead of throwing from the destructor.
QORHostTestFolder::~QORHostTestFolder() {
  std::error_code ignored;
  if (!_path.empty())
    std::filesystem::remove_all(_path, ignored);
}

bool QORHostWriteBoxIges(const std::string& path, bool inches) {
  try {
    IGESControl_Controller::Init();
    // B-rep mode: 186 / 514 / 510 / 508 / 504 / 502.
    IGESControl_Writer writer(inches ? "IN" : "MM", 1);
    writer.AddShape(BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape());
    writer.ComputeModel();
    return writer.Write(path.c_str());
  } catch (const Standard_Failure&) {
    return false;
  }
}

bool QORHostWritePointIges(const std::string& path) {
  try {
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 0);
    writer.AddShape(BRepBuilderAPI_MakeVertex(gp_Pnt(1.0, 2.0, 3.0)).Vertex());
    writer.ComputeModel();
    return writer.Write(path.c_str());
  } catch (const Standard_Failure&) {
    return false;
  }
}

// The edge's 1e-4 mm is still above the kernel's 1e-7 mm confusion distance, so its two ends count
// as distinct points and the edge can be built.
bool QORHostWriteShortLineIges(const std::string& path) {
  try {
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 0);
    writer.AddShape(
        BRepBuilderAPI_MakeEdge(gp_Pnt(0.0, 0.0, 0.0), gp_Pnt(0.0001, 0.0, 0.0)).Edge());
    writer.ComputeModel();
    return writer.Write(path.c_str());
  } catch (const Standard_Failure&) {
    return false;
  }
}

bool QORHostWriteBoxStep(const std::string& path, bool inches) {
  try {
    STEPControl_Writer writer;
    // Set after the writer is constructed, because that registers the STEP parameters, and before
    // Transfer, which uses the unit.
    Interface_Static::SetCVal("write.step.unit", inches ? "INCH" : "MM");
    const bool transferred = writer.Transfer(BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape(),
                                             STEPControl_AsIs) == IFSelect_RetDone;
    // The parameter is shared by the whole process, so inches would otherwise carry over to later
    // STEP writers.
    Interface_Static::SetCVal("write.step.unit", "MM");
    return transferred && writer.Write(path.c_str()) == IFSelect_RetDone;
  } catch (const Standard_Failure&) {
    return false;
  }
}

std::string QORHostReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

bool QORHostWriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  return static_cast<bool>(file);
}

double QORHostKernelArea(const std::string& path) {
  try {
    // Any other name is read as STEP: "box-in.igs" selects IGES, "box-in.stp" and plain "box"
    // STEP.
    const bool iges =
        path.find(".igs") != std::string::npos || path.find(".iges") != std::string::npos;
    std::unique_ptr<XSControl_Reader> reader;
    if (iges)
      reader = std::make_unique<IGESControl_Reader>();
    else
      reader = std::make_unique<STEPControl_Reader>();
    if (reader->ReadFile(path.c_str()) != IFSelect_RetDone)
      return -1.0;
    reader->TransferRoots();
    GProp_GProps properties;
    BRepGProp::SurfaceProperties(reader->OneShape(), properties);
    // With the default unit density, the mass of the surface properties is the area.
    return properties.Mass();
  } catch (const Standard_Failure&) {
    return -1.0;
  }
}
