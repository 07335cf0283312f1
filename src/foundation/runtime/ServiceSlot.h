// The process-wide slot of a service that a higher layer implements and installs at start-up. A seam
// interface CName derives from TServiceSlot<CName>; callers ask CName::Get(), which is none until the
// owner installs its implementation.
#pragma once

template <class TService>
class TServiceSlot {
 public:
  // The installed service, or none.
  static TService* Get() { return Slot(); }
  static void Install(TService* service) { Slot() = service; }
  // Empties the slot when it still holds the service (a later one may have replaced it).
  static void Uninstall(const TService* service) {
    if (Slot() == service) Slot() = nullptr;
  }

 private:
  static TService*& Slot() {
    static TService* instance = nullptr;
    return instance;
  }
};
