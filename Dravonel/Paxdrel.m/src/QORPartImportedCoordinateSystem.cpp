// Importer of an exchange axis system (QORIExchangeCoordinateSystem) as an axis-system body.
#include "QORPartImportedCoordinateSystem.h"

#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORIExchangeCoordinateSystem.h"
#include "QORMathAxis.h"
#include "QORPartError.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORTopAxisSystem.h"

#include <new>

QOR_IMPLEMENT_CLASS(QORPartImportedCoordinateSystem, QORClassPlain, QORPartImportedElement,
                    QORNullLateType, "Dravonel")

namespace {
constexpr const char* kSourceFile = "QORPartImportedCoordinateSystem";
constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
} // namespace

QORPartImportedCoordinateSystem::QORPartImportedCoordinateSystem() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedCoordinateSystem");
}

QORPartImportedCoordinateSystem::~QORPartImportedCoordinateSystem() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedCoordinateSystem");
}

QORListValQORBaseUnknown_var*
QORPartImportedCoordinateSystem::CreateInBrastin(QORBaseUnknown_var& input,
                                                 QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  try {
    // Rows are the coordinates x, y, z; columns the first, second and third directions. An input
    // that is no axis system leaves everything zero, which makes no body.
    double axes[3][3] = {};
    double origin[3] = {};
    QORIExchangeCoordinateSystem_var system(input);
    if (system)
      system->GetElementOfUCS(axes, origin);

    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    if (!container) {
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsgPard(nullptr, kKeyNoContainer, QORPartCatalog::kImport,
                         QORPartMessageLevel::kAlways);
      (new QORPartError)->Throw(kSourceFile, __LINE__);
    }

    PartTracePut(2, "Create Axis in Part : \n");
    PartTracePrint(6, "X = %f, Y = %f, Z = %f \n", origin[0], origin[1], origin[2]);

    const QORMathAxis axis(QORMathPoint(origin[0], origin[1], origin[2]),
                           QORMathVector(axes[0][0], axes[1][0], axes[2][0]),
                           QORMathVector(axes[0][1], axes[1][1], axes[2][1]),
                           QORMathVector(axes[0][2], axes[1][2], axes[2][2]));
    QORBody* body = QORCreateCoordSystemBody(container.Ptr(), axis);
    if (!body)
      return nullptr;
    QORListValQORBaseUnknown_var* list = new (std::nothrow) QORListValQORBaseUnknown_var;
    if (!list) {
      // Nobody would ever refer to the body: it goes with the list it could not be put in.
      container->Remove(body);
      return nullptr;
    }
    list->Append(QORBaseUnknown_var(body));
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, __LINE__);
  }
}
