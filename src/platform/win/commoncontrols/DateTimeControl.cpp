/*
 * Implements a date picker window whose DateTimeData record holds the date and its display format.
 * Every change of date passes through SetDate, which checks it, stores it and rewrites the window
 * text; painting then only draws that text. Creation seeds today's date through SetTime. The Up
 * and Down keys go through StepDays, which alone notifies the parent, so dates set by the program
 * raise no DTN_DATETIMECHANGE.
 */
#include "platform/win/commoncontrols/DateTimeControl.h"

#include <chrono>
#include <ctime>
#include <string>

#include "platform/os/Clock.h"
#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::PaintBackground;
using controls::S;

namespace {

constexpr int kVkUp = 0x26;
constexpr int kVkDown = 0x28;

struct DateTimeData : ControlData {
  datetime::Date date;
  std::u16string format = u"M/d/yyyy";
};

DateTimeData* Dd(Hwnd h) { return S().Data<DateTimeData>(h); }

// The year limits come on top of the calendar check, which refuses days such as 30 February or 29
// February 2023.
bool IsValid(const datetime::Date& d) {
  using namespace std::chrono;
  return year_month_day{year{d.year}, month{static_cast<unsigned>(d.month)}, day{static_cast<unsigned>(d.day)}}.ok() &&
         d.year >= 1601 && d.year <= 9999;
}

void ShowText(Hwnd h) {
  if (DateTimeData* d = Dd(h)) S().SetWindowText(h, datetime::FormatDate(d->date, d->format));
}

void StepDays(Hwnd h, int days) {
  DateTimeData* d = Dd(h);
  if (!d) return;
  using namespace std::chrono;
  const year_month_day current{year{d->date.year}, month{static_cast<unsigned>(d->date.month)},
                               day{static_cast<unsigned>(d->date.day)}};
  // Going through a day count carries over month and year ends: 31 December 2023 plus 1 becomes 1
  // January 2024.
  const year_month_day next{sys_days{current} + std::chrono::days{days}};
  datetime::Date date{static_cast<int>(next.year()), static_cast<int>(static_cast<unsigned>(next.month())),
                      static_cast<int>(static_cast<unsigned>(next.day()))};
  // A step past 31 December 9999 or before 1 January 1601 is refused, so the old date stays and no
  // notification goes out.
  if (!datetime::SetDate(h, date)) return;
  NmHdr hdr;
  hdr.code = DTN_DATETIMECHANGE;
  S().SendNotify(h, hdr);
}

// Pads with zeros but never cuts: 5 at width 2 gives 05, 12 at width 1 stays 12.
std::u16string Digits(int value, size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return std::u16string(text.begin(), text.end());
}

LResult DateTimeProc(WindowSystem& s, const Message& m) {
  switch (m.msg) {
    case WM_CREATE: datetime::SetTime(m.hwnd, clock::WallTime()); return 0;
    // Asks a dialog to pass the arrow keys on instead of moving the focus with them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN:
      if (m.wParam == kVkUp) StepDays(m.hwnd, 1);
      if (m.wParam == kVkDown) StepDays(m.hwnd, -1);
      return 0;
    case WM_PAINT: {
      if (DeviceContext* dc = s.BeginPaint(m.hwnd)) {
        PaintBackground(m.hwnd, *dc, WM_CTLCOLOREDIT, COLOR_WINDOW);
        Rect r = s.GetClientRect(m.hwnd);
        dc->DrawText(s.GetWindowText(m.hwnd), r, DT_SINGLELINE | DT_VCENTER);
      }
      s.EndPaint(m.hwnd);
      return 0;
    }
    default: return s.DefWindowProc(m);
  }
}

}  // namespace

void RegisterDateTimeClass(WindowSystem& s) {
  if (!s.IsClassRegistered(kDateTimePickClass))
    s.RegisterClass(kDateTimePickClass, DateTimeProc, controls::MakeData<DateTimeData>());
}

namespace datetime {

Hwnd Create(Hwnd parent, const Rect& rect, int id, std::uint32_t style) {
  WindowSystem& s = S();
  RegisterDateTimeClass(s);
  CreateParams p;
  p.className = kDateTimePickClass;
  p.style = style | WS_CHILD;
  p.rect = rect;
  p.parent = parent;
  p.id = id;
  return s.CreateWindowEx(p);
}

bool SetTime(Hwnd h, int64_t time) {
  std::tm local{};
  if (!clock::LocalTime(time, local)) return false;
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1.
  return SetDate(h, Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

bool SetDate(Hwnd h, const Date& date) {
  DateTimeData* d = Dd(h);
  if (!d || !IsValid(date)) return false;
  d->date = date;
  ShowText(h);
  return true;
}

Date GetDate(Hwnd h) {
  const DateTimeData* d = Dd(h);
  return d ? d->date : Date{};
}

void SetFormat(Hwnd h, const std::u16string& format) {
  if (DateTimeData* d = Dd(h)) {
    d->format = format;
    ShowText(h);
  }
}

// Works on runs of one character: 5 March 2024 gives 3/5/2024 for M/d/yyyy and 05.03.24 for
// dd.MM.yy. One to three y give two digits. There is no quoting, so a literal M, d or y cannot be
// shown.
std::u16string FormatDate(const Date& date, const std::u16string& format) {
  std::u16string out;
  for (size_t i = 0; i < format.size();) {
    const char16_t c = format[i];
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    if (c == u'M')
      out += Digits(date.month, run >= 2 ? 2 : 1);
    else if (c == u'd')
      out += Digits(date.day, run >= 2 ? 2 : 1);
    else if (c == u'y')
      out += run >= 4 ? Digits(date.year, 4) : Digits(date.year % 100, 2);
    else
      out.append(run, c);
    i += run;
  }
  return out;
}

}  // namespace datetime

}  // namespace platform::win
