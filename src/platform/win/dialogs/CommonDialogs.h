// The system's common font and open-file dialogs: the window layer holds the call, the presentation
// backend installs the real dialogs. Without one installed a dialog answers as cancelled, so headless
// runs never block.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/WindowTypes.h"

namespace platform::win {

// What the font dialog starts from and gives back.
struct FontChoice {
  std::u16string face;
  int height = 0;  // negative: character height in pixels at ppiY; positive: cell height
  int ppiY = 96;
  int weight = 0;  // 0 the default weight, 400 regular, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int escapement = 0;  // tenths of a degree; kept as given
  std::uint8_t charSet = 1;
  std::u16string styleName;  // "Bold Italic", "Regular", ...
  ColorRef color = 0;        // the text colour; kept as given where the dialog offers none
};

// Choosing an existing file to open.
struct OpenFileChoice {
  std::u16string title;
  std::u16string folder;  // where the dialog starts
  // (name shown, patterns separated by ';'), the first one chosen at the start.
  std::vector<std::pair<std::u16string, std::u16string>> filters;
  std::u16string path;  // the chosen file's full path
};

// The text a file-type list shows for a filter: the name with its patterns in parentheses once. A name that
// already ends in a parenthesised part ("PDF Files (*.PDF)") shows as it stands; an empty name shows the
// patterns. FilterNameWithoutPatterns drops that ending part.
std::u16string FilterDisplayText(std::u16string_view name, std::u16string_view patterns);
std::u16string_view FilterNameWithoutPatterns(std::u16string_view name);

using ChooseFontHandler = std::function<bool(Hwnd owner, FontChoice& choice)>;
using ChooseOpenFileHandler = std::function<bool(Hwnd owner, OpenFileChoice& choice)>;

void SetChooseFontHandler(ChooseFontHandler handler);
void SetChooseOpenFileHandler(ChooseOpenFileHandler handler);
bool HasChooseOpenFileHandler();

// True when the user chose; the choice then holds the answer, else it is unchanged.
bool ChooseFont(Hwnd owner, FontChoice& choice);
bool ChooseOpenFile(Hwnd owner, OpenFileChoice& choice);

}  // namespace platform::win
