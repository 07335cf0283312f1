/*
 * Keeps a list of event bindings and passes each raised event to those whose code and id range
 * fit. Dispatch walks from the newest binding back and fills a fresh event for each match, until a
 * handler answers nonzero. While the server is disabled, events are dropped and not kept for
 * later.
 */
#include "ui/fields/EventServer.h"

#include <algorithm>

void CEventServer::AddBinding(const void* listener, int code, unsigned firstId, unsigned lastId, EventHandler handler) {
  if (!handler) return;
  auto binding = std::make_shared<SEventBinding>();
  binding->firstId = firstId;
  binding->lastId = lastId;
  binding->handler = std::move(handler);
  binding->code = code;
  binding->listener = listener;
  m_bindings.push_back(std::move(binding));
}

void CEventServer::RemoveBindings(const void* listener, int code) {
  std::erase_if(m_bindings,
                [&](const std::shared_ptr<SEventBinding>& b) { return b->listener == listener && b->code == code; });
}

void CEventServer::Dispatch(void* source, int code, int id, int value, void* data) {
  if (!m_enabled || m_bindings.empty()) return;
  // A handler may remove bindings; walk over a copy that keeps each binding alive.
  const auto bindings = m_bindings;
  const auto uid = static_cast<unsigned>(id);
  for (auto it = bindings.rbegin(); it != bindings.rend(); ++it) {
    const SEventBinding& b = **it;
    if (b.code != code) continue;
    // With firstId 100 and lastId 105, ids 100 to 105 match; with lastId 0 only id 100 does. A
    // firstId of 0 matches every id, and an event of id 0 reaches every binding of its code.
    bool matches = b.firstId == 0 || uid == b.firstId || id == 0 || (b.firstId < uid && uid <= b.lastId);
    if (!matches) continue;
    zEvent e;
    e.source = source;
    e.code = code;
    e.data = data;
    if (id != 0) {
      e.id = id;
      e.value = value;
    } else {
      // An event without an id hands each handler the range of its own binding, and the caller's
      // value is not passed on.
      e.id = static_cast<int>(b.firstId);
      e.value = static_cast<int>(b.lastId);
    }
    if (b.handler(&e) != 0) return;
  }
}

bool CEventServer::HasBinding(int code, unsigned id) const {
  return std::any_of(m_bindings.begin(), m_bindings.end(), [&](const std::shared_ptr<SEventBinding>& b) {
    return b->code == code && b->firstId != 0 && (id == b->firstId || (b->firstId < id && id <= b->lastId));
  });
}
