// Importer of an exchange instance: members placed by the composed placement.
#include "QORPartImportedDitto.h"

#include "QORError.h"
#include "QORExchangeMapping.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeDitto.h"
#include "QORIExchangeElement.h"
#include "QORIExchangeGroup.h"
#include "QORIExchangeInterface.h"
#include "QORIExchangePoint.h"
#include "QORIExchangePolyLine.h"
#include "QORIExchangeProperty.h"
#include "QORMathTransformation.h"
#include "QORPartImportNesting.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTrace.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

// Imports the members of an exchange instance, each through its own importer, under the instance's
// placement combined with that of an enclosing instance. CreateInBrastin reads and checks the
// placement, composes it into _ComposedTransfo, then walks the members and gives each importer
// that placement before starting it. Nested instances repeat the same steps, so placements build
// up level by level, while QORPartImportNesting stops cycles and excessive depth. The method
// returns null after a complete run as well, so null does not tell the caller that something
// failed.
QOR_IMPLEMENT_CLASS(QORPartImportedDitto, QORClassPlain, QORPartImportedElement, QORNullLateType,
                    "Dravonel")

namespace {
constexpr const char* kSourceFile = "QORPartImportedDitto";
constexpr int kLineCaught = 214;
/// A rotation part whose determinant is smaller than this in magnitude flattens space.
constexpr double kSingularDeterminant = 1e-9;

bool AllFinite(const double* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i]))
      return false;
  return true;
}

bool IsWireframe(const QORBaseUnknown_var& member) {
  return QORIExchangeCurve_var(member) || QORIExchangePoint_var(member) ||
         QORIExchangePolyLine_var(member);
}
} // namespace

QORPartImportedDitto::QORPartImportedDitto() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedDitto");
}

QORPartImportedDitto::~QORPartImportedDitto() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedDitto");
  // The composed placement is owned here, although its address is passed to the members'
  // importers.
  delete _ComposedTransfo;
  _ComposedTransfo = nullptr;
}

QORListValQORBaseUnknown_var*
QORPartImportedDitto::CreateInBrastin(QORBaseUnknown_var& input, QORPartInterface* documentEngine) {
  try {
    QORIExchangeDitto_var ditto(input);
    QORIExchangeProperty_var property(input);
    if (!ditto || !documentEngine)
      return nullptr;
    // The enumerated list belongs to this method, and the smart pointer frees it on each way out,
    // exceptions included.
    const std::unique_ptr<QORListValQORBaseUnknown_var> list(ditto->EnumElements());
    if (!list)
      return nullptr;

    // The zeros matter: if GetTransformation fills nothing, the determinant is 0 and the check
    // below refuses the placement.
    double rotation[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    double translation[3] = {0, 0, 0};
    double unused[16] = {};
    ditto->GetTransformation(rotation, translation, unused);
    PartTracePut(6, "Rotation recuperee ... \n");
    PartTracePrint(6, "ROTATE : [0][0]= %f, [0][1] = %f, [0][2] = %f \n", rotation[0], rotation[1],
                   rotation[2]);
    PartTracePrint(6, "ROTATE : [1][0]= %f, [1][1] = %f, [1][2] = %f \n", rotation[3], rotation[4],
                   rotation[5]);
    PartTracePrint(6, "ROTATE : [2][0]= %f, [2][1] = %f, [2][2] = %f \n", rotation[6], rotation[7],
                   rotation[8]);
    PartTracePut(6, "Translation recuperee ... \n");
    PartTracePrint(6, "TRANSLATE : [0] = %f, [1] = %f, [2] = %f \n", translation[0], translation[1],
                   translation[2]);

    // The matrix is given row by row: element [i][j] at index 3i + j.
    const QORMathTransformation own(rotation[0], rotation[1], rotation[2], rotation[3], rotation[4],
                                    rotation[5], rotation[6], rotation[7], rotation[8],
                                    QORMathVector(translation[0], translation[1], translation[2]));
    // A placement that is not finite or flattens space would make every member unusable; a
    // mirror (negative determinant) is a valid placement.
    if (!AllFinite(rotation, 9) || !AllFinite(translation, 3) ||
        !(std::fabs(own.GetMatrix().GetDeterminant()) >= kSingularDeterminant)) {
      // The determinant test is written as a negated comparison so that a NaN, which finite but
      // huge entries can produce, is refused too. A uniform scale of 0.01 has determinant 1e-6 and
      // passes; 0.0001 gives 1e-12 and is refused; a mirror with -1 passes.
      PartTracePut(6, "The placement of the Ditto is not valid: no member is imported \n");
      PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
      return nullptr;
    }

    QORMathTransformation* composed = nullptr;
    QORMathTransformation* held = nullptr;
    if (GetTransfo(held) && held) {
      PartTracePut(4, "Previous Transfo has to be taken into acount \n");
      // The instance's own placement applies first, then the enclosing one.
      composed = new QORMathTransformation(*held * own);
    } else {
      composed = new QORMathTransformation(own);
    }
    // The former placement is deleted only once the new one is complete, so an exception during
    // the composition leaves the member pointing at a valid object.
    delete _ComposedTransfo;
    _ComposedTransfo = composed;

    PartTracePut(2, "Create Ditto in Part : \n");
    if (property) {
      if (char* info = property->GetInfo()) {
        PartTracePrint(4, "Ditto to create in Part : %s \n", info);
        // The text from GetInfo is the caller's to release, and with free rather than delete.
        std::free(info);
      } else {
        QORUnicodeString name;
        property->GetName(name);
        PartTracePrint(4, "Ditto to create in Part : %s \n", name.ConvertToChar());
      }
    }

    const bool skipWireframe = QORPartSettings::Loaded()._ImportedInstance.IGES_DIRECT_WPX != 0;
    // Must stay alive during the whole loop: it enters this instance in the nesting record,
    // against which Refuses judges the members.
    const QORPartImportNesting::Scope nesting(input.Ptr());
    const std::vector<QORBaseUnknown_var> members = QORPartImportNesting::Members(*list);
    QORIExchangeInterface_var document(static_cast<QORBaseUnknown*>(documentEngine));
    for (std::size_t k = 0; k < members.size(); ++k) {
      QORBaseUnknown_var member = members[k];
      PartTracePrint(6, "Number of Element from Ditto to create in Part : %d \n",
                     static_cast<int>(k) + 1);
      if (!member)
        continue;
      if (skipWireframe && IsWireframe(member))
        continue;
      // Only instances and groups can enclose further members, so only they are tested. A refused
      // one is recorded as invalid and the loop goes on with the next.
      if ((QORIExchangeDitto_var(member) || QORIExchangeGroup_var(member)) &&
          QORPartImportNesting::Refuses(member.Ptr())) {
        PartTracePut(6, "The Element from Ditto encloses itself or is nested too deep \n");
        PutResult(member.Ptr(), nullptr, QORPartStatus::kInvalid);
        continue;
      }
      QORIExchangeElement_var importer = documentEngine->CreateOutputElement(member);
      // The static mapping is a second source, asked only when the document engine has no importer
      // for the member.
      if (!importer)
        if (const QORExchangeMapping* mapping = StaticMapping())
          importer = QORIExchangeElement_var(mapping->Construct(member.Ptr()).Ptr());
      if (!importer) {
        PartTracePut(6, "The type of the considered Element from Ditto is not Supported in "
                        "Quennix \n");
        continue;
      }
      auto* memberImporter = dynamic_cast<QORPartImportedElement*>(importer.GetImpl());
      if (!memberImporter) {
        PartTracePut(6, "Considered Element from Ditto is not a QORPartImportedElement  ...  \n");
        continue;
      }
      // The placement has to be set before Create runs, because the member's geometry is built
      // there.
      memberImporter->SetTransfo(_ComposedTransfo);
      try {
        if (document)
          importer->Create(member, document);
      } catch (...) {
        // One member's failure does not stop the others; other errors leave.
        ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      }
    }
    return nullptr;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineCaught);
  }
}

QORIExchangeElement_var CreateImportedDittoInstance() {
  QORPartImportedDitto* importer = new (std::nothrow) QORPartImportedDitto;
  if (!importer)
    return QORIExchangeElement_var();
  QORIExchangeElement_var handle(importer);
  importer->Release();
  return handle;
}
