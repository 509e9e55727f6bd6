// The closing of open shells by the VRAX document's datum features: a shell of faces that are
// not sewn, handed over as a volume or a closed shell, is closed into a volume when its faces
// enclose one.
#include "QORVRAXTestSupport.h"

#include "QORDomain.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelShell.h"
#include "QORPartNames.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pln.hxx>

#include <array>
#include <string>
#include <vector>

namespace {

// The first count faces of the unit cube, each on edges and vertices of its own: nothing is
// shared, so the shell is open even when all six are there.
QORBody* UnsewnCubeFaces(QORGeoFactory* container, int count) {
  using Corners = std::array<gp_Pnt, 4>;
  const Corners faces[] = {
      {gp_Pnt(0, 0, 0), gp_Pnt(0, 1, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 0, 0)},
      {gp_Pnt(0, 0, 1), gp_Pnt(1, 0, 1), gp_Pnt(1, 1, 1), gp_Pnt(0, 1, 1)},
      {gp_Pnt(0, 0, 0), gp_Pnt(1, 0, 0), gp_Pnt(1, 0, 1), gp_Pnt(0, 0, 1)},
      {gp_Pnt(0, 1, 0), gp_Pnt(0, 1, 1), gp_Pnt(1, 1, 1), gp_Pnt(1, 1, 0)},
      {gp_Pnt(0, 0, 0), gp_Pnt(0, 0, 1), gp_Pnt(0, 1, 1), gp_Pnt(0, 1, 0)},
      {gp_Pnt(1, 0, 0), gp_Pnt(1, 1, 0), gp_Pnt(1, 1, 1), gp_Pnt(1, 0, 1)},
  };
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (int i = 0; i < count; ++i) {
    const Corners& c = faces[i];
    BRepBuilderAPI_MakePolygon polygon(c[0], c[1], c[2], c[3], Standard_True);
    builder.Add(shell, BRepBuilderAPI_MakeFace(polygon.Wire(), Standard_True).Face());
  }
  return QORMakeBodyFromShape(container, shell);
}

int CountDetail(const std::vector<std::string>& texts, const std::string& prefix) {
  int count = 0;
  for (const std::string& text : texts)
    count += text.rfind(prefix, 0) == 0;
  return count;
}

class QORVRAXDatumFeatureCloseTest : public QORVRAXTest {};

} // namespace

// A volume and a closed shell close an open shell whose faces enclose a volume; a shell with a
// face missing stays open, and an open shell is never tried.
TEST_F(QORVRAXDatumFeatureCloseTest, OpenShellOfUnsewnFaces_IsClosedIntoAVolume) {
  struct Row {
    const char* name;
    int faces;
    int type;
    bool volume;
    int tries;
  };
  const Row rows[] = {
      {"six faces as a closed shell", 6, QORPartDatumType::kClosedShell, true, 1},
      {"six faces as a volume", 6, QORPartDatumType::kVolume, true, 1},
      {"five faces as a closed shell", 5, QORPartDatumType::kClosedShell, false, 1},
      {"six faces as an open shell", 6, QORPartDatumType::kOpenShell, false, 0},
  };
  ASSERT_EQ(_sink.Sink().SetCurLevel(4), S_OK);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    _sink.Sink().Clear();
    QORVRAXHandle document = QORMakeVRAXDocument();
    ASSERT_EQ(document->InitializeAsOutput(_folder.File("part").c_str()), S_OK);
    QORGeoFactory_var container = document->GetGeometricContainer();
    QORBaseUnknown_var body(UnsewnCubeFaces(container.Ptr(), row.faces));
    ASSERT_TRUE(body);
    QORExchangeModel model;
    QORBaseUnknown_var input(model.Make<QORExchangeModelShell>().Ptr());
    EXPECT_EQ(document->CreateDatumFeatureM2Y7(body, input, nullptr, nullptr, nullptr, nullptr,
                                               nullptr, nullptr, row.type, QORBaseUnknown_var(), 0,
                                               nullptr),
              1);
    const std::vector<std::string> texts = _sink.DetailTexts();
    EXPECT_EQ(CountDetail(texts, "[7989] - Shell not closed"), row.tries);
    EXPECT_EQ(CountDetail(texts, "[7987] - QORVRAXInterface::CreateDatumFeatureM2Y7 Closed Shell"),
              row.volume ? 1 : 0);

    QORListValQORBaseUnknown_var* elements = document->GetListOfElements();
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(elements->Size(), 1);
    QORBody_var listed((*elements)[1]);
    ASSERT_TRUE(listed);
    bool hasVolume = false;
    for (int d = 1; d <= listed->GetNumberOfDomains(); ++d)
      hasVolume = hasVolume || listed->GetDomain(d)->GetDimension() == 3;
    EXPECT_EQ(hasVolume, row.volume);
    QORListPtrQORCell faces;
    EXPECT_EQ(listed->GetCells(2, faces), row.faces) << "every face is kept";
  }
}
