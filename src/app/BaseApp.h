// The application object's base. Only its idle handling is here so far.
#pragma once

class CBaseApp {
 public:
  virtual ~CBaseApp() = default;

  // One idle call of the message loop: the framework's idle work first; from idle count 2 on one
  // step of every idle-time call queue. True asks for further idle calls.
  virtual bool OnIdle(long idleCount);

 protected:
  // The framework's own idle work for the count; true while it wants more idle time.
  virtual bool OnFrameworkIdle(long idleCount);
};
