// The host's bundled sample, imported through the module's VRAX output document.
#include "QORHostSample.h"

#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCoordinateSystem.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelShell.h"
#include "QORHostHandler.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeInterface.h"
#include "QORIExchangeOutputDocument.h"

#include <cmath>
#include <cstring>
#include <new>
#include <ostream>
#include <string>

namespace {
constexpr const char* kVRAXLateType = "VRAX";
// The dot belongs to the ending and the comparison is case-sensitive, so "part.vrax" is refused.
constexpr const char* kVRAXEnding = ".VRAX";

// The sample's input document: a unit cube as a closed shell, the world axes and a second system
// turned a quarter about Z, a free circle of radius 2 about the world's Z (a wire) and a free
// cylinder of radius 2 and height 3 beside it (a skin).
QOR_var<QORExchangeModelInputDocument> SampleInput(QORExchangeModel& model) {
  // Each failed step in this function returns an empty pointer, which QORHostWriteSample reports
  // with a single message; no half-built sample gets out.
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(model, QORMathPoint(0, 0, 0), 1.0);
  if (!cube)
    return QOR_var<QORExchangeModelInputDocument>();
  cube->SetName("Cube");
  QOR_var<QORExchangeModelBody> cubeBody = QORExchangeModelBuilder::MakeBody(model, cube.Ptr());
  if (!cubeBody)
    return QOR_var<QORExchangeModelInputDocument>();
  QOR_var<QORExchangeModelInputDocument> input =
      QORExchangeModelBuilder::MakeInputDocument({cubeBody.Ptr()}, QORUnicodeString("sample.model"));
  QOR_var<QORExchangeModelCoordinateSystem> world = model.Make<QORExchangeModelCoordinateSystem>();
  QOR_var<QORExchangeModelCoordinateSystem> turned =
      model.Make<QORExchangeModelCoordinateSystem>();
  if (!input || !world || !turned)
    return QOR_var<QORExchangeModelInputDocument>();
  world->SetName("World axes");
  turned->SetName("Turned axes");
  turned->SetColor(0.0, 0.5, 1.0);
  // With (0,0,1) as Z and (0,1,0) as X, a right-handed system has its Y along (-1,0,0): the
  // quarter turn. The || chain stops at the first failure, so a system whose axes were refused is
  // not added.
  if (!turned->SetAxes(QORMathPoint(10, 0, 0), QORMathVector(0, 0, 1), QORMathVector(0, 1, 0)) ||
      !input->AddGeometricalElement(world.Ptr()) || !input->AddGeometricalElement(turned.Ptr()))
    return QOR_var<QORExchangeModelInputDocument>();
  QOR_var<QORExchangeModelCircle> circle = model.Make<QORExchangeModelCircle>();
  QOR_var<QORExchangeModelCylinder> cylinder = model.Make<QORExchangeModelCylinder>();
  if (!circle || !cylinder)
    return QOR_var<QORExchangeModelInputDocument>();
  circle->SetName("Circle");
  cylinder->SetName("Cylinder");
  // Geometry and range are set before either element joins the input. The circle runs the full 0
  // to 2 pi; the cylinder's range goes from (0, 0) to (2 pi, 3), angle first and height second.
  // Its axis stands at y = 10, so it spans y from 8 to 12 and stays clear of the circle, which
  // ends at y = 2.
  if (!circle->SetCircle(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0),
                         2.0) ||
      !circle->SetRange(0.0, 2 * M_PI) ||
      !cylinder->SetCylinder(QORMathPoint(0, 10, 0), QORMathVector(0, 0, 1),
                             QORMathVector(1, 0, 0), 2.0) ||
      !cylinder->SetRange(0.0, 0.0, 2 * M_PI, 3.0) || !input->AddGeometricalElement(circle.Ptr()) ||
      !input->AddGeometricalElement(cylinder.Ptr()))
    return QOR_var<QORExchangeModelInputDocument>();
  return input;
}
} // namespace

// Returns 0 once the file is closed successfully and 1 on a reported failure. The name is checked
// first, so a bad one costs no document.
int QORHostWriteSample(const char* fileName, std::ostream& out, std::ostream& err) {
  const std::string name = fileName ? fileName : "";
  const std::size_t ending = std::strlen(kVRAXEnding);
  // The size test also keeps the subtraction from wrapping round. A bare ".VRAX" has 5 characters,
  // as many as the ending, and is refused; "a.VRAX" has 6 and passes. A null name arrives here as
  // an empty string.
  if (name.size() <= ending || name.compare(name.size() - ending, ending, kVRAXEnding) != 0) {
    err << "paxdrel: the sample is written to a file ending in " << kVRAXEnding << '\n';
    return 1;
  }
  void* made = nullptr;
  if (FAILED(QORCreateLateTypeObject(kVRAXLateType, IID_QORIExchangeInterface, &made)) || !made) {
    err << "paxdrel: the module offers no VRAX document\n";
    return 1;
  }
  QORIExchangeInterface_var document =
      QORIExchangeInterface_var::Adopt(static_cast<QORIExchangeInterface*>(made));
  QORIExchangeOutputDocument_var output(document);
  // Declared before sample and input so that it is destroyed after them; both pointers lead to
  // objects built with this model.
  QORExchangeModel model;
  QOR_var<QORExchangeModelInputDocument> sample = SampleInput(model);
  QORIExchangeInputDocument_var input(sample.Ptr());
  // An input left empty by a failed step in SampleInput is caught here, as is a document that does
  // not answer the output interface.
  if (!output || !input) {
    err << "paxdrel: the sample cannot be made\n";
    return 1;
  }
  // The document says why its file could not be written through its external handler.
  QOR_var<QORHostHandler> handler = QOR_var<QORHostHandler>::Adopt(new QORHostHandler);
  try {
    output->Initialize();
    // The document gets the name without its ending: "out/part.VRAX" is passed as "out/part". The
    // messages keep the full name.
    const std::string base = name.substr(0, name.size() - ending);
    if (document->InitializeAsOutput(QORUnicodeString(base.c_str())) != S_OK) {
      err << "paxdrel: cannot write " << name << ": the output document cannot be made\n";
      return 1;
    }
    // The handler must be in place before Import and Close for their messages to reach it;
    // FirstError is read after a failed Close.
    output->SetExternalHandler(handler.Ptr());
    if (output->Import(input.Ptr()) != S_OK) {
      err << "paxdrel: cannot write " << name << ": the sample could not be imported\n";
      return 1;
    }
    // Success is announced only after this check, because a file that cannot be written may show
    // up no earlier than Close.
    if (output->Close() != S_OK) {
      err << "paxdrel: cannot write " << name << ": "
          << (handler->FirstError().empty() ? std::string("nothing was written")
                                            : handler->FirstError())
          << '\n';
      return 1;
    }
  } catch (const std::bad_alloc&) {
    err << "paxdrel: cannot write " << name << ": not enough memory\n";
    return 1;
  } catch (...) {
    // The call takes no argument and works on the exception being handled, so it has to stay
    // inside the catch block. Lack of memory has its own handler above and does not get here.
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    err << "paxdrel: cannot write " << name << ": "
        << QORHostReason(error->GetNLSDiagnostic().Std()) << '\n';
    return 1;
  }
  out << "paxdrel: wrote the sample to " << name << '\n';
  return 0;
}
