#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtGlobal>
#include <cstdlib>

#include "platform/ui/displayloss.h"

// A child process gets Qt's report of a broken X11 connection: it ends at once with status 1 instead of going
// on to the exit() that tears static objects down under the running program (stood in here by abort()).
TEST(DisplayLoss, TheReportEndsTheProcessAtOnce) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    vd::endAtOnceWhenTheDisplayIsLost();
    qWarning("Another warning goes on as before.");
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    std::abort();
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}
