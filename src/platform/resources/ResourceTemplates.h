// The resource module's dialog templates, menus and icons, addressed by numeric id. They are read from
// the folder of the string texts (Resources.h): dialogs/*.xml, menus/*.xml and icons/.
//
// Dialog file:
//   <dialogs>
//     <dialog id="1385" caption="Balance" rect="0,0,186,96" style="WS_POPUP|WS_CAPTION|DS_MODALFRAME">
//       <font face="MS Shell Dlg 2" size="8" weight="400" italic="false"/>
//       <control id="100" class="Button" style="BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP"
//                rect="7,7,80,10" caption="&amp;Option"/>
//     </dialog>
//   </dialogs>
// Rectangles are "x,y,width,height" in dialog units. Controls are listed in tab order. A style is a list
// of style names or numbers joined by '|'; "NOT name" clears bits. A dialog's style attribute replaces
// the default dialog style; a control's style is added to WS_VISIBLE. exStyle works alike from 0.
// A control id of -1 stands for a control that is never addressed (a label).
//
// Menu file:
//   <menus>
//     <menu id="128">
//       <popup caption="&amp;File"> <item id="1105" caption="&amp;Balance..." grayed="false"
//       checked="false"/> <separator/> </popup>
//     </menu>
//   </menus>
// Popups nest at most 16 deep; a menu with a deeper popup is a fault.
//
// Icons: icons/<id>.png or icons/<id>.svg; a name may go on after the id behind '-' or '_'
// ("201-frame.svg").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/dialogs/Dialog.h"

namespace platform::resources {

// The window layer's dialog template, in dialog units.
using win::DialogItemTemplate;
using win::DialogTemplate;
using win::DluRect;
using win::FontDesc;

struct MenuItemTemplate {
  enum class Kind { Command, Popup, Separator };
  Kind kind = Kind::Command;
  int id = 0;  // command id (commands only)
  std::u16string caption;
  bool grayed = false;
  bool checked = false;
  std::vector<MenuItemTemplate> items;  // a popup's items
};

struct MenuTemplate {
  std::vector<MenuItemTemplate> items;
};

// A fault found while reading a resource file: the file, the line (0 when unknown), the template id
// (0 when the fault is not inside a template) and the message.
struct ResourceProblem {
  std::string file;
  int line = 0;
  uint32_t id = 0;
  std::string message;
  std::string Text() const;  // "file:line: message"
};

// Dialog templates.
bool HasDialogTemplate(uint32_t id);
// The template, or nothing when the module has none (or the one it has could not be read); then
// *whyMissing (when given) says which, naming the id and the folder or file.
std::optional<DialogTemplate> FindDialogTemplate(uint32_t id, std::string* whyMissing = nullptr);
std::vector<uint32_t> DialogTemplateIds();

// Menus, alike.
bool HasMenuTemplate(uint32_t id);
std::optional<MenuTemplate> FindMenuTemplate(uint32_t id, std::string* whyMissing = nullptr);

// The path of an icon file, or nothing when the module has none for the id.
std::optional<std::string> IconFile(uint32_t id);

// Every fault met while loading the templates of the current folder; a faulty template is left out.
std::vector<ResourceProblem> TemplateProblems();

// Parsers of one file, used by the loader and by tests. A template with a fault is not added; the
// faults are appended to problems. Ids already in the map are faults too (the first stays).
void ParseDialogFile(const std::string& path, std::vector<std::pair<uint32_t, DialogTemplate>>& dialogs,
                     std::vector<ResourceProblem>& problems);
void ParseMenuFile(const std::string& path, std::vector<std::pair<uint32_t, MenuTemplate>>& menus,
                   std::vector<ResourceProblem>& problems);

// Parses a style text ("WS_CHILD|NOT WS_VISIBLE|0x20") onto a start value; false for an unknown name.
bool ParseStyle(std::string_view text, uint32_t& style, std::string* badToken = nullptr);

}  // namespace platform::resources
