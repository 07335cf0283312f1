/*
 * Reads dialog and menu templates from the XML files of the resource folder, indexes its icon
 * files by id and answers lookups from that store. Each lookup passes through Current, which takes
 * the lock and reloads the store when the load generation has moved; menus and icons are read at
 * once, dialogs when first needed. Parsing goes from ParseTemplateFile down to the element
 * parsers, which add problems to a list and return false instead of stopping at the first one. A
 * template with a problem is left out whole, and its neighbours are kept.
 */
#include "platform/resources/ResourceTemplates.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <boost/filesystem.hpp>
#include <pugixml.hpp>

#include "platform/resources/Resources.h"
#include "platform/text/Text.h"

namespace fs = boost::filesystem;

namespace platform::resources {

namespace {

struct StyleName {
  std::string_view name;
  uint32_t value;
};

// ParseStyle searches this table from the front for an exact, case-sensitive match. It is not
// divided by control class, so a name is accepted on whatever element carries it. A style without
// an entry here can still be written as a number.
constexpr StyleName kStyleNames[] = {
    {"WS_OVERLAPPED", win::WS_OVERLAPPED},
    {"WS_POPUP", win::WS_POPUP},
    {"WS_CHILD", win::WS_CHILD},
    {"WS_MINIMIZE", win::WS_MINIMIZE},
    {"WS_VISIBLE", win::WS_VISIBLE},
    {"WS_DISABLED", win::WS_DISABLED},
    {"WS_CLIPSIBLINGS", win::WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", win::WS_CLIPCHILDREN},
    {"WS_MAXIMIZE", win::WS_MAXIMIZE},
    {"WS_CAPTION", win::WS_CAPTION},
    {"WS_BORDER", win::WS_BORDER},
    {"WS_DLGFRAME", win::WS_DLGFRAME},
    {"WS_VSCROLL", win::WS_VSCROLL},
    {"WS_HSCROLL", win::WS_HSCROLL},
    {"WS_SYSMENU", win::WS_SYSMENU},
    {"WS_THICKFRAME", win::WS_THICKFRAME},
    {"WS_GROUP", win::WS_GROUP},
    {"WS_TABSTOP", win::WS_TABSTOP},
    {"WS_MINIMIZEBOX", win::WS_MINIMIZEBOX},
    {"WS_MAXIMIZEBOX", win::WS_MAXIMIZEBOX},
    {"WS_OVERLAPPEDWINDOW", win::WS_OVERLAPPEDWINDOW},
    {"WS_EX_DLGMODALFRAME", win::WS_EX_DLGMODALFRAME},
    {"WS_EX_TOPMOST", win::WS_EX_TOPMOST},
    {"WS_EX_ACCEPTFILES", win::WS_EX_ACCEPTFILES},
    {"WS_EX_TRANSPARENT", win::WS_EX_TRANSPARENT},
    {"WS_EX_MDICHILD", win::WS_EX_MDICHILD},
    {"WS_EX_TOOLWINDOW", win::WS_EX_TOOLWINDOW},
    {"WS_EX_WINDOWEDGE", win::WS_EX_WINDOWEDGE},
    {"WS_EX_CLIENTEDGE", win::WS_EX_CLIENTEDGE},
    {"WS_EX_CONTROLPARENT", win::WS_EX_CONTROLPARENT},
    {"WS_EX_NOACTIVATE", win::WS_EX_NOACTIVATE},
    {"DS_SETFONT", win::DS_SETFONT},
    {"DS_MODALFRAME", win::DS_MODALFRAME},
    {"DS_CONTROL", win::DS_CONTROL},
    {"ES_LEFT", win::ES_LEFT},
    {"ES_CENTER", win::ES_CENTER},
    {"ES_RIGHT", win::ES_RIGHT},
    {"ES_MULTILINE", win::ES_MULTILINE},
    {"ES_UPPERCASE", win::ES_UPPERCASE},
    {"ES_LOWERCASE", win::ES_LOWERCASE},
    {"ES_PASSWORD", win::ES_PASSWORD},
    {"ES_AUTOVSCROLL", win::ES_AUTOVSCROLL},
    {"ES_AUTOHSCROLL", win::ES_AUTOHSCROLL},
    {"ES_NOHIDESEL", win::ES_NOHIDESEL},
    {"ES_READONLY", win::ES_READONLY},
    {"ES_WANTRETURN", win::ES_WANTRETURN},
    {"ES_NUMBER", win::ES_NUMBER},
    {"BS_PUSHBUTTON", win::BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", win::BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", win::BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", win::BS_AUTOCHECKBOX},
    {"BS_RADIOBUTTON", win::BS_RADIOBUTTON},
    {"BS_3STATE", win::BS_3STATE},
    {"BS_AUTO3STATE", win::BS_AUTO3STATE},
    {"BS_GROUPBOX", win::BS_GROUPBOX},
    {"BS_AUTORADIOBUTTON", win::BS_AUTORADIOBUTTON},
    {"BS_OWNERDRAW", win::BS_OWNERDRAW},
    {"BS_ICON", win::BS_ICON},
    {"BS_BITMAP", win::BS_BITMAP},
    {"SS_LEFT", win::SS_LEFT},
    {"SS_CENTER", win::SS_CENTER},
    {"SS_RIGHT", win::SS_RIGHT},
    {"SS_ICON", win::SS_ICON},
    {"SS_BITMAP", win::SS_BITMAP},
    {"SS_OWNERDRAW", win::SS_OWNERDRAW},
    {"SS_NOPREFIX", win::SS_NOPREFIX},
    {"SS_NOTIFY", win::SS_NOTIFY},
    {"LBS_NOTIFY", win::LBS_NOTIFY},
    {"LBS_SORT", win::LBS_SORT},
    {"LBS_NOREDRAW", win::LBS_NOREDRAW},
    {"LBS_MULTIPLESEL", win::LBS_MULTIPLESEL},
    {"LBS_OWNERDRAWFIXED", win::LBS_OWNERDRAWFIXED},
    {"LBS_OWNERDRAWVARIABLE", win::LBS_OWNERDRAWVARIABLE},
    {"LBS_HASSTRINGS", win::LBS_HASSTRINGS},
    {"LBS_USETABSTOPS", win::LBS_USETABSTOPS},
    {"LBS_NOINTEGRALHEIGHT", win::LBS_NOINTEGRALHEIGHT},
    {"LBS_WANTKEYBOARDINPUT", win::LBS_WANTKEYBOARDINPUT},
    {"LBS_EXTENDEDSEL", win::LBS_EXTENDEDSEL},
    {"LBS_STANDARD", win::LBS_STANDARD},
    {"CBS_SIMPLE", win::CBS_SIMPLE},
    {"CBS_DROPDOWN", win::CBS_DROPDOWN},
    {"CBS_DROPDOWNLIST", win::CBS_DROPDOWNLIST},
    {"CBS_OWNERDRAWFIXED", win::CBS_OWNERDRAWFIXED},
    {"CBS_AUTOHSCROLL", win::CBS_AUTOHSCROLL},
    {"CBS_SORT", win::CBS_SORT},
    {"CBS_HASSTRINGS", win::CBS_HASSTRINGS},
    {"UDS_WRAP", win::UDS_WRAP},
    {"UDS_SETBUDDYINT", win::UDS_SETBUDDYINT},
    {"UDS_ALIGNRIGHT", win::UDS_ALIGNRIGHT},
    {"UDS_ALIGNLEFT", win::UDS_ALIGNLEFT},
    {"UDS_AUTOBUDDY", win::UDS_AUTOBUDDY},
    {"UDS_ARROWKEYS", win::UDS_ARROWKEYS},
    {"UDS_HORZ", win::UDS_HORZ},
    {"UDS_NOTHOUSANDS", win::UDS_NOTHOUSANDS},
    {"LVS_ICON", win::LVS_ICON},
    {"LVS_REPORT", win::LVS_REPORT},
    {"LVS_SMALLICON", win::LVS_SMALLICON},
    {"LVS_LIST", win::LVS_LIST},
    {"LVS_SINGLESEL", win::LVS_SINGLESEL},
    {"LVS_SHOWSELALWAYS", win::LVS_SHOWSELALWAYS},
    {"LVS_SORTASCENDING", win::LVS_SORTASCENDING},
    {"LVS_SORTDESCENDING", win::LVS_SORTDESCENDING},
    {"LVS_NOSORTHEADER", win::LVS_NOSORTHEADER},
    {"TCS_FIXEDWIDTH", win::TCS_FIXEDWIDTH},
    {"TCS_FOCUSNEVER", win::TCS_FOCUSNEVER},
    {"TCS_OWNERDRAWFIXED", win::TCS_OWNERDRAWFIXED},
    {"CCS_TOP", win::CCS_TOP},
    {"CCS_NOMOVEY", win::CCS_NOMOVEY},
    {"CCS_BOTTOM", win::CCS_BOTTOM},
    {"CCS_NORESIZE", win::CCS_NORESIZE},
    {"SBARS_SIZEGRIP", win::SBARS_SIZEGRIP},
    {"TTS_ALWAYSTIP", win::TTS_ALWAYSTIP},
    {"TTS_NOPREFIX", win::TTS_NOPREFIX},
};

// The style a control starts from: ParseControl sets it before the style attribute is applied, so
// a hidden control has to say "NOT WS_VISIBLE".
constexpr uint32_t kVisible = win::WS_VISIBLE;

// The result is a view into the caller's characters and must not outlive them. Text of nothing but
// blanks becomes empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A whole decimal or "0x" hexadecimal number, optionally negative.
bool ParseInteger(std::string_view s, long long& value) {
  // The sign comes before the "0x", so "-0x10" gives -16. After it from_chars takes digits of the
  // base and nothing else, which refuses "--5" and "- 5". On failure value keeps what it had.
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) return false;
  unsigned long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
  // The whole text has to be used up, so "12px" fails. The limit is on the magnitude before the
  // sign is applied: results run from -4294967295 to 4294967295, which is why callers check their
  // own narrower ranges.
  if (ec != std::errc() || end != s.data() + s.size() || v > 0xFFFFFFFFull) return false;
  value = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
  return true;
}

// Takes four numbers such as "7, 7, 50, 14", blanks round each allowed. Position may be negative,
// size may not. A missing attribute arrives as empty text and fails at the first comma search; r
// is written only when all four are good.
bool ParseRect(std::string_view s, DluRect& r) {
  long long v[4];
  for (int i = 0; i < 4; ++i) {
    // The fourth number takes all that is left, so in "1,2,3,4,5" it would be "4,5", which is no
    // whole number and fails.
    size_t comma = i < 3 ? s.find(',') : s.size();
    if (comma == std::string_view::npos) return false;
    if (!ParseInteger(s.substr(0, comma), v[i]) || v[i] < -32768 || v[i] > 32767) return false;
    // For the last number comma is already the length of s, and comma + 1 would go past its end
    // without the min.
    s.remove_prefix(std::min(s.size(), comma + 1));
    if (i < 3 && s.empty()) return false;
  }
  if (v[2] < 0 || v[3] < 0) return false;
  r = DluRect{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
  return true;
}

// Exact lower-case words or digits after trimming; anything else, empty text included, returns
// false and leaves value as it was.
bool ParseBool(std::string_view s, bool& value) {
  s = Trim(s);
  if (s == "true" || s == "1") return value = true, true;
  if (s == "false" || s == "0") return value = false, true;
  return false;
}

// Reads one file and keeps the offsets of its line starts for the messages.
class XmlFile {
 public:
  // Keeps a reference to the caller's list, which has to outlive this object.
  XmlFile(const std::string& path, std::vector<ResourceProblem>& problems) : path_(path), problems_(problems) {}

  // Called once and before Doc. It records the problem itself, so a caller that gets false needs
  // only to stop.
  bool Load() {
    // Binary mode keeps the bytes unconverted, so offsets into the text match the file.
    std::ifstream in(path_, std::ios::binary);
    if (!in) return Fail(0, 0, "cannot be read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text_ = buffer.str();
    lineStarts_.push_back(0);
    for (size_t i = 0; i < text_.size(); ++i)
      if (text_[i] == '\n') lineStarts_.push_back(i + 1);
    pugi::xml_parse_result result = doc_.load_buffer(text_.data(), text_.size());
    if (!result) return Fail(LineOf(result.offset), 0, std::string("is not well-formed XML: ") + result.description());
    return true;
  }

  pugi::xml_document& Doc() { return doc_; }

  int LineOf(ptrdiff_t offset) const {
    if (offset < 0) return 0;
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<size_t>(offset));
    return static_cast<int>(it - lineStarts_.begin());
  }
  int LineOf(const pugi::xml_node& node) const { return LineOf(node.offset_debug()); }

  // The constant false lets a caller record a problem and fail in one expression, as in "return
  // Fail(...)" or "ok = Fail(...)".
  bool Fail(int line, uint32_t id, std::string message) {
    problems_.push_back(ResourceProblem{path_, line, id, std::move(message)});
    return false;
  }
  bool Fail(const pugi::xml_node& node, uint32_t id, std::string message) {
    return Fail(LineOf(node), id, std::move(message));
  }

  // Every attribute of the node must be one of the names.
  bool CheckAttributes(const pugi::xml_node& node, uint32_t id, std::initializer_list<std::string_view> names) {
    // Goes on after a bad attribute, so one pass reports all the unknown ones.
    bool ok = true;
    for (const pugi::xml_attribute& a : node.attributes())
      if (std::find(names.begin(), names.end(), std::string_view(a.name())) == names.end())
        ok = Fail(node, id, "<" + std::string(node.name()) + "> has an unknown attribute \"" + a.name() + "\"");
    return ok;
  }

  // The template id of a top-level element: 1 to 65535.
  bool ReadTemplateId(const pugi::xml_node& node, uint32_t& id) {
    long long v = 0;
    pugi::xml_attribute a = node.attribute("id");
    // Recorded under id 0, as no usable id is known; a lookup of a template by its id from 1 to
    // 65535 will therefore not quote this problem.
    if (!a || !ParseInteger(a.value(), v) || v < 1 || v > 0xFFFF)
      return Fail(node, 0, "<" + std::string(node.name()) + "> needs an id from 1 to 65535");
    id = static_cast<uint32_t>(v);
    return true;
  }

  // Without the attribute style stays as the caller set it. With it the parts are applied on top
  // of that value, so the caller's starting bits matter.
  bool ReadStyle(const pugi::xml_node& node, const char* attr, uint32_t id, uint32_t& style) {
    pugi::xml_attribute a = node.attribute(attr);
    if (!a) return true;
    std::string bad;
    if (ParseStyle(a.value(), style, &bad)) return true;
    return Fail(node, id, std::string(attr) + " has an unknown part \"" + bad + "\"");
  }

 private:
  std::string path_;
  std::vector<ResourceProblem>& problems_;
  std::string text_;
  // Ascending offsets of the first byte of each line, beginning with 0; LineOf's binary search
  // depends on that order.
  std::vector<size_t> lineStarts_;
  pugi::xml_document doc_;
};

std::u16string Utf16(const char* s) { return text::Utf8ToUtf16(s); }

// Attributes that are absent, and numbers out of range, leave the defaults of the FontDesc in
// place. The checks run on after a failure so that all problems of the element are reported
// together.
bool ParseFont(XmlFile& file, const pugi::xml_node& node, uint32_t id, FontDesc& font) {
  bool ok = file.CheckAttributes(node, id, {"face", "size", "weight", "italic"});
  if (pugi::xml_attribute a = node.attribute("face")) {
    if (!*a.value()) ok = file.Fail(node, id, "font face is empty");
    font.face = Utf16(a.value());
  }
  long long v = 0;
  if (pugi::xml_attribute a = node.attribute("size")) {
    if (!ParseInteger(a.value(), v) || v < 1 || v > 72)
      ok = file.Fail(node, id, "font size must be 1 to 72");
    else
      font.pointSize = static_cast<int>(v);
  }
  if (pugi::xml_attribute a = node.attribute("weight")) {
    if (!ParseInteger(a.value(), v) || v < 0 || v > 1000)
      ok = file.Fail(node, id, "font weight must be 0 to 1000");
    else
      font.weight = static_cast<int>(v);
  }
  if (pugi::xml_attribute a = node.attribute("italic"); a && !ParseBool(a.value(), font.italic))
    ok = file.Fail(node, id, "font italic must be true or false");
  return ok;
}

bool ParseControl(XmlFile& file, const pugi::xml_node& node, uint32_t dialogId, DialogItemTemplate& item) {
  bool ok = file.CheckAttributes(node, dialogId, {"id", "class", "style", "exStyle", "rect", "caption"});
  long long v = 0;
  pugi::xml_attribute idAttr = node.attribute("id");
  // -1 is allowed here for controls that need no id of their own; ParseDialog exempts it from its
  // check for repeated ids.
  if (!idAttr || !ParseInteger(idAttr.value(), v) || v < -1 || v > 0xFFFF)
    ok = file.Fail(node, dialogId, "<control> needs an id from -1 to 65535");
  else
    item.id = static_cast<int>(v);
  item.className = Utf16(node.attribute("class").value());
  if (item.className.empty()) ok = file.Fail(node, dialogId, "<control> needs a class");
  item.style = kVisible;
  // The call stands to the left of && so that it runs even when ok is already false; the other way
  // round, its problems would go unreported after an earlier one. The same order is kept in the
  // parsers below.
  ok = file.ReadStyle(node, "style", dialogId, item.style) && ok;
  item.exStyle = 0;
  ok = file.ReadStyle(node, "exStyle", dialogId, item.exStyle) && ok;
  if (!ParseRect(node.attribute("rect").value(), item.rect))
    ok = file.Fail(node, dialogId, "<control> needs a rect \"x,y,width,height\"");
  item.caption = Utf16(node.attribute("caption").value());
  return ok;
}

bool ParseDialog(XmlFile& file, const pugi::xml_node& node, uint32_t id, DialogTemplate& t) {
  bool ok = file.CheckAttributes(node, id, {"id", "caption", "rect", "style", "exStyle"});
  t.caption = Utf16(node.attribute("caption").value());
  if (!ParseRect(node.attribute("rect").value(), t.rect))
    ok = file.Fail(node, id, "<dialog> needs a rect \"x,y,width,height\"");
  // A style attribute replaces the template's default style instead of adding to it, hence the
  // reset to 0. The exStyle below has no such reset: its parts are added to the default.
  if (node.attribute("style")) {
    t.style = 0;
    ok = file.ReadStyle(node, "style", id, t.style) && ok;
  }
  ok = file.ReadStyle(node, "exStyle", id, t.exStyle) && ok;
  bool hadFont = false;
  for (const pugi::xml_node& child : node.children()) {
    // Text between the elements is passed over without a problem.
    if (child.type() != pugi::node_element) continue;
    std::string_view name = child.name();
    if (name == "font") {
      if (hadFont) ok = file.Fail(child, id, "<dialog> has more than one <font>");
      hadFont = true;
      ok = ParseFont(file, child, id, t.font) && ok;
    } else if (name == "control") {
      DialogItemTemplate item;
      ok = ParseControl(file, child, id, item) && ok;
      // Runs before the control joins the list, so it is not compared with itself. The comparison
      // is within one dialog; another dialog may use the same ids.
      if (item.id != -1)
        for (const DialogItemTemplate& other : t.items)
          if (other.id == item.id)
            ok = file.Fail(child, id, "control id " + std::to_string(item.id) + " is used twice");
      // Added even when it has problems, so that later controls are still checked against its id.
      // The false result makes ParseTemplateFile drop the whole dialog.
      t.items.push_back(std::move(item));
    } else {
      ok = file.Fail(child, id, "<dialog> has an unknown element <" + std::string(name) + ">");
    }
  }
  return ok;
}

// Popups nest at most this deep; a deeper one is refused rather than read by ever deeper recursion.
constexpr int kMenuDepthLimit = 16;

// Reads the children of a <menu> or <popup> in document order and calls itself for each popup.
// depth is the level of those children: 1 directly under the menu, one more inside each popup.
bool ParseMenuItems(XmlFile& file, const pugi::xml_node& node, uint32_t menuId, std::vector<MenuItemTemplate>& items,
                    int depth = 1) {
  bool ok = true;
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    std::string_view name = child.name();
    MenuItemTemplate item;
    if (name == "separator") {
      item.kind = MenuItemTemplate::Kind::Separator;
      ok = file.CheckAttributes(child, menuId, {}) && ok;
    } else if (name == "item" || name == "popup") {
      bool isItem = name == "item";
      item.kind = isItem ? MenuItemTemplate::Kind::Command : MenuItemTemplate::Kind::Popup;
      // A popup takes neither id nor checked, so either one on it is reported as unknown.
      if (isItem)
        ok = file.CheckAttributes(child, menuId, {"id", "caption", "grayed", "checked"}) && ok;
      else
        ok = file.CheckAttributes(child, menuId, {"caption", "grayed"}) && ok;
      item.caption = Utf16(child.attribute("caption").value());
      if (item.caption.empty()) ok = file.Fail(child, menuId, "<" + std::string(name) + "> needs a caption");
      long long v = 0;
      if (isItem) {
        if (!ParseInteger(child.attribute("id").value(), v) || v < 1 || v > 0xFFFF)
          ok = file.Fail(child, menuId, "<item> needs an id from 1 to 65535");
        else
          item.id = static_cast<int>(v);
      }
      if (pugi::xml_attribute a = child.attribute("grayed"); a && !ParseBool(a.value(), item.grayed))
        ok = file.Fail(child, menuId, "grayed must be true or false");
      if (pugi::xml_attribute a = child.attribute("checked"); a && !ParseBool(a.value(), item.checked))
        ok = file.Fail(child, menuId, "checked must be true or false");
      if (isItem) {
        // Without this check elements nested in an <item> would vanish silently, as nothing
        // descends into it.
        for (const pugi::xml_node& sub : child.children())
          if (sub.type() == pugi::node_element) ok = file.Fail(sub, menuId, "<item> cannot hold elements");
      } else if (depth > kMenuDepthLimit) {
        ok = file.Fail(child, menuId, "<popup> nests more than " + std::to_string(kMenuDepthLimit) + " levels deep");
      } else {
        ok = ParseMenuItems(file, child, menuId, item.items, depth + 1) && ok;
      }
    } else {
      ok = file.Fail(child, menuId,
                     "<" + std::string(node.name()) + "> has an unknown element <" + std::string(name) + ">");
      // Skips the push below, as an unknown element has no kind of item to stand for.
      continue;
    }
    items.push_back(std::move(item));
  }
  return ok;
}

// Walks the top-level elements of a file: <root> holding <element id=...> templates.
template <typename T, typename ParseOne>
void ParseTemplateFile(const std::string& path, const char* root, const char* element,
                       std::vector<std::pair<uint32_t, T>>& out, std::vector<ResourceProblem>& problems,
                       ParseOne parseOne) {
  XmlFile file(path, problems);
  if (!file.Load()) return;
  pugi::xml_node top = file.Doc().document_element();
  if (std::string_view(top.name()) != root) {
    file.Fail(top, 0, std::string("the root element must be <") + root + ">");
    return;
  }
  // The result is not used: a stray attribute on the root is reported, but the templates under it
  // are still read.
  file.CheckAttributes(top, 0, {});
  for (const pugi::xml_node& node : top.children()) {
    if (node.type() != pugi::node_element) continue;
    if (std::string_view(node.name()) != element) {
      file.Fail(node, 0, "<" + std::string(root) + "> has an unknown element <" + node.name() + ">");
      continue;
    }
    uint32_t id = 0;
    if (!file.ReadTemplateId(node, id)) continue;
    T t;
    // parseOne has recorded the problems. As the template does not reach out, a later sound one
    // with the same id is accepted and not called a duplicate.
    if (!parseOne(file, node, id, t)) continue;
    // out carries over from file to file, so an id repeated in another file is found too. The
    // first definition stays and the later one is dropped with a problem.
    bool duplicate = std::any_of(out.begin(), out.end(), [id](const auto& e) { return e.first == id; });
    if (duplicate) {
      file.Fail(node, id, std::string(element) + " " + std::to_string(id) + " is defined twice");
      continue;
    }
    out.emplace_back(id, std::move(t));
  }
}

// A directory that does not exist gives an empty list and no problem. The extension has to match
// in case, so "A.XML" is not taken for ".xml".
std::vector<fs::path> FilesOf(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  boost::system::error_code ec;
  if (!fs::is_directory(dir, ec)) return files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == extension) files.push_back(it->path());
  // Directory order is unspecified; sorting makes it repeatable which of two files with the same
  // id comes first and wins.
  std::sort(files.begin(), files.end());
  return files;
}

// The id an icon file stands for: its name begins with the id, then ends or goes on after '-' or '_'.
std::optional<uint32_t> IconIdOf(const fs::path& file) {
  // "1044-valve.png" and "1044.PNG" both give 1044, "00012.svg" gives 12, and "1044b.png" gives
  // nothing, since a letter follows the digits.
  std::string ext = file.extension().string();
  for (char& c : ext) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (ext != ".png" && ext != ".svg") return std::nullopt;
  std::string stem = file.stem().string();
  size_t digits = 0;
  while (digits < stem.size() && stem[digits] >= '0' && stem[digits] <= '9') ++digits;
  // Five digits are enough for 65535; values such as 70000 that still pass are refused by the
  // range check below.
  if (digits == 0 || digits > 5) return std::nullopt;
  if (digits < stem.size() && stem[digits] != '-' && stem[digits] != '_') return std::nullopt;
  long long v = 0;
  if (!ParseInteger(std::string_view(stem).substr(0, digits), v) || v < 1 || v > 0xFFFF) return std::nullopt;
  return static_cast<uint32_t>(v);
}

// The one store behind the lookups. Its mutex guards all the other fields, and Current is the way
// to take it, since that also brings the contents up to date.
struct Templates {
  std::mutex mutex;
  bool loaded = false;
  // The dialogs are read at the first question about one: the main window needs only its menus.
  bool dialogsLoaded = false;
  // What LoadGeneration gave when the store was filled; a different value now means the contents
  // are stale.
  uint64_t generation = 0;
  std::string folder;
  std::map<uint32_t, DialogTemplate> dialogs;
  std::map<uint32_t, MenuTemplate> menus;
  // Icon id to the path of its file; the pictures themselves are not kept here.
  std::map<uint32_t, std::string> icons;
  std::vector<ResourceProblem> problems;
};

Templates& TheTemplates() {
  static Templates t;
  return t;
}

// The dialogs' problems come before the menus' and icons'.
void LoadDialogs(Templates& t) {
  // Set whatever the outcome, so files with problems are not parsed again at each lookup. The
  // caller holds the mutex.
  t.dialogsLoaded = true;
  std::vector<ResourceProblem> problems;
  std::vector<std::pair<uint32_t, DialogTemplate>> dialogs;
  for (const fs::path& file : FilesOf(fs::path(t.folder) / "dialogs", ".xml"))
    ParseTemplateFile<DialogTemplate>(file.string(), "dialogs", "dialog", dialogs, problems, ParseDialog);
  for (auto& [id, d] : dialogs) t.dialogs.emplace(id, std::move(d));
  t.problems.insert(t.problems.begin(), problems.begin(), problems.end());
}

// Starts the store afresh, with the mutex held by the caller. Dialogs are merely cleared and
// marked unread, so LoadDialogs fills them from the new folder when one is next asked for.
void Load(Templates& t) {
  t.folder = Folder();
  t.generation = LoadGeneration();
  t.loaded = true;
  t.dialogsLoaded = false;
  t.dialogs.clear();
  t.menus.clear();
  t.icons.clear();
  t.problems.clear();
  fs::path root(t.folder);

  std::vector<std::pair<uint32_t, MenuTemplate>> menus;
  for (const fs::path& file : FilesOf(root / "menus", ".xml")) ParseMenuFile(file.string(), menus, t.problems);
  for (auto& [id, m] : menus) t.menus.emplace(id, std::move(m));

  boost::system::error_code ec;
  fs::path iconDir = root / "icons";
  std::vector<fs::path> iconFiles;
  if (fs::is_directory(iconDir, ec))
    for (fs::directory_iterator it(iconDir, ec), end; !ec && it != end; it.increment(ec))
      iconFiles.push_back(it->path());
  std::sort(iconFiles.begin(), iconFiles.end());
  // In sorted order the first file of an id is kept, as emplace does not replace. With
  // "1044-a.png" and "1044.svg" the first stays and the second is reported. Files whose names give
  // no id are ignored without a problem.
  for (const fs::path& file : iconFiles) {
    std::optional<uint32_t> id = IconIdOf(file);
    if (!id) continue;
    if (!t.icons.emplace(*id, file.string()).second)
      t.problems.push_back({file.string(), 0, *id, "icon " + std::to_string(*id) + " has more than one file"});
  }
}

// Locks the templates, (re)loaded when the string module's folder was loaded since; with the dialogs read.
std::unique_lock<std::mutex> Current(Templates& t, bool dialogs = true) {
  std::unique_lock<std::mutex> lock(t.mutex);
  // Load has to come before the dialogs' check, because it resets dialogsLoaded. The caller must
  // keep the returned lock for as long as it reads t, and must not call another lookup meanwhile:
  // the mutex is not recursive.
  if (!t.loaded || t.generation != LoadGeneration()) Load(t);
  if (dialogs && !t.dialogsLoaded) LoadDialogs(t);
  return lock;
}

// Returns a copy, which stays usable after the caller's lock is gone. whyMissing may be null and
// is written only when the id is not found.
template <typename T>
std::optional<T> Find(const std::map<uint32_t, T>& map, const Templates& t, uint32_t id, const char* kind,
                      const char* folder, std::string* whyMissing) {
  auto it = map.find(id);
  if (it != map.end()) return it->second;
  if (whyMissing) {
    std::string text = std::string(kind) + " " + std::to_string(id) + " is not in the resource module (" +
                       (fs::path(t.folder) / folder).string() + ")";
    // The folder is compared as well as the id, since a menu and a dialog may share a number: a
    // lookup of dialog 5 must not quote a problem of menu 5. The first match replaces the plain
    // "is not in" text.
    for (const ResourceProblem& p : t.problems)
      if (p.id == id && p.file.find(std::string("/") + folder + "/") != std::string::npos) {
        text = std::string(kind) + " " + std::to_string(id) + " could not be read: " + p.Text();
        break;
      }
    *whyMissing = text;
  }
  return std::nullopt;
}

}  // namespace

// Gives "path:12: message", or "path: message" when the line is 0, as for a file that cannot be
// read.
std::string ResourceProblem::Text() const {
  std::string s = file;
  if (line > 0) s += ":" + std::to_string(line);
  return s + ": " + message;
}

// Applies the parts from left to right to the value passed in, so order counts. With style 3, "NOT
// 0x1|0x4" first clears bit 0, giving 2, then sets bit 2, giving 6. An empty part, as in "" or
// "A||B", is an error with an empty badToken.
bool ParseStyle(std::string_view text, uint32_t& style, std::string* badToken) {
  uint32_t value = style;
  while (true) {
    size_t bar = text.find('|');
    std::string_view token = Trim(text.substr(0, bar));
    bool clear = false;
    // NOT needs a space straight after it and applies to its own part alone, not to those after
    // the next bar.
    if (token.size() > 4 && token.substr(0, 4) == "NOT ") {
      clear = true;
      token = Trim(token.substr(4));
    }
    uint32_t bits = 0;
    long long number = 0;
    auto named = std::find_if(std::begin(kStyleNames), std::end(kStyleNames),
                              [token](const StyleName& s) { return s.name == token; });
    if (named != std::end(kStyleNames)) {
      bits = named->value;
    } else if (!token.empty() && ParseInteger(token, number) && number >= 0) {
      bits = static_cast<uint32_t>(number);
    } else {
      if (badToken) *badToken = std::string(token);
      return false;
    }
    value = clear ? (value & ~bits) : (value | bits);
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  // Stored at the very end, so a bad part anywhere leaves the caller's style unchanged.
  style = value;
  return true;
}

// Appends to both lists. Ids already in dialogs count as taken, so passing the same list for
// several files finds repeats between them.
void ParseDialogFile(const std::string& path, std::vector<std::pair<uint32_t, DialogTemplate>>& dialogs,
                     std::vector<ResourceProblem>& problems) {
  ParseTemplateFile<DialogTemplate>(path, "dialogs", "dialog", dialogs, problems, ParseDialog);
}

void ParseMenuFile(const std::string& path, std::vector<std::pair<uint32_t, MenuTemplate>>& menus,
                   std::vector<ResourceProblem>& problems) {
  ParseTemplateFile<MenuTemplate>(path, "menus", "menu", menus, problems,
                                  [](XmlFile& file, const pugi::xml_node& node, uint32_t id, MenuTemplate& m) {
                                    bool ok = file.CheckAttributes(node, id, {"id"});
                                    return ParseMenuItems(file, node, id, m.items) && ok;
                                  });
}

// False also for a dialog that is in a file but was dropped for its problems; FindDialogTemplate
// can tell the two cases apart.
bool HasDialogTemplate(uint32_t id) {
  Templates& t = TheTemplates();
  auto lock = Current(t);
  return t.dialogs.count(id) != 0;
}

std::optional<DialogTemplate> FindDialogTemplate(uint32_t id, std::string* whyMissing) {
  Templates& t = TheTemplates();
  auto lock = Current(t);
  return Find(t.dialogs, t, id, "dialog template", "dialogs", whyMissing);
}

// Ascending, as the map is ordered by id.
std::vector<uint32_t> DialogTemplateIds() {
  Templates& t = TheTemplates();
  auto lock = Current(t);
  std::vector<uint32_t> ids;
  for (const auto& entry : t.dialogs) ids.push_back(entry.first);
  return ids;
}

// Passing false leaves the dialog files unread, so a question about a menu does not pay for
// parsing them.
bool HasMenuTemplate(uint32_t id) {
  Templates& t = TheTemplates();
  auto lock = Current(t, false);
  return t.menus.count(id) != 0;
}

std::optional<MenuTemplate> FindMenuTemplate(uint32_t id, std::string* whyMissing) {
  Templates& t = TheTemplates();
  auto lock = Current(t, false);
  return Find(t.menus, t, id, "menu", "menus", whyMissing);
}

std::optional<std::string> IconFile(uint32_t id) {
  Templates& t = TheTemplates();
  auto lock = Current(t, false);
  auto it = t.icons.find(id);
  if (it == t.icons.end()) return std::nullopt;
  return it->second;
}

// Reads the dialogs first if need be, so that their problems are in the list as well; the result
// is a copy.
std::vector<ResourceProblem> TemplateProblems() {
  Templates& t = TheTemplates();
  auto lock = Current(t);
  return t.problems;
}

}  // namespace platform::resources
