/*
 * Describes the visible top-level windows with their menus, controls and self-drawn texts as one
 * line of JSON, and keeps that line current in a file for outside tools. On each timer tick
 * StartWindowDump collects the input counts, the idle state and the windows still unshown, lets
 * DumpWindows build the whole picture, and replaces the file when the picture changed or a
 * heartbeat is due. UnshownWindows follows the layer's change feed between the ticks, as the
 * picture itself leaves hidden windows out. The helpers append to one string, and commas come from
 * an index or a first flag.
 */
#include "platform/desktop/WindowDump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <QTimer>
#include <string_view>
#include <vector>

#include "platform/desktop/Presenter.h"
#include "platform/text/Text.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/dialogs/Dialog.h"
#include "platform/win/dialogs/LayoutCheck.h"
#include "platform/win/grid/GridCtrl.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/menus/MenuTracking.h"

namespace platform::desktop {

namespace {

using win::Hwnd;
using win::Rect;

// Expects a code point that is no surrogate; Quoted sees to that. U+00E9 takes the second branch:
// 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give 0xA9.
void Utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void Quoted(std::string& out, std::u16string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // Joins a surrogate pair and steps over its second half. D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c < 0xE000) {
      // Half a pair has no valid UTF-8 form, so the replacement character stands in for it and the
      // file stays readable as UTF-8.
      c = 0xFFFD;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      Utf8(out, c);
    }
  }
  out += '"';
}

void RectJson(std::string& out, const Rect& r) {
  out += "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "]";
}

// rects may be shorter than the menu; items beyond its end are written without a "rect". Only the
// left and top of origin count, and they are added to both edges, so an empty origin leaves the
// rectangles as they are.
void MenuItems(std::string& out, win::Hmenu menu, const std::vector<Rect>& rects, const Rect& origin) {
  out += "[";
  const int count = win::GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    const bool popup = win::GetSubMenu(menu, i) != win::Hmenu{};
    unsigned state = win::GetMenuState(menu, static_cast<unsigned>(i), win::MF_BYPOSITION);
    // Left in, the count could pass for flags: with Win32's values, a pop-up of 8 items has 0x800
    // there, which is MF_SEPARATOR.
    if (popup) state &= 0xFF;  // a pop-up's item count stands in the high byte
    const unsigned id = win::GetMenuItemID(menu, i);
    if (i) out += ",";
    out += "{\"text\":";
    Quoted(out, win::menu::Label(win::GetMenuString(menu, static_cast<unsigned>(i), win::MF_BYPOSITION)));
    // An item without a command id is written as -1.
    out += ",\"id\":" + std::to_string(id == win::kNoMenuItem ? -1 : static_cast<long>(id));
    out += ",\"grayed\":";
    out += (state & (win::MF_GRAYED | win::MF_DISABLED)) ? "true" : "false";
    out += ",\"checked\":";
    out += (state & win::MF_CHECKED) ? "true" : "false";
    out += ",\"separator\":";
    out += (state & win::MF_SEPARATOR) ? "true" : "false";
    out += ",\"popup\":";
    out += popup ? "true" : "false";
    if (static_cast<std::size_t>(i) < rects.size()) {
      Rect r = rects[static_cast<std::size_t>(i)];
      r.left += origin.left;
      r.right += origin.left;
      r.top += origin.top;
      r.bottom += origin.top;
      out += ",\"rect\":";
      RectJson(out, r);
    }
    out += "}";
  }
  out += "]";
}

// A grid's cells as the desktop shows them: "cells" holds for each row (at most 100) the screen rectangle of
// each column's cell.
void GridCells(std::string& out, win::WindowSystem& s, Hwnd grid) {
  const unsigned message = win::GridCtrl::CellRectMessage();
  const win::Point o = s.ClientToScreen(grid, win::Point{0, 0});
  out += ",\"cells\":[";
  for (int row = 0; row < 100; ++row) {
    std::string line;
    for (int col = 0; col < 100; ++col) {
      const auto packed = static_cast<std::uint64_t>(s.SendMessage(grid, message, static_cast<win::WParam>(row), col));
      // A reply of 0 means there is no such cell and ends the row; a row without a first cell ends
      // the grid.
      if (packed == 0) break;
      // The reply packs left, top, right and bottom as 16-bit values from the lowest bits up. The
      // step through int16_t keeps the sign: 0xFFFB is -5, a cell that begins left of the client
      // area.
      auto at = [packed](int shift) { return static_cast<int>(static_cast<std::int16_t>((packed >> shift) & 0xFFFF)); };
      if (col) line += ",";
      RectJson(line, Rect{o.x + at(0), o.y + at(16), o.x + at(32), o.y + at(48)});
    }
    if (line.empty()) break;
    if (row) out += ",";
    out += "[" + line + "]";
  }
  out += "]";
}

// A list box's items (at most 500): "items" holds each one's text and screen rectangle (empty when the
// item is scrolled out of view).
void ListBoxItems(std::string& out, win::WindowSystem& s, Hwnd list) {
  const win::Point o = s.ClientToScreen(list, win::Point{0, 0});
  const Rect client = s.GetClientRect(list);
  out += ",\"items\":[";
  const int count = std::min(win::listbox::GetCount(list), 500);
  for (int i = 0; i < count; ++i) {
    if (i) out += ",";
    out += "{\"text\":";
    Quoted(out, win::listbox::GetText(list, i));
    Rect r = win::listbox::GetItemRect(list, i);
    // An item that only touches the edge counts as out of view, while one partly in view keeps its
    // full rectangle, including the part cut off.
    if (r.bottom <= client.top || r.top >= client.bottom)
      r = Rect{};
    else
      r = Rect{o.x + r.left, o.y + r.top, o.x + r.right, o.y + r.bottom};
    out += ",\"rect\":";
    RectJson(out, r);
    out += "}";
  }
  out += "]";
}

// The texts a view draws itself, each line with its screen rectangle.
void DrawnTexts(std::string& out, win::WindowSystem& s, Hwnd view, const win::RecordingDeviceContext& dc) {
  out += ",\"drawn\":[";
  // Calls of other kinds are skipped, so the index cannot tell whether a comma is due.
  bool first = true;
  for (const auto& call : dc.Calls()) {
    if (call.op != win::RecordingDeviceContext::Op::Text) continue;
    if (!first) out += ",";
    first = false;
    out += "{\"text\":";
    Quoted(out, call.text);
    out += ",\"rect\":";
    const win::Point o = s.ClientToScreen(view, win::Point{0, 0});
    RectJson(out, Rect{call.rect.left + o.x, call.rect.top + o.y, call.rect.right + o.x, call.rect.bottom + o.y});
    out += "}";
  }
  out += "]";
}

// Writes the whole tree below parent as one flat list, each control before its descendants;
// "parent" lets a reader rebuild the tree. first is shared by all levels, so commas stay right
// across them. A hidden control is left out together with everything below it.
void Controls(std::string& out, win::WindowSystem& s, Hwnd parent, bool& first) {
  for (Hwnd c : s.Children(parent)) {
    if (!s.IsWindowVisible(c)) continue;
    if (!first) out += ",";
    first = false;
    const std::u16string cls = s.GetClassName(c);
    out += "{\"hwnd\":" + std::to_string(static_cast<unsigned long long>(c));
    out += ",\"id\":" + std::to_string(s.GetDlgCtrlID(c));
    out += ",\"parent\":" + std::to_string(static_cast<unsigned long long>(parent));
    out += ",\"class\":";
    Quoted(out, cls);
    out += ",\"text\":";
    std::u16string text = s.GetWindowText(c);
    // A password edit shows one mark for each character, as it does on the screen.
    if (cls == win::kEditClass && (s.GetStyle(c) & win::ES_PASSWORD)) text.assign(text.size(), u'*');
    Quoted(out, text);
    out += ",\"rect\":";
    RectJson(out, s.GetWindowRect(c));
    out += ",\"style\":" + std::to_string(s.GetStyle(c));
    out += ",\"enabled\":";
    out += s.IsWindowEnabled(c) ? "true" : "false";
    out += ",\"focused\":";
    out += s.GetFocus() == c ? "true" : "false";
    if (cls == win::kGridClass) GridCells(out, s, c);
    if (cls == win::kListBoxClass) ListBoxItems(out, s, c);
    // Null means that the control has no recorded texts to offer, and then "drawn" is absent.
    if (const std::unique_ptr<win::RecordingDeviceContext> dc = win::RecordDrawnTexts(c)) DrawnTexts(out, s, c, *dc);
    out += "}";
    // Called after the closing brace, so the children follow as further elements of the same list.
    Controls(out, s, c, first);
  }
}

}  // namespace

// marks is put in as it stands before "windows", so it must be empty or hold complete members
// ending in a comma. An empty nativeId gives "xid" 0.
std::string DumpWindows(const win::WindowSystem& system, const NativeIdOf& nativeId, const std::string& marks) {
  // The helpers send messages to the windows, which needs a system that is not const.
  auto& s = const_cast<win::WindowSystem&>(system);
  std::string out = "{\"focus\":" + std::to_string(static_cast<unsigned long long>(s.GetFocus()));
  out += ",\"active\":" + std::to_string(static_cast<unsigned long long>(s.GetActiveWindow()));
  out += "," + marks + "\"windows\":[";
  bool firstWindow = true;
  const std::vector<Hwnd> popups = win::menu::OpenPopups();
  for (Hwnd h : s.TopLevelWindows()) {
    if (!s.IsWindowVisible(h)) continue;
    if (!firstWindow) out += ",";
    firstWindow = false;
    out += "{\"hwnd\":" + std::to_string(static_cast<unsigned long long>(h));
    out += ",\"xid\":" + std::to_string(nativeId ? nativeId(h) : 0);
    out += ",\"class\":";
    Quoted(out, s.GetClassName(h));
    out += ",\"title\":";
    Quoted(out, s.GetWindowText(h));
    out += ",\"rect\":";
    RectJson(out, s.GetWindowRect(h));
    out += ",\"enabled\":";
    out += s.IsWindowEnabled(h) ? "true" : "false";
    // What the layout check finds in the window: a cut caption, overlapping controls, a child outside.
    out += ",\"layout\":[";
    bool firstFinding = true;
    for (const win::LayoutFinding& f : win::CheckLayout(h)) {
      if (!firstFinding) out += ",";
      firstFinding = false;
      // Quoted takes UTF-16, so the finding's UTF-8 text is converted first and escaped like the
      // other strings.
      Quoted(out, text::Utf8ToUtf16(win::DescribeFinding("window", f)));
    }
    out += "]";
    if (win::Hmenu bar = s.GetMenu(h); bar != win::Hmenu{}) {
      out += ",\"menu\":";
      MenuItems(out, bar, win::menu::MenuBarItemRects(h), Rect{});
    }
    // An open pop-up menu is a top-level window too; its items are written with the window that
    // shows them, moved from its client area to the screen.
    for (Hwnd p : popups) {
      if (p != h) continue;
      out += ",\"menu\":";
      const win::Point o = s.ClientToScreen(p, win::Point{0, 0});
      MenuItems(out, win::menu::PopupMenuOf(p), win::menu::PopupItemRects(win::menu::PopupMenuOf(p)),
                Rect{o.x, o.y, o.x, o.y});
    }
    out += ",\"controls\":[";
    bool first = true;
    Controls(out, s, h, first);
    out += "]}";
  }
  out += "]}\n";
  return out;
}

// Only windows whose Create change comes after this registration are followed.
UnshownWindows::UnshownWindows(win::WindowSystem& system) : system_(system) { system_.AddObserver(this); }

// The system holds a pointer to this object, which must be withdrawn before the object goes.
UnshownWindows::~UnshownWindows() { system_.RemoveObserver(this); }

void UnshownWindows::OnWindowChange(const win::WindowChange& change) {
  switch (change.kind) {
    case win::WindowChangeKind::Create:
      // Either bit keeps a window out: children, and windows already created visible.
      if (!(system_.GetStyle(change.hwnd) & (win::WS_CHILD | win::WS_VISIBLE))) unshown_.insert(change.hwnd);
      break;
    case win::WindowChangeKind::Show:
    case win::WindowChangeKind::Style:  // WS_VISIBLE set with the style
      // The style decides, not the kind of change, so a change that leaves the window hidden keeps
      // it in the set. Only Create inserts, so a window shown once and hidden again is not listed
      // any more.
      if (system_.GetStyle(change.hwnd) & win::WS_VISIBLE) unshown_.erase(change.hwnd);
      break;
    case win::WindowChangeKind::Destroy: unshown_.erase(change.hwnd); break;
    default: break;
  }
}

// Narrows the hidden windows to those a user would expect to see: a dialog or a window with a
// caption, whose owner, if it has one, is visible, and which owns no other top-level window.
bool UnshownWindows::MeantToShow(Hwnd h) const {
  const std::vector<Hwnd> tops = system_.TopLevelWindows();
  if (std::find(tops.begin(), tops.end(), h) == tops.end()) return false;  // message-only
  // WS_CAPTION is made of two bits, so both must be set; a plain border alone has one of them.
  if (system_.GetClassName(h) != win::kDialogClass && (system_.GetStyle(h) & win::WS_CAPTION) != win::WS_CAPTION)
    return false;
  const Hwnd owner = system_.GetOwner(h);
  if (owner != win::kNoWindow && !system_.IsWindowVisible(owner)) return false;
  return std::none_of(tops.begin(), tops.end(), [this, h](Hwnd other) { return system_.GetOwner(other) == h; });
}

std::string UnshownWindows::Json() const {
  std::string out = "[";
  for (Hwnd h : unshown_) {
    if (!MeantToShow(h)) continue;
    // A length above 1 means that an element already follows the bracket; windows passed over add
    // nothing.
    if (out.size() > 1) out += ",";
    out += "{\"hwnd\":" + std::to_string(static_cast<unsigned long long>(h));
    out += ",\"class\":";
    Quoted(out, system_.GetClassName(h));
    out += ",\"title\":";
    Quoted(out, system_.GetWindowText(h));
    out += ",\"owner\":" + std::to_string(static_cast<unsigned long long>(system_.GetOwner(h))) + "}";
  }
  return out + "]";
}

namespace {
// Ten ticks of the 100 ms timer make the one-second heartbeat.
constexpr int kDumpHeartbeatTicks = 10;
}  // namespace

// Does nothing unless the variable names a file. The timer is not deleted and its handler keeps
// references to system and presenter, so both must outlive the event loop that fires it.
void StartWindowDump(win::WindowSystem& system, const Presenter& presenter) {
  const char* env = std::getenv("ALDRANE_WINDOW_DUMP");
  if (!env || !*env) return;
  const std::string path = env;
  auto* unshown = new UnshownWindows(system);  // lives as long as the process, as the timer
  auto* timer = new QTimer();
  timer->setInterval(100);
  const NativeIdOf nativeId = [&presenter](Hwnd h) { return presenter.NativeId(h); };
  // For the tools' own tests: a dialog over the main window, never shown, once the main window shows.
  const char* plant = std::getenv("ALDRANE_WINDOW_DUMP_HIDDEN_DIALOG");
  // True means there is nothing left to plant, which is so from the start when the variable is
  // unset or empty.
  bool planted = !plant || !*plant;
  // What the last successful write held; it lives in the timer's handler from tick to tick.
  struct Written {
    std::string picture;  // without its serial
    unsigned long long serial = 0;
    int ticksSince = 0;
  };
  QObject::connect(
      timer, &QTimer::timeout, [&system, &presenter, unshown, path, nativeId, planted, last = Written()]() mutable {
        if (const Hwnd main = system.GetMainWindow(); !planted && system.IsWindowVisible(main)) {
          // Set before the dialog is made, so there is one attempt, whatever comes of it.
          planted = true;
          win::DialogTemplate hidden;
          hidden.caption = u"Never shown";
          hidden.rect = win::DluRect{20, 20, 120, 40};
          win::CreateDialogIndirect(hidden, main, nullptr);
        }
        const Presenter::InputCounts input = presenter.InputTaken();
        const std::string marks =
            "\"input\":{\"keys\":" + std::to_string(input.keys) + ",\"presses\":" + std::to_string(input.presses) +
            "},\"idle\":" + (presenter.Idle() ? "true" : "false") + ",\"unshown\":" + unshown->Json() + ",";
        // The serial is not part of the compared text, since it would make every picture differ.
        // After a write, nine equal ticks pass and the tenth writes again.
        std::string now = DumpWindows(system, nativeId, marks);
        // Unchanged, the picture is written again each second: a newer serial tells a reader
        // that the state it shows is no older than the reader's last look.
        if (now == last.picture && ++last.ticksSince < kDumpHeartbeatTicks) return;
        // Opens the object in place of the picture's own brace, which is why the write below
        // starts at now.data() + 1.
        const std::string serial = "{\"serial\":" + std::to_string(last.serial + 1) + ",";
        // The text goes to a neighbouring file that is then renamed over the real one, so a reader
        // finds either the old picture or the new one, not half of one.
        const std::string temporary = path + ".new";
        if (std::FILE* f = std::fopen(temporary.c_str(), "wb")) {
          const bool whole = std::fwrite(serial.data(), 1, serial.size(), f) == serial.size() &&
                             std::fwrite(now.data() + 1, 1, now.size() - 1, f) == now.size() - 1;
          // fclose is checked because buffered data may fail to reach the disk only then. After a
          // failure last keeps its old picture and serial, so the next tick tries again with the
          // same number.
          if (std::fclose(f) == 0 && whole && std::rename(temporary.c_str(), path.c_str()) == 0)
            last = Written{std::move(now), last.serial + 1, 0};
        }
      });
  timer->start();
}

}  // namespace platform::desktop
