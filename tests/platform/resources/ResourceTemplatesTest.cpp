/*
 * Checks that dialog templates, menu templates and icons are read from a resource folder, and that
 * faults are reported with their place instead of spoiling the sound entries beside them. Some
 * tests parse one file directly and look at the templates and problems it yields; others load a
 * whole folder and ask by id, which also covers clashes between files and the reasons given for a
 * missing template. The loaded folder and the window system are shared by the whole process, so
 * tests that change them load or reset them for themselves. The program's own resource files are
 * checked as well, not just small made-up ones.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/WindowSystem.h"

namespace stdfs = std::filesystem;
namespace res = platform::resources;

namespace {

const std::string kTemplateSourceResources = ALDRANE_SOURCE_DIR "/resources";

// A resource folder of its own; the program's folder is loaded again afterwards.
class ResourceFolder : public ::testing::Test {
 protected:
  // Put opens a file but creates no folders, so the folders it writes to must exist first.
  void SetUp() override {
    stdfs::create_directories(dir / "strings");
    stdfs::create_directories(dir / "dialogs");
    stdfs::create_directories(dir / "menus");
    stdfs::create_directories(dir / "icons");
  }
  // The loaded folder outlives the test, so without this a later test would still look up ids in
  // the temporary one. TearDown runs before the fixture's members are destroyed, so the switch
  // comes while the folder's path object still exists.
  void TearDown() override { res::LoadFolder(kTemplateSourceResources); }
  // Opening the stream replaces a file of the same name, which lets a test write a second version
  // and load again.
  void Put(const std::string& relative, const std::string& bytes) const {
    std::ofstream(dir / relative, std::ios::binary) << bytes;
  }
  void Use() const { res::LoadFolder(dir.string()); }
  // Writes the text as one dialog file and parses that file alone, leaving the loaded folder as it
  // was. The problems are new on each call, but out belongs to the caller and is not cleared here.
  std::vector<res::ResourceProblem> ParseDialogs(const std::string& xml,
                                                 std::vector<std::pair<uint32_t, res::DialogTemplate>>& out) {
    Put("dialogs/t.xml", xml);
    std::vector<res::ResourceProblem> problems;
    res::ParseDialogFile((dir / "dialogs/t.xml").string(), out, problems);
    return problems;
  }

  // Members are initialised in the order they are declared, and dir takes its value from tmp, so
  // tmp has to stay first.
  testsupport::TempFolder tmp{"resources-"};
  stdfs::path dir = tmp.Path();
};

std::string Dialogs(const std::string& body) { return "<dialogs>\n" + body + "\n</dialogs>\n"; }

TEST(ResourceTemplates, EveryFileOfTheModuleLoads) {
  for (const char* kind : {"dialogs", "menus"}) {
    for (const auto& entry : stdfs::directory_iterator(stdfs::path(kTemplateSourceResources) / kind)) {
      if (entry.path().extension() != ".xml") continue;
      std::vector<res::ResourceProblem> problems;
      size_t count = 0;
      if (std::string(kind) == "dialogs") {
        std::vector<std::pair<uint32_t, res::DialogTemplate>> dialogs;
        res::ParseDialogFile(entry.path().string(), dialogs, problems);
        count = dialogs.size();
      } else {
        std::vector<std::pair<uint32_t, res::MenuTemplate>> menus;
        res::ParseMenuFile(entry.path().string(), menus, problems);
        count = menus.size();
      }
      // Each problem becomes a failure of its own and the loop goes on, so one run names the
      // faults of all the files.
      for (const auto& p : problems) ADD_FAILURE() << p.Text();
      EXPECT_GT(count, 0u) << entry.path();
    }
  }
  // Loading the folder as a whole also finds faults that no single file shows, such as one id
  // defined in two files.
  res::LoadFolder(kTemplateSourceResources);
  for (const auto& p : res::TemplateProblems()) ADD_FAILURE() << p.Text();
  EXPECT_TRUE(res::HasDialogTemplate(1385));
  EXPECT_TRUE(res::HasMenuTemplate(128));
}

TEST(ResourceTemplates, ModuleTemplateMakesADialogOfTheWindowLayer) {
  using namespace platform::win;
  // The window system is global, so windows left by an earlier test are cleared first, and this
  // test's own are cleared at the end.
  System().Reset();
  res::LoadFolder(kTemplateSourceResources);
  auto t = res::FindDialogTemplate(1385);
  ASSERT_TRUE(t);
  Hwnd dlg = CreateDialogIndirect(*t, kNoWindow, nullptr);
  ASSERT_NE(dlg, kNoWindow);
  WindowSystem& s = System();
  EXPECT_EQ(s.GetWindowText(dlg), t->caption);
  for (int id : {100, 101, 102, 103, int{IDOK}, int{IDCANCEL}}) EXPECT_NE(s.GetDlgItem(dlg, id), kNoWindow) << id;
  EXPECT_EQ(s.GetClassName(s.GetDlgItem(dlg, 102)), u"ComboBox");
  // Starting from no control gives the first tab stop, 100. The next step goes from 100 to 102,
  // passing over 101, so the tab stops and item order of the template must survive into the window
  // layer.
  EXPECT_EQ(GetNextDlgTabItem(dlg, kNoWindow, false), s.GetDlgItem(dlg, 100));
  EXPECT_EQ(GetNextDlgTabItem(dlg, s.GetDlgItem(dlg, 100), false), s.GetDlgItem(dlg, 102));
  s.DestroyWindow(dlg);
  System().Reset();
}

TEST_F(ResourceFolder, DialogIsReadWholeWithControlsInTabOrder) {
  std::vector<std::pair<uint32_t, res::DialogTemplate>> out;
  // The id -1 appears on two controls on purpose: labels may share it, while any repeated ordinary
  // id is a fault. The controls must come out in file order, since that is their tab order.
  auto problems = ParseDialogs(Dialogs(R"(
  <dialog id="7" caption="Caf&#233; &amp; more" rect="3,4,200,100" style="WS_CHILD|DS_CONTROL" exStyle="0x10000">
    <font face="DejaVu Sans" size="9" weight="700" italic="true"/>
    <control id="-1" class="Static" rect="1,2,30,8" caption="&amp;Name:"/>
    <control id="1000" class="Edit" style="ES_AUTOHSCROLL|WS_TABSTOP|NOT WS_VISIBLE" exStyle="WS_EX_CLIENTEDGE"
             rect="40,2,60,12"/>
    <control id="-1" class="Static" rect="1,20,30,8"/>
  </dialog>
  <dialog id="8" rect="0,0,10,10"/>)"),
                               out);
  // The message is evaluated only when the assertion fails, that is when the list is not empty, so
  // problems[0] exists whenever it is read.
  ASSERT_TRUE(problems.empty()) << problems[0].Text();
  ASSERT_EQ(out.size(), 2u);
  const res::DialogTemplate& d = out[0].second;
  EXPECT_EQ(out[0].first, 7u);
  EXPECT_EQ(d.caption, u"Caf\u00e9 & more");
  EXPECT_EQ(d.style, 0x40000000u | 0x400u);  // replaces the default
  EXPECT_EQ(d.exStyle, 0x10000u);
  EXPECT_EQ(d.rect.x, 3);
  EXPECT_EQ(d.rect.y, 4);
  EXPECT_EQ(d.rect.cx, 200);
  EXPECT_EQ(d.rect.cy, 100);
  EXPECT_EQ(d.font.face, u"DejaVu Sans");
  EXPECT_EQ(d.font.pointSize, 9);
  EXPECT_EQ(d.font.weight, 700);
  EXPECT_TRUE(d.font.italic);
  ASSERT_EQ(d.items.size(), 3u);
  EXPECT_EQ(d.items[0].id, -1);
  EXPECT_EQ(d.items[0].className, u"Static");
  EXPECT_EQ(d.items[0].style, 0x10000000u);  // visible by default
  EXPECT_EQ(d.items[0].caption, u"&Name:");
  EXPECT_EQ(d.items[1].id, 1000);
  // A control's style text is applied on top of the visible default 0x10000000, unlike a dialog's,
  // which replaces its default. Here 0x80 and 0x10000 are added and the visible bit is taken away.
  EXPECT_EQ(d.items[1].style, 0x80u | 0x10000u);  // NOT WS_VISIBLE cleared the default
  EXPECT_EQ(d.items[1].exStyle, 0x200u);
  EXPECT_EQ(d.items[1].rect.cx, 60);
  EXPECT_EQ(d.items[1].rect.cy, 12);
  EXPECT_EQ(d.items[2].rect.y, 20);

  const res::DialogTemplate& plain = out[1].second;  // defaults
  EXPECT_EQ(plain.style, res::DialogTemplate().style);
  EXPECT_EQ(plain.font.face, u"MS Shell Dlg 2");
  EXPECT_EQ(plain.font.pointSize, 8);
}

// Each body holds one fault and must give exactly one problem, so a fault may not set off
// follow-up messages. The ids 0 and 70000 lie on either side of the accepted range from 1 to
// 65535.
TEST_F(ResourceFolder, FaultyDialogIsLeftOutAndNamed) {
  struct Case {
    const char* body;
    const char* message;
  } cases[] = {
      {R"(<dialog id="9" rect="0,0,10,10" style="WS_CHILD|WS_BOGUS"/>)", "unknown part \"WS_BOGUS\""},
      {R"(<dialog id="9"/>)", "needs a rect"},
      {R"(<dialog id="9" rect="0,0,-5,10"/>)", "needs a rect"},
      {R"(<dialog id="9" rect="0,0,10"/>)", "needs a rect"},
      {R"(<dialog id="9" rect="1,2,3,4,5"/>)", "needs a rect"},
      {R"(<dialog id="0" rect="0,0,10,10"/>)", "needs an id from 1 to 65535"},
      {R"(<dialog id="70000" rect="0,0,10,10"/>)", "needs an id from 1 to 65535"},
      {R"(<dialog id="9" rect="0,0,10,10" capton="x"/>)", "unknown attribute \"capton\""},
      {R"(<dialog id="9" rect="0,0,10,10"><control id="5" rect="0,0,1,1"/></dialog>)", "needs a class"},
      {R"(<dialog id="9" rect="0,0,10,10"><control class="Edit" rect="0,0,1,1"/></dialog>)", "needs an id"},
      {R"(<dialog id="9" rect="0,0,10,10"><control id="5" class="Edit" rect="0,0,1,1"/> <control id="5" class="Edit" rect="0,0,1,1"/></dialog>)",
       "control id 5 is used twice"},
      {R"(<dialog id="9" rect="0,0,10,10"><font size="0"/></dialog>)", "font size"},
      {R"(<dialog id="9" rect="0,0,10,10"><button/></dialog>)", "unknown element <button>"},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<uint32_t, res::DialogTemplate>> out;
    auto problems = ParseDialogs(Dialogs(std::string("<dialog id=\"3\" rect=\"0,0,5,5\"/>\n  ") + c.body), out);
    ASSERT_EQ(problems.size(), 1u) << c.body;
    EXPECT_NE(problems[0].message.find(c.message), std::string::npos) << problems[0].Text();
    EXPECT_EQ(problems[0].line, 3) << c.body;
    ASSERT_EQ(out.size(), 1u) << c.body;  // the sound template of the file stays
    EXPECT_EQ(out[0].first, 3u);
  }
}

TEST_F(ResourceFolder, BrokenFilesAreReportedWithTheirLine) {
  std::vector<std::pair<uint32_t, res::DialogTemplate>> out;
  auto problems = ParseDialogs("<dialogs>\n<dialog id=\"1\" rect=\"0,0,1,1\">\n</dialogs>\n", out);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("not well-formed"), std::string::npos);
  EXPECT_EQ(problems[0].line, 3);
  EXPECT_TRUE(out.empty());

  problems = ParseDialogs("<menus><menu id=\"1\"/></menus>", out);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("root element must be <dialogs>"), std::string::npos);

  // ParseDialogFile is called directly here, since the helper would first create the file that has
  // to be missing. The list is emptied so that the count covers this call alone.
  problems.clear();
  res::ParseDialogFile((dir / "dialogs/none.xml").string(), out, problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("cannot be read"), std::string::npos);
}

TEST_F(ResourceFolder, LookupByIdAndWhyATemplateIsMissing) {
  Put("dialogs/a.xml", Dialogs(R"(<dialog id="100" caption="A" rect="0,0,10,10"/>
  <dialog id="200" rect="0,0,10,10" style="WS_NOPE"/>)"));
  Put("dialogs/b.xml", Dialogs(R"(<dialog id="100" caption="B" rect="0,0,10,10"/>
  <dialog id="300" caption="C" rect="0,0,10,10"/>)"));
  Put("dialogs/notes.txt", "<dialogs><dialog id=\"400\" rect=\"0,0,1,1\"/></dialogs>");
  Use();

  EXPECT_TRUE(res::HasDialogTemplate(100));
  EXPECT_TRUE(res::HasDialogTemplate(300));
  EXPECT_FALSE(res::HasDialogTemplate(200));
  EXPECT_FALSE(res::HasDialogTemplate(400));               // only .xml files are read
  EXPECT_EQ(res::FindDialogTemplate(100)->caption, u"A");  // the first file wins; the second is a fault
  EXPECT_EQ(res::DialogTemplateIds(), (std::vector<uint32_t>{100, 300}));

  // An id that was never defined and one whose definition was faulty are both missing, but the
  // reasons differ: the first names the folder searched, the second the file and line to mend.
  std::string why;
  EXPECT_FALSE(res::FindDialogTemplate(999, &why));
  EXPECT_NE(why.find("dialog template 999 is not in the resource module"), std::string::npos) << why;
  EXPECT_NE(why.find((dir / "dialogs").string()), std::string::npos) << why;
  EXPECT_FALSE(res::FindDialogTemplate(200, &why));
  EXPECT_NE(why.find("dialog template 200 could not be read"), std::string::npos) << why;
  EXPECT_NE(why.find("a.xml:3"), std::string::npos) << why;

  auto problems = res::TemplateProblems();
  // The two problems are the unknown style in a.xml and the second dialog 100 in b.xml, in the
  // order the files are read. The text file adds none.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[1].message.find("dialog 100 is defined twice"), std::string::npos) << problems[1].Text();

  // Loading the folder again reads the templates again.
  Put("dialogs/b.xml", Dialogs(R"(<dialog id="500" rect="0,0,10,10"/>)"));
  Use();
  // Dialog 300 stood only in the old b.xml, so finding it now would mean that templates of the
  // earlier load were kept.
  EXPECT_FALSE(res::HasDialogTemplate(300));
  EXPECT_TRUE(res::HasDialogTemplate(500));
}

TEST_F(ResourceFolder, MenusNestAndFaultsAreNamed) {
  // Menu 128 is sound and must load although three faulty menus share its file: 129 has an item
  // without an id, 130 an item inside an item, and 131 a popup with neither caption nor content.
  // The flags are written once as true and once as 1, and both must count as set.
  Put("menus/m.xml", R"(<menus>
  <menu id="128">
    <popup caption="&amp;File">
      <item id="57601" caption="&amp;Open...&#9;Ctrl+O"/>
      <separator/>
      <popup caption="Recent" grayed="true"><item id="1400" caption="a.smp" checked="1"/></popup>
    </popup>
    <item id="1105" caption="Top"/>
  </menu>
  <menu id="129"><item caption="no id"/></menu>
  <menu id="130"><item id="5" caption="x"><item id="6" caption="y"/></item></menu>
  <menu id="131"><popup/></menu>
</menus>)");
  Use();
  auto menu = res::FindMenuTemplate(128);
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->items.size(), 2u);
  const res::MenuItemTemplate& file = menu->items[0];
  EXPECT_EQ(file.kind, res::MenuItemTemplate::Kind::Popup);
  EXPECT_EQ(file.caption, u"&File");
  ASSERT_EQ(file.items.size(), 3u);
  EXPECT_EQ(file.items[0].id, 57601);
  // The character reference &#9; in the file becomes a real tab, which parts the label from the
  // shortcut text.
  EXPECT_EQ(file.items[0].caption, u"&Open...\tCtrl+O");
  EXPECT_EQ(file.items[1].kind, res::MenuItemTemplate::Kind::Separator);
  EXPECT_TRUE(file.items[2].grayed);
  ASSERT_EQ(file.items[2].items.size(), 1u);
  EXPECT_TRUE(file.items[2].items[0].checked);
  EXPECT_EQ(menu->items[1].id, 1105);

  std::string why;
  for (uint32_t bad : {129u, 130u, 131u}) {
    EXPECT_FALSE(res::FindMenuTemplate(bad, &why)) << bad;
    EXPECT_NE(why.find("menu " + std::to_string(bad) + " could not be read"), std::string::npos) << why;
  }
  EXPECT_FALSE(res::FindMenuTemplate(1, &why));
  EXPECT_NE(why.find("menu 1 is not in the resource module"), std::string::npos) << why;
}

// Builds menu 7 with depth popups, one inside the other, and a single item with id 9 in the
// innermost, so a test can tell that the full depth was read.
std::string NestedPopups(int depth) {
  std::string xml = "<menus><menu id=\"7\">";
  for (int i = 0; i < depth; ++i) xml += "<popup caption=\"p\">";
  xml += "<item id=\"9\" caption=\"i\"/>";
  for (int i = 0; i < depth; ++i) xml += "</popup>";
  return xml + "</menu></menus>";
}

TEST_F(ResourceFolder, PopupNestingIsBounded) {
  // 16 is the deepest nesting accepted and 17 the first refused. At 300,000 levels, code that
  // recursed once per level without a limit could run out of stack, so the bound has to take
  // effect while reading and not after.
  for (int depth : {300'000, 16, 17}) {
    SCOPED_TRACE(depth);
    Put("menus/deep.xml", NestedPopups(depth));
    std::vector<std::pair<uint32_t, res::MenuTemplate>> menus;
    std::vector<res::ResourceProblem> problems;
    res::ParseMenuFile((dir / "menus/deep.xml").string(), menus, problems);
    if (depth == 16) {
      ASSERT_EQ(menus.size(), 1u);
      EXPECT_TRUE(problems.empty());
      // The pointer starts at the outermost popup, level 1, and 15 steps bring it to level 16,
      // whose first entry is the item.
      const res::MenuItemTemplate* item = &menus[0].second.items.at(0);
      for (int i = 1; i < depth; ++i) item = &item->items.at(0);
      EXPECT_EQ(item->items.at(0).id, 9);
    } else {
      EXPECT_TRUE(menus.empty());
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_EQ(problems[0].id, 7u);
      EXPECT_NE(problems[0].message.find("nests more than 16 levels"), std::string::npos) << problems[0].Text();
    }
  }
}

TEST_F(ResourceFolder, IconFileById) {
  // The id is the number at the start of the name, followed by the extension or by a dash or
  // underscore, so 12x.png gives no icon 12. The extension may be in capitals, .ico is not taken,
  // and 0 is not an id.
  for (const char* name : {"201.svg", "204-frame.PNG", "300_x.png", "12x.png", "readme.txt", "400.ico", "0.png"})
    Put(std::string("icons/") + name, "x");
  // Written after 201.svg although it comes first by name, so the choice below cannot rest on the
  // order in which the files were made.
  Put("icons/201.png", "x");
  Use();
  EXPECT_EQ(res::IconFile(201), (dir / "icons/201.png").string());  // first in name order
  EXPECT_EQ(res::IconFile(204), (dir / "icons/204-frame.PNG").string());
  EXPECT_EQ(res::IconFile(300), (dir / "icons/300_x.png").string());
  for (uint32_t none : {0u, 12u, 400u, 999u}) EXPECT_FALSE(res::IconFile(none)) << none;
  auto problems = res::TemplateProblems();
  // Names that do not fit are passed over without a problem; only the two files for 201 are
  // reported.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].message.find("icon 201 has more than one file"), std::string::npos);
}

// ParseStyle changes the value it is given: names and numbers add bits, and NOT removes them. From
// 0x10000000, the text NOT WS_VISIBLE|WS_GROUP clears that bit and sets 0x00020000. BS_PUSHBUTTON
// is 0, so the starting 7 stays. An empty part after the last bar, a name in small letters and a
// negative number are refused.
TEST(ResourceTemplates, StyleTexts) {
  struct Case {
    const char* text;
    uint32_t start;
    bool ok;
    uint32_t result;
  } cases[] = {
      {"WS_CHILD | WS_TABSTOP", 0, true, 0x40010000},
      {"0x10|8", 0, true, 0x18},
      {"NOT WS_VISIBLE|WS_GROUP", 0x10000000, true, 0x00020000},
      {"BS_PUSHBUTTON", 7, true, 7},
      {"WS_CHILD|", 0, false, 0},
      {"ws_child", 0, false, 0},
      {"-1", 0, false, 0},
  };
  for (const Case& c : cases) {
    uint32_t style = c.start;
    EXPECT_EQ(res::ParseStyle(c.text, style), c.ok) << c.text;
    // After a refused text the value is not checked, so nothing here promises that it is
    // unchanged.
    if (c.ok) {
      EXPECT_EQ(style, c.result) << c.text;
    }
  }
}

}  // namespace
