/*
 * Stacks two handlers on one window and sends the same message with and without the newer one, to
 * pin their order and detachment.
 */
#include "common/WindowTestSupport.h"

namespace wintest {
namespace {

using Log = std::vector<std::string>;

TEST_F(WindowTest, HandlersDetachWhenDeletedAndSeeOlderHandlersThroughDefault) {
  Log log;
  Hwnd w = TopLevel();
  Spy older(&log, "older");
  older.onMessage = [&](const MessageCall& c, LResult& r) {
    if (c.Msg() != WM_USER) return false;
    log.push_back("older");
    r = 7;
    return true;
  };
  s.Attach(w, &older);
  {
    Spy newer(&log, "newer");
    newer.onMessage = [&](const MessageCall& c, LResult& r) {
      if (c.Msg() != WM_USER) return false;
      log.push_back("newer");
      // Default() runs the older handler, whose 7 becomes the 8 expected below.
      r = c.Default() + 1;
      return true;
    };
    s.Attach(w, &newer);
    EXPECT_EQ(s.SendMessage(w, WM_USER), 8);
  }
  // Leaving the inner scope destroyed newer, so older answers directly.
  EXPECT_EQ(s.SendMessage(w, WM_USER), 7);
  EXPECT_EQ(log, (Log{"newer", "older", "older"}));
}

}  // namespace
}  // namespace wintest
