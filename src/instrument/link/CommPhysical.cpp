#include "instrument/link/CommPhysical.h"

#include <map>
#include <utility>

#include "instrument/link/LinkWindow.h"
#include "platform/net/Socket.h"
#include "platform/win/WindowSystem.h"

platform::win::Hwnd LinkMessageWindow(platform::win::Hwnd& window, const char16_t* className, const char16_t* title,
                                      void (*handler)(const platform::win::Message&)) {
  namespace win = platform::win;
  win::WindowSystem& s = win::System();
  if (window != win::kNoWindow && s.IsWindow(window)) return window;
  if (!s.IsClassRegistered(className))
    s.RegisterClass(className, [handler](win::WindowSystem& system, const win::Message& m) -> win::LResult {
      handler(m);
      return system.DefWindowProc(m);
    });
  win::CreateParams p;
  p.className = className;
  p.text = title;
  p.parent = win::HWND_MESSAGE;
  window = s.CreateWindowEx(p);
  platform::net::AttachToLoop(s);
  return window;
}

namespace {

constexpr unsigned kLinkCallMessage = platform::win::WM_USER + 1;  // on the calls' own window

struct SLinkCalls {
  platform::win::Hwnd window = platform::win::kNoWindow;
  uint32_t next = 0;
  std::map<uint32_t, std::function<void()>> pending;
};

SLinkCalls& LinkCalls() {
  static SLinkCalls calls;
  return calls;
}

void OnLinkCallMessage(const platform::win::Message& m) {
  if (m.msg != kLinkCallMessage) return;
  SLinkCalls& calls = LinkCalls();
  const auto it = calls.pending.find(static_cast<uint32_t>(m.lParam));
  if (it == calls.pending.end()) return;
  std::function<void()> call = std::move(it->second);
  calls.pending.erase(it);
  call();
}

}  // namespace

uint32_t PostLinkCall(std::function<void()> call) {
  SLinkCalls& calls = LinkCalls();
  const platform::win::Hwnd window =
      LinkMessageWindow(calls.window, u"ALDRANE_LINKCALLS", u"Link calls", &OnLinkCallMessage);
  if (window == platform::win::kNoWindow) return 0;
  if (++calls.next == 0) ++calls.next;
  const uint32_t token = calls.next;
  calls.pending[token] = std::move(call);
  if (!platform::win::System().PostMessage(window, kLinkCallMessage, 0, static_cast<platform::win::LParam>(token))) {
    calls.pending.erase(token);
    return 0;
  }
  return token;
}

void CancelLinkCall(uint32_t token) { LinkCalls().pending.erase(token); }

CCommPhysical::~CCommPhysical() {
  if (m_handler != nullptr) m_handler->m_physical = nullptr;
}

const uint8_t* CCommPhysical::PeekFrame() const {
  return m_slots[m_read].state == kFull ? m_slots[m_read].data : nullptr;
}

uint16_t CCommPhysical::PeekFrameLength() const { return m_slots[m_read].state == kFull ? m_slots[m_read].length : 0; }

void CCommPhysical::ReleaseFrame() {
  SSlot& slot = m_slots[m_read];
  if (slot.state != kFull) return;
  slot.state = kFree;
  slot.length = 0;
  m_read = static_cast<uint8_t>((m_read + 1) % kSlotCount);
  OnSlotFreed();
}

uint8_t* CCommPhysical::BeginWrite() {
  SSlot& slot = m_slots[m_write];
  if (slot.state == kFull) return nullptr;
  slot.state = kFilling;
  return slot.data;
}

void CCommPhysical::CommitWrite(uint16_t length) {
  SSlot& slot = m_slots[m_write];
  if (slot.state != kFilling) return;
  slot.state = kFull;
  slot.length = length > kFrameRoom ? kFrameRoom : length;
  m_write = static_cast<uint8_t>((m_write + 1) % kSlotCount);
  if (m_handler != nullptr) m_handler->OnFrameReceived();
}

void CCommPhysical::NotifySendComplete() {
  if (m_handler != nullptr) m_handler->OnSendComplete();
}

void CCommPhysical::NotifyLinkUp() {
  if (m_handler != nullptr) m_handler->OnLinkUp();
}

void CCommPhysical::NotifyLinkDown() {
  if (m_handler != nullptr) m_handler->OnLinkDown();
}

void CCommPhysical::ClearRing() {
  for (SSlot& slot : m_slots) {
    slot.state = kFree;
    slot.length = 0;
  }
  m_read = m_write = 0;
}

CCommPhysicalEvH::~CCommPhysicalEvH() { Detach(); }

void CCommPhysicalEvH::Attach(CCommPhysical* physical) {
  Detach();
  m_physical = physical;
  if (physical != nullptr) {
    if (physical->m_handler != nullptr) physical->m_handler->m_physical = nullptr;
    physical->m_handler = this;
  }
}

void CCommPhysicalEvH::Detach() {
  if (m_physical != nullptr && m_physical->m_handler == this) m_physical->m_handler = nullptr;
  m_physical = nullptr;
}
