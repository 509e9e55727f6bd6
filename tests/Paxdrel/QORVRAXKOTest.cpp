// The VRAX document's KO mode, read once per process: this executable runs with QORDXForceKO
// defined.
#include "QORVRAXTestSupport.h"

#include "QOREnvironment.h"

#include <gtest/gtest.h>

TEST(QORVRAXKOTest, CanCreateConstrGeomInBodyKO_IsOnWithForceKO) {
  ASSERT_NE(QORGetEnv("QORDXForceKO"), nullptr) << "run through CTest, which sets QORDXForceKO";
  QORVRAXHandle document = QORMakeVRAXDocument();
  ASSERT_NE(document.Impl(), nullptr);
  EXPECT_EQ(document->CanCreateConstrGeomInBodyKO(), 1);
  // Read once: removing the setting changes nothing for the life of the process.
  unsetenv("QORDXForceKO");
  EXPECT_EQ(document->CanCreateConstrGeomInBodyKO(), 1);
  QORVRAXHandle another = QORMakeVRAXDocument();
  ASSERT_NE(another.Impl(), nullptr);
  EXPECT_EQ(another->CanCreateConstrGeomInBodyKO(), 1);
}
