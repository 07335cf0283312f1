#include "platform/win/commoncontrols/HeaderControl.h"

#include <string>
#include <vector>

#include "platform/win/controls/ControlHelpers.h"

namespace platform::win {

using controls::S;

namespace {

struct HeaderItem {
  std::u16string text;
  int width = 0;
  unsigned fmt = 0;
};
struct HeaderData : ControlData {
  std::vector<HeaderItem> items;
};
HeaderData* Hd(Hwnd h) { return S().Data<HeaderData>(h); }

LResult HeaderProc(WindowSystem& s, const Message& m) { return s.DefWindowProc(m); }

}  // namespace

void RegisterHeaderClass(WindowSystem& s) {
  s.RegisterClass(kHeaderClass, HeaderProc, controls::MakeData<HeaderData>());
}

namespace header {
int GetItemCount(Hwnd h) {
  HeaderData* d = Hd(h);
  return d ? static_cast<int>(d->items.size()) : 0;
}
std::u16string GetItemText(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].text : std::u16string();
}
int GetItemWidth(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].width : 0;
}
unsigned GetItemFormat(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  return (d && index >= 0 && index < GetItemCount(h)) ? d->items[index].fmt : 0;
}
void SetItemFormat(Hwnd h, int index, unsigned fmt) {
  HeaderData* d = Hd(h);
  if (d && index >= 0 && index < GetItemCount(h)) d->items[index].fmt = fmt;
}
int InsertItem(Hwnd h, int index, const std::u16string& text, int width, unsigned fmt) {
  HeaderData* d = Hd(h);
  if (!d) return -1;
  const int n = static_cast<int>(d->items.size());
  if (index < 0 || index > n) index = n;
  d->items.insert(d->items.begin() + index, HeaderItem{text, width, fmt});
  return index;
}
bool DeleteItem(Hwnd h, int index) {
  HeaderData* d = Hd(h);
  if (!d || index < 0 || index >= static_cast<int>(d->items.size())) return false;
  d->items.erase(d->items.begin() + index);
  return true;
}
bool SetItemWidth(Hwnd h, int index, int width) {
  HeaderData* d = Hd(h);
  if (!d || index < 0 || index >= static_cast<int>(d->items.size())) return false;
  d->items[index].width = width;
  return true;
}
}  // namespace header

}  // namespace platform::win
