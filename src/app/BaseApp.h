// The application object's base. Only its idle handling and its hold on the loop are here so far.
#pragma once

class CBaseApp {
 public:
  virtual ~CBaseApp();

  // Hooks the application into the user-interface loop: the shared 100 ms tick drives the tick
  // timers, and idle passes call OnIdle. Detach undoes it (also on destruction).
  void AttachToLoop();
  void DetachFromLoop();

  // One idle call of the message loop: the framework's idle work first; from idle count 2 on one
  // step of every idle-time call queue. True asks for further idle calls.
  virtual bool OnIdle(long idleCount);

 protected:
  // The framework's own idle work for the count; true while it wants more idle time.
  virtual bool OnFrameworkIdle(long idleCount);

 private:
  int m_tickHook = 0;
  int m_idleHook = 0;
};
