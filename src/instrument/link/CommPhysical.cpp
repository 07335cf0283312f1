/*
 * Provides what the link layers share: calls deferred to the message loop, the ring of received
 * frames, and the tie between a physical layer and its event handler. PostLinkCall stores a
 * function under a token and posts that token to a message window; calls that arrive during a
 * message box queue up and run later in order. A physical layer fills ring slots with BeginWrite
 * and CommitWrite, and the handler reads them with PeekFrame and frees them with ReleaseFrame.
 */
#include "instrument/link/CommPhysical.h"

#include <map>
#include <utility>
#include <vector>

#include "foundation/messages/UserMessage.h"
#include "foundation/runtime/TickTimer.h"
#include "instrument/link/LinkWindow.h"
#include "platform/net/Socket.h"
#include "platform/win/WindowSystem.h"

platform::win::Hwnd LinkMessageWindow(platform::win::Hwnd& window, const char16_t* className, const char16_t* title,
                                      void (*handler)(const platform::win::Message&)) {
  namespace win = platform::win;
  win::WindowSystem& s = win::System();
  if (window != win::kNoWindow && s.IsWindow(window)) return window;
  // The handler is bound when the class is registered, so a later call with the same class name
  // keeps the first handler, whatever it passes.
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
constexpr int32_t kLinkCallRetryMs = 100;

struct SLinkCalls {
  platform::win::Hwnd window = platform::win::kNoWindow;
  uint32_t next = 0;
  std::map<uint32_t, std::function<void()>> pending;
  std::vector<uint32_t> waiting;  // calls that came while a message box was open, in their order
  CTickTimer retry;
};

SLinkCalls& LinkCalls() {
  static SLinkCalls* calls = new SLinkCalls;  // kept to the end: its timer may be due at exit
  return *calls;
}

bool PostCall(uint32_t token) {
  return platform::win::System().PostMessage(LinkCalls().window, kLinkCallMessage, 0,
                                             static_cast<platform::win::LParam>(token));
}

// The oldest waiting call goes to the loop again; the next follows when it has run.
void PostFirstWaiting() {
  SLinkCalls& calls = LinkCalls();
  // CancelLinkCall leaves its token in this list, so cancelled entries are skipped here. The token
  // that is posted stays at the front until its message arrives, which is how OnLinkCallMessage
  // recognises its turn.
  while (!calls.waiting.empty() && calls.pending.count(calls.waiting.front()) == 0)
    calls.waiting.erase(calls.waiting.begin());  // cancelled meanwhile
  if (calls.waiting.empty()) return;
  if (IsMessageBoxOpen() || !PostCall(calls.waiting.front())) calls.retry.Start(kLinkCallRetryMs);
}

void OnLinkCallMessage(const platform::win::Message& m) {
  if (m.msg != kLinkCallMessage) return;
  SLinkCalls& calls = LinkCalls();
  const auto token = static_cast<uint32_t>(m.lParam);
  const bool first = !calls.waiting.empty() && calls.waiting.front() == token;
  const auto it = calls.pending.find(token);
  if (it == calls.pending.end()) {
    if (first) PostFirstWaiting();
    return;
  }
  // Served by a message box's loop, a question of the call would get its safe answer unseen (and logged as
  // given): the call waits until no box is open, and the calls after it wait behind it.
  if (IsMessageBoxOpen() || (!calls.waiting.empty() && !first)) {
    if (!first) calls.waiting.push_back(token);
    if (!calls.retry.IsActive()) calls.retry.Start(kLinkCallRetryMs);
    return;
  }
  if (first) calls.waiting.erase(calls.waiting.begin());
  // The call is taken out of both containers before it runs, because it may itself post or cancel
  // calls, or open a loop that re-enters this function.
  std::function<void()> call = std::move(it->second);
  calls.pending.erase(it);
  call();
  if (!calls.waiting.empty() && !calls.retry.IsActive()) PostFirstWaiting();
}

}  // namespace

uint32_t PostLinkCall(std::function<void()> call) {
  SLinkCalls& calls = LinkCalls();
  const platform::win::Hwnd window =
      LinkMessageWindow(calls.window, u"ALDRANE_LINKCALLS", u"Link calls", &OnLinkCallMessage);
  if (window == platform::win::kNoWindow) return 0;
  calls.retry.SetCallback(&PostFirstWaiting);
  // Token 0 reports failure, so the counter skips it when it wraps.
  if (++calls.next == 0) ++calls.next;
  const uint32_t token = calls.next;
  calls.pending[token] = std::move(call);
  if (!PostCall(token)) {
    calls.pending.erase(token);
    return 0;
  }
  return token;
}

// The message may still be in the loop's queue; it then finds no pending entry and runs nothing.
void CancelLinkCall(uint32_t token) { LinkCalls().pending.erase(token); }

size_t ModalLoopDepth() { return platform::win::System().ModalWindows().size(); }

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
  // The read position moves on before OnSlotFreed, so that hook sees the slot already free.
  m_read = static_cast<uint8_t>((m_read + 1) % kSlotCount);
  OnSlotFreed();
}

uint8_t* CCommPhysical::BeginWrite() {
  SSlot& slot = m_slots[m_write];
  // The next slot is still unread, so the ring is full and the caller gets no room; unread frames
  // are not overwritten.
  if (slot.state == kFull) return nullptr;
  slot.state = kFilling;
  return slot.data;
}

void CCommPhysical::CommitWrite(uint16_t length, bool notify) {
  SSlot& slot = m_slots[m_write];
  // Ignores a commit without a matching BeginWrite, including one whose slot ClearRing has freed
  // in between.
  if (slot.state != kFilling) return;
  slot.state = kFull;
  slot.length = length > kFrameRoom ? kFrameRoom : length;
  // Moved before the notification, since the handler may read and release the frame, or cause
  // another write, from inside it.
  m_write = static_cast<uint8_t>((m_write + 1) % kSlotCount);
  if (notify) NotifyFrameReceived();
}

void CCommPhysical::NotifyFrameReceived() {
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
    // A physical layer has one handler: the previous one loses its pointer, so its later Detach
    // does not disturb the new tie.
    if (physical->m_handler != nullptr) physical->m_handler->m_physical = nullptr;
    physical->m_handler = this;
  }
}

void CCommPhysicalEvH::Detach() {
  if (m_physical != nullptr && m_physical->m_handler == this) m_physical->m_handler = nullptr;
  m_physical = nullptr;
}
