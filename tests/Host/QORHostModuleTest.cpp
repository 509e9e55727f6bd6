// The stand-in host loads the module at run time and lists what its initialisers registered.
#include "QORHostModule.h"
#include "QORHostInfo.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sstream>

// Loads the module from a path and checks what can be asked of it: its symbols, its marker and the
// printed list of registrations. A load that fails leaves a usable object, with IsLoaded false,
// the cause in Error and null from Symbol. The path test changes PAXDREL_MODULE for the whole
// process and clears it again before it ends.
TEST(QORHostModuleTest, Load_RunsTheModuleRegistration) {
  QORHostModule module(PAXDREL_MODULE_PATH);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  EXPECT_NE(module.Symbol("KORVANE_LUMETRI_ZUL2_INTERNAL_Paxdrel"), nullptr);
  EXPECT_TRUE(module.IsTheModule());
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
  EXPECT_NE(text.find("QORReport (read when used)"), std::string::npos);
}

TEST(QORHostModuleTest, MissingModule_IsReportedNotLoaded) {
  QORHostModule module("/nonexistent/libPaxdrel.so");
  EXPECT_FALSE(module.IsLoaded());
  EXPECT_FALSE(module.Error().empty());
  EXPECT_EQ(module.Symbol("_Z12GetPartTracev"), nullptr) << "GetPartTrace()";
}

// The module is found from the program's own file, never from the folder the user stands in.
TEST(QORHostModuleTest, DefaultPath_IsBesideTheProgramsFileUnlessSet) {
  // The path is joined as text and not shortened, so the ".." stays in it.
  EXPECT_EQ(QORHostModule::ModuleBeside("/opt/x/bin/paxdrel"), "/opt/x/bin/../lib/libPaxdrel.so");
  EXPECT_EQ(QORHostModule::ModuleBeside("paxdrel"), "") << "a relative name is never used";
  EXPECT_EQ(QORHostModule::ModuleBeside("bin/paxdrel"), "");
  EXPECT_EQ(QORHostModule::ModuleBeside(""), "");

  const std::string program = QORHostModule::ExecutablePath();
  // With a null buffer realpath allocates the result, which is why it is freed below. The link
  // /proc/self/exe is Linux's name for the running program's file.
  char* resolved = realpath("/proc/self/exe", nullptr);
  ASSERT_NE(resolved, nullptr);
  EXPECT_EQ(program, resolved);
  std::free(resolved);

  // Cleared first, since the environment the tests are started from may already set it.
  unsetenv("PAXDREL_MODULE");
  EXPECT_EQ(QORHostModule::DefaultPath(), QORHostModule::ModuleBeside(program));
  // An empty value counts as unset and must not become an empty path.
  setenv("PAXDREL_MODULE", "", 1);
  EXPECT_EQ(QORHostModule::DefaultPath(), QORHostModule::ModuleBeside(program));
  // A value that is set is returned as it stands; nothing has to exist at that path.
  setenv("PAXDREL_MODULE", "/elsewhere/libPaxdrel.so", 1);
  EXPECT_EQ(QORHostModule::DefaultPath(), "/elsewhere/libPaxdrel.so");
  unsetenv("PAXDREL_MODULE");

  // ModuleBeside answers an empty path when it has no folder to go by, so an empty path must be a
  // failed load with a reason.
  QORHostModule none("");
  EXPECT_FALSE(none.IsLoaded());
  EXPECT_FALSE(none.Error().empty());
  EXPECT_FALSE(none.IsTheModule());
}
