// Per-field (and per-menu) event dispatch: bindings of (code, id range, listener, handler), called
// from the newest to the oldest until one consumes the event.
#pragma once

#include <functional>
#include <memory>
#include <vector>

enum EFieldEvent : int {
  kEventClicked = 1,
  kEventSelChanged = 2,
  kEventValueChanged = 3,
  kEventDoubleClicked = 4,
  kEventCheckChanged = 5,
  kEventMenuInit = 6,
  kEventMenuCommand = 7,
  kEventTextEdited = 10,
  kEventFilesDropped = 11,
};

struct zEvent {
  void* source = nullptr;
  int id = 0;
  int value = 0;
  void* data = nullptr;
  int code = 0;
};

using EventHandler = std::function<int(zEvent*)>;

struct SEventBinding {
  unsigned firstId = 0;
  unsigned lastId = 0;
  EventHandler handler;
  int code = 0;
  const void* listener = nullptr;
};

class CEventServer {
 public:
  CEventServer() = default;
  CEventServer(const CEventServer&) = delete;
  CEventServer& operator=(const CEventServer&) = delete;
  virtual ~CEventServer() = default;

  void AddBinding(const void* listener, int code, unsigned firstId, unsigned lastId, EventHandler handler);

  // Binds a member function of the listener that takes the event and answers whether it consumed it.
  template <typename L>
  void Bind(L* listener, int code, bool (L::*member)(zEvent*), unsigned firstId = 0, unsigned lastId = 0) {
    AddBinding(listener, code, firstId, lastId,
               [listener, member](zEvent* e) { return (listener->*member)(e) ? 1 : 0; });
  }

  // Removes every binding of the code made by the listener.
  void RemoveBindings(const void* listener, int code);

  void Dispatch(void* source, int code, int id, int value = 0, void* data = nullptr);
  // Whether a binding of the code names the id itself (catch-all bindings of id 0 do not count).
  bool HasBinding(int code, unsigned id) const;

  void SetEnabled(bool enabled) { m_enabled = enabled; }
  bool IsEnabled() const { return m_enabled; }
  size_t GetBindingCount() const { return m_bindings.size(); }

 private:
  std::vector<std::shared_ptr<SEventBinding>> m_bindings;
  bool m_enabled = true;
};
