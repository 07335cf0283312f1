/*
 * Exercises the event server, which keeps a list of handlers bound to an event code and an id
 * range and calls the matching ones on dispatch. Recorder binds lambdas under its own address as
 * owner and logs each call, so the tests can compare order, ids and values. The last test reaches
 * the same server through a menu.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ui/fields/EventServer.h"
#include "ui/fields/Menu.h"

namespace {

struct Recorder {
  std::vector<std::pair<int, int>> seen;  // (id, value) per call, in call order
  std::vector<int> order;
  // The answer steers the dispatch: 0 lets older bindings run, while 1 ends it. The lambda keeps a
  // pointer to this recorder, which therefore has to live as long as its bindings are dispatched.
  int Add(CEventServer& s, int tag, unsigned first, unsigned last, int answer, int code = kEventClicked) {
    s.AddBinding(this, code, first, last, [this, tag, answer](zEvent* e) {
      order.push_back(tag);
      seen.emplace_back(e->id, e->value);
      return answer;
    });
    return tag;
  }
};

TEST(EventServer, NewestBindingFirstAndConsumingStops) {
  CEventServer s;
  Recorder r;
  r.Add(s, 1, 5, 0, 0);
  r.Add(s, 2, 5, 0, 1);
  s.Dispatch(nullptr, kEventClicked, 5, 9);
  EXPECT_EQ(r.order, (std::vector<int>{2}));
  r.order.clear();
  // Removal goes by owner and code, so one call takes both bindings away.
  s.RemoveBindings(&r, kEventClicked);
  EXPECT_EQ(s.GetBindingCount(), 0u);
}

TEST(EventServer, IdMatching) {
  struct Case {
    unsigned first, last;
    int id;
    bool called;
  };
  // A last of 0 means the single id in first, so 10 and 0 refuse 11. With both at 0 the binding
  // takes id 77 as well.
  const Case cases[] = {
      {0, 0, 77, true},    {10, 20, 10, true}, {10, 20, 11, true}, {10, 20, 20, true},
      {10, 20, 21, false}, {10, 20, 9, false}, {10, 0, 11, false}, {10, 20, 0, true},
  };
  for (const auto& c : cases) {
    CEventServer s;
    Recorder r;
    r.Add(s, 1, c.first, c.last, 0);
    r.Add(s, 2, c.first, c.last, 0, kEventSelChanged);  // other codes never match
    s.Dispatch(nullptr, kEventClicked, c.id, 3);
    EXPECT_EQ(r.order.size(), c.called ? 1u : 0u) << c.first << "-" << c.last << " id " << c.id;
  }
}

TEST(EventServer, IdZeroReachesEveryBindingWithItsOwnRange) {
  CEventServer s;
  Recorder r;
  r.Add(s, 1, 10, 20, 0);
  r.Add(s, 2, 30, 0, 0);
  // For id 0 each handler sees its own range in place of the event's data: first arrives as the id
  // and last as the value, so the 99 is not passed on.
  s.Dispatch(nullptr, kEventClicked, 0, 99);
  EXPECT_EQ(r.seen, (std::vector<std::pair<int, int>>{{30, 0}, {10, 20}}));
}

TEST(EventServer, DisabledServerCallsNothing) {
  CEventServer s;
  Recorder r;
  r.Add(s, 1, 0, 0, 0);
  s.SetEnabled(false);
  s.Dispatch(nullptr, kEventClicked, 4);
  EXPECT_TRUE(r.order.empty());
}

TEST(EventServer, HandlerMayRemoveBindingsWhileDispatching) {
  CEventServer s;
  Recorder r;
  r.Add(s, 1, 0, 0, 0);
  s.AddBinding(&s, kEventClicked, 0, 0, [&](zEvent*) {
    // The handler drops its own binding in the middle of the walk. The dispatch must still get to
    // the older recorder binding, which is the one left at the end.
    s.RemoveBindings(&s, kEventClicked);
    return 0;
  });
  s.Dispatch(nullptr, kEventClicked, 4);
  EXPECT_EQ(r.order, (std::vector<int>{1}));
  EXPECT_EQ(s.GetBindingCount(), 1u);
}

struct MenuListener {
  int command = 0;
  bool OnCommand(zEvent* e) {
    command = e->id;
    return true;
  }
};

TEST(EventServer, MenuCommandsBindToMemberFunctions) {
  CHVMenu menu;
  MenuListener l;
  menu.GetEventServer().Bind(&l, kEventMenuCommand, &MenuListener::OnCommand, 1262);
  menu.DispatchCommand(nullptr, 1261);
  EXPECT_EQ(l.command, 0);
  menu.DispatchCommand(nullptr, 1262);
  EXPECT_EQ(l.command, 1262);
}

}  // namespace
