// The header control: the column headings of a list view. A click on a heading raises HDN_ITEMCLICK.
#pragma once

#include <string>

#include "platform/win/WindowSystem.h"

namespace platform::win {

inline constexpr const char16_t* kHeaderClass = u"SysHeader32";
void RegisterHeaderClass(WindowSystem& s);

// HDN_ITEMCLICK record: a left click on a heading, sent to the header's parent.
struct NmHeader {
  NmHdr hdr;
  int iItem = -1;
  int iButton = 0;
};

// The height of a header beyond its font's (pixels).
enum : int { kHeaderExtra = 8 };

namespace header {
int GetItemCount(Hwnd h);
std::u16string GetItemText(Hwnd h, int index);
int GetItemWidth(Hwnd h, int index);
unsigned GetItemFormat(Hwnd h, int index);
void SetItemFormat(Hwnd h, int index, unsigned fmt);
// The list view keeps its columns here: index -1 or past the end appends; answers the index, -1 when h
// is no header.
int InsertItem(Hwnd h, int index, const std::u16string& text, int width, unsigned fmt);
bool DeleteItem(Hwnd h, int index);
bool SetItemWidth(Hwnd h, int index, int width);
enum : unsigned { HDF_LEFT = 0, HDF_RIGHT = 1, HDF_CENTER = 2, HDF_SORTDOWN = 0x200, HDF_SORTUP = 0x400 };
}  // namespace header

}  // namespace platform::win
