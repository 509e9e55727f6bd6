// Fixtures of the shell recovery tests: cubes with chosen defects imported through the VRAX output
// document, and measures of what the document keeps.
#pragma once

#include "QORPartImportedElementTestSupport.h"
#include "QORVRAXTestSupport.h"

#include "QORBody.h"
#include "QORDXApplicativeDataMapping.h"
#include "QORDXStats.h"
#include "QORDomain.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelShell.h"
#include "QORIExchangeProperty.h"
#include "QORPartImportedFace.h"
#include "QORPartImportedShell.h"
#include "QORReport.h"
#include "QORTopologyKernel.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <set>
#include <string>
#include <vector>

namespace shell_recovery_test {

using namespace paxdrel_import_test;

/// A statistics object installed for the life of a test.
class ScopedStats {
public:
  ScopedStats() { QORDXStats::SetCurrent(&_stats); }
  ~ScopedStats() { QORDXStats::SetCurrent(nullptr); }
  ScopedStats(const ScopedStats&) = delete;
  ScopedStats& operator=(const ScopedStats&) = delete;
  /// The number of values counter id received.
  int Values(int id) const {
    QORDXStatsCounter counter;
    if (_stats.GetCounter(id, counter) != S_OK)
      return 0;
    return static_cast<int>(counter.values.size());
  }

private:
  QORDXStats _stats;
};

/// The applicative-data mapping for the life of a test, its table not complete.
class ScopedMapping {
public:
  ScopedMapping() { QORDXApplicativeDataMapping::CreateInstance()->SetCompleteTable(false); }
  ~ScopedMapping() { QORDXApplicativeDataMapping::DeleteInstance(); }
  ScopedMapping(const ScopedMapping&) = delete;
  ScopedMapping& operator=(const ScopedMapping&) = delete;
};

inline bool SameObject(QORBaseUnknown* a, QORBaseUnknown* b) {
  return a && b && a->GetImpl() == b->GetImpl();
}

/// The statuses reported for element, in order.
inline std::vector<int> StatusesOf(const QORReport& report, QORBaseUnknown* element) {
  std::vector<int> statuses;
  for (const QORReportEntry& entry : report.GetEntries())
    if (entry.kind == QORReportEntryKind::ElementStatus &&
        SameObject(entry.property.Ptr(), element))
      statuses.push_back(entry.status);
  return statuses;
}

/// The count of the type entry of text with status, 0 without one.
inline int TypeCount(const QORReport& report, const char* text, int status) {
  int count = 0;
  for (const QORReportEntry& entry : report.GetEntries())
    if (entry.kind == QORReportEntryKind::TypeStatus && entry.status == status &&
        std::string(entry.text.ConvertToChar()) == text)
      count += entry.count;
  return count;
}

/// Gives every face of shell the type text type.
inline void SetTypeTexts(QORExchangeModelShell* shell, const char* type) {
  for (int i = 1; i <= shell->FaceCount(); ++i)
    shell->Face(i)->SetTypeText(QORUnicodeString(type));
}

inline double AreaOf(const QORBody* body) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(QORKernelOf(body)->shape, props);
  return props.Mass();
}

inline bool IsValid(const QORBody* body) {
  return BRepCheck_Analyzer(QORKernelOf(body)->shape).IsValid() == Standard_True;
}

/// Whether body is one closed shell.
inline bool IsOneClosedShell(QORBody* body) {
  return body && body->GetNumberOfDomains() == 1 && body->GetDomain(1)->GetDimension() == 2 &&
         body->GetDomain(1)->IsClosed();
}

/// The HRX identifiers of the faces of body.
inline std::set<unsigned int> FaceTagsOf(QORBody* body) {
  QORListPtrQORCell cells;
  body->GetCells(2, cells);
  std::set<unsigned int> tags;
  for (int i = 1; i <= cells.Size(); ++i)
    tags.insert(cells[i]->GetPersistentTag());
  return tags;
}

/// The box [0, sx] x [0, sy] x [0, sz] as six faces of their own (each its own four edges and
/// vertices, normals outwards), face k (1 to 6) moved by offsets[k - 1] along its normal; the
/// shell is declared closed. Faces: z = 0, z = sz, y = 0, y = sy, x = 0, x = sx.
inline QOR_var<QORExchangeModelShell> MakeLooseBox(QORExchangeModel& model, double sx, double sy,
                                                   double sz,
                                                   const std::vector<double>& offsets = {}) {
  struct Side {
    QORMathPoint origin;
    QORMathVector normal;
    QORMathVector x;
    double width;
    double height;
  };
  const Side sides[6] = {
      {QORMathPoint(0, 0, 0), QORMathVector(0, 0, -1), QORMathVector(0, 1, 0), sy, sx},
      {QORMathPoint(0, 0, sz), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), sx, sy},
      {QORMathPoint(0, 0, 0), QORMathVector(0, -1, 0), QORMathVector(1, 0, 0), sx, sz},
      {QORMathPoint(0, sy, 0), QORMathVector(0, 1, 0), QORMathVector(0, 0, 1), sz, sx},
      {QORMathPoint(0, 0, 0), QORMathVector(-1, 0, 0), QORMathVector(0, 0, 1), sz, sy},
      {QORMathPoint(sx, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0), sy, sz},
  };
  auto shell = model.Make<QORExchangeModelShell>();
  for (int k = 0; k < 6; ++k) {
    const double d = k < static_cast<int>(offsets.size()) ? offsets[k] : 0.0;
    const Side& side = sides[k];
    const QORMathPoint origin(side.origin.GetX() + d * side.normal.GetX(),
                              side.origin.GetY() + d * side.normal.GetY(),
                              side.origin.GetZ() + d * side.normal.GetZ());
    QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeRectangularFace(
        model, origin, side.normal, side.x, side.width, side.height);
    if (!face || !shell->AddFace(face.Ptr(), 1))
      return nullptr;
  }
  shell->SetClosed(true);
  return shell;
}

/// The unit cube of MakeLooseBox.
inline QOR_var<QORExchangeModelShell> MakeLooseCube(QORExchangeModel& model,
                                                    const std::vector<double>& offsets = {}) {
  return MakeLooseBox(model, 1, 1, 1, offsets);
}

/// The unit cube of MakeLooseCube whose face 3 (y = 0) has a gap of gap in its loop: its first
/// edge stops short of the second's start.
inline QOR_var<QORExchangeModelShell> MakeCubeWithAGap(QORExchangeModel& model, double gap) {
  QOR_var<QORExchangeModelShell> loose = MakeLooseCube(model);
  auto plane = model.Make<QORExchangeModelPlane>();
  if (!loose || !plane ||
      !plane->SetPlane(QORMathPoint(0, 0, 0), QORMathVector(0, -1, 0), QORMathVector(1, 0, 0)) ||
      !plane->SetRange(0, 0, 1, 1))
    return nullptr;
  const QORMathPoint corners[4] = {QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0),
                                   QORMathPoint(1, 0, 1), QORMathPoint(0, 0, 1)};
  std::vector<QOR_var<QORExchangeModelEdge>> edges;
  std::vector<std::pair<QORExchangeModelEdge*, bool>> loop;
  for (int i = 0; i < 4; ++i) {
    QORMathPoint end = corners[(i + 1) % 4];
    if (i == 0)
      end = QORMathPoint(1 - gap, 0, 0);
    edges.push_back(QORExchangeModelBuilder::MakeLineEdge(model, corners[i], end));
    if (!edges.back())
      return nullptr;
    loop.emplace_back(edges.back().Ptr(), false);
  }
  QOR_var<QORExchangeModelFace> gapped =
      QORExchangeModelBuilder::MakePlanarFace(model, plane.Ptr(), loop);
  auto shell = model.Make<QORExchangeModelShell>();
  if (!gapped || !shell)
    return nullptr;
  for (int k = 1; k <= 6; ++k)
    if (!shell->AddFace(k == 3 ? gapped.Ptr() : loose->Face(k), 1))
      return nullptr;
  shell->SetClosed(true);
  return shell;
}

/// A shell import through the VRAX output document.
class ShellRecoveryTest : public ImportTest {
protected:
  QORVRAXHandle Output(const std::string& base) {
    QORVRAXHandle document = QORMakeVRAXDocument();
    EXPECT_EQ(document->Initialize(), S_OK);
    EXPECT_EQ(document.document->InitializeAsOutput(QORUnicodeString(_folder.File(base))), S_OK);
    return document;
  }
  /// Imports shell into document with a new shell importer (held by handle).
  QORPartImportedShell* Import(QORExchangeModelShell* shell, QORVRAXHandle& document,
                               QORIExchangeElement_var& handle) {
    auto* importer = new QORPartImportedShell;
    handle = QORIExchangeElement_var(static_cast<QORBaseUnknown*>(importer));
    importer->Release();
    QORBaseUnknown_var input(shell);
    importer->Create(input, document.document);
    return importer;
  }
  /// The bodies document lists as datum features.
  static std::vector<QORBody*> Bodies(QORVRAXHandle& document) {
    std::vector<QORBody*> bodies;
    if (QORListValQORBaseUnknown_var* elements = document->GetListOfElements())
      for (int i = 1; i <= elements->Size(); ++i)
        if (QORBody_var body{(*elements)[i]})
          bodies.push_back(body.Ptr());
    return bodies;
  }
  /// The bodies of the document's container, datum features or not.
  static int ContainerBodies(QORVRAXHandle& document) {
    QORGeoFactory_var container = document->GetGeometricContainer();
    int count = 0;
    for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
      count += QORBody_var{static_cast<QORBaseUnknown*>(root)} ? 1 : 0;
    return count;
  }
  std::vector<int> ShellStatuses(QORExchangeModelShell* shell) {
    return StatusesOf(_report->Report(), static_cast<QORBaseUnknown*>(shell));
  }

  QORTempFolder _folder;
};

} // namespace shell_recovery_test
