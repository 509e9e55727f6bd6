// The stand-in host loads the module at run time and lists what its initialisers registered.
#include "QORHostModule.h"
#include "QORHostInfo.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(QORHostModuleTest, Load_RunsTheModuleRegistration) {
  QORHostModule module(PAXDREL_MODULE_PATH);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  EXPECT_NE(module.Symbol("KORVANE_LUMETRI_ZUL2_INTERNAL_Paxdrel"), nullptr);
  EXPECT_NE(module.Symbol("_Z12GetPartTracev"), nullptr) << "GetPartTrace()";
  EXPECT_NE(module.Symbol("_Z15DeletePartTracev"), nullptr) << "DeletePartTrace()";
  EXPECT_EQ(module.Symbol("NoSuchSymbolInTheModule"), nullptr);

  std::ostringstream out;
  QORHostPrintInfo(module, "Dravonel", out);
  const std::string text = out.str();
  EXPECT_NE(text.find("Marker: present"), std::string::npos);
  EXPECT_NE(text.find("  QORIExportSetProperty\n"), std::string::npos);
  EXPECT_NE(text.find("QORDXCnCutter (ImportedBSplineCurve) = 2"), std::string::npos);
  EXPECT_NE(text.find("DXDUMPHRX (read when used)"), std::string::npos);
}

TEST(QORHostModuleTest, MissingModule_IsReportedNotLoaded) {
  QORHostModule module("/nonexistent/libPaxdrel.so");
  EXPECT_FALSE(module.IsLoaded());
  EXPECT_FALSE(module.Error().empty());
  EXPECT_EQ(module.Symbol("_Z12GetPartTracev"), nullptr) << "GetPartTrace()";
}

TEST(QORHostModuleTest, DefaultPath_IsBesideTheProgramUnlessSet) {
  unsetenv("PAXDREL_MODULE");
  EXPECT_EQ(QORHostModule::DefaultPath("/opt/x/bin/paxdrel"), "/opt/x/bin/../lib/libPaxdrel.so");
  EXPECT_EQ(QORHostModule::DefaultPath("paxdrel"), "./../lib/libPaxdrel.so");
  setenv("PAXDREL_MODULE", "/elsewhere/libPaxdrel.so", 1);
  EXPECT_EQ(QORHostModule::DefaultPath("/opt/x/bin/paxdrel"), "/elsewhere/libPaxdrel.so");
  unsetenv("PAXDREL_MODULE");
}
