// Tests of the user interruption: the host's stop, SIGINT through the hook, and the comments.
#include "QORDisplayAdvController.h"

#include <gtest/gtest.h>

#include <csignal>

TEST(QORDisplayAdvControllerTest, Interrupt_HoldsUntilReset) {
  QORDisplayAdvController controller;
  // The current controller is process-wide and now points to a local, so the previous one is put
  // back at the end.
  QORDisplayAdvController* before = QORDisplayAdvController::SetCurrentController(&controller);
  ASSERT_EQ(QORDisplayAdvController::GetCurrentController(), &controller);
  EXPECT_FALSE(controller.IsInterrupted());
  controller.Interrupt();
  EXPECT_TRUE(QORDisplayAdvController::GetCurrentController()->IsInterrupted());
  // Asking does not use up the interruption: the second question gets the same answer, until
  // Reset.
  EXPECT_TRUE(controller.IsInterrupted());
  controller.Reset();
  EXPECT_FALSE(controller.IsInterrupted());
  QORDisplayAdvController::SetCurrentController(before);
}

TEST(QORDisplayAdvControllerTest, Sigint_InterruptsOnlyWithTheHookInstalled) {
  QORDisplayAdvController controller;
  // Must succeed before the raise below, because the default action of SIGINT ends the process.
  ASSERT_TRUE(QORDisplayAdvController::InstallInterruptSignal());
  EXPECT_TRUE(QORDisplayAdvController::InstallInterruptSignal()); // installing twice is fine
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_TRUE(QORDisplayAdvController::SignalReceived());
  EXPECT_TRUE(controller.IsInterrupted());
  EXPECT_TRUE(QORDisplayAdvController().IsInterrupted()); // the flag is the process's
  // Reset on one controller also clears the flag set by the signal. Otherwise the check after the
  // hook's removal would still see the first SIGINT.
  controller.Reset();
  EXPECT_FALSE(controller.IsInterrupted());
  QORDisplayAdvController::RemoveInterruptSignal();

  // Without the hook the previous handler is back; with SIGINT ignored nothing happens.
  auto previous = std::signal(SIGINT, SIG_IGN);
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_FALSE(controller.IsInterrupted());
  // Puts back the handler that was in place after the hook's removal, so later tests do not run
  // with SIGINT ignored.
  std::signal(SIGINT, previous);
}

TEST(QORDisplayAdvControllerTest, CatalogComment_KeepsTheStepsInOrder) {
  QORDisplayAdvController controller;
  EXPECT_TRUE(controller.GetCatalogComment().IsNull());
  EXPECT_TRUE(controller.GetCatalogCommentText().IsNull());
  controller.SetCatalogComment("QORDisplayAdvController.StartingConversion");
  // A null comment is passed over: it neither adds a step nor clears the latest one, so two steps
  // remain.
  controller.SetCatalogComment(nullptr);
  controller.SetCatalogComment("QORDisplayAdvController.CheckingBody");
  EXPECT_EQ(controller.GetCatalogComment(), "QORDisplayAdvController.CheckingBody");
  ASSERT_EQ(controller.GetCatalogComments().size(), 2u);
  EXPECT_EQ(controller.GetCatalogComments()[0], "QORDisplayAdvController.StartingConversion");
  // The text is the catalogue sentence of the latest key, not of the first.
  EXPECT_EQ(controller.GetCatalogCommentText(), "Checking the body.");
}
