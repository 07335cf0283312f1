// The user menu file and the entries it adds to the last popup of the main menu.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/frame/ShellDocuments.h"
#include "app/frame/UserMenuFile.h"
#include "app/MainFrame.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "platform/win/menus/Menus.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/Menu.h"

namespace {

namespace win = platform::win;
using K = SUserMenuLine::EKind;

// Flattens each parsed line to "kind|caption|target", so that a whole parse compares as one vector
// and a failure prints readably. A line without a target keeps its last bar, as in
// "header|Procedures|", and an end is "end||".
std::vector<std::string> Describe(const std::vector<SUserMenuLine>& lines) {
  std::vector<std::string> out;
  for (const SUserMenuLine& l : lines) {
    const char* kind = l.kind == K::kEntry ? "entry" : l.kind == K::kHeader ? "header" : "end";
    out.push_back(std::string(kind) + "|" + l.caption.ToUtf8() + "|" + l.target.ToUtf8());
  }
  return out;
}

// A '#' starts a comment only in the first column; after blanks it is caption text. A comma makes
// an entry, with blanks around both parts removed, and a line without one is a header. The line of
// spaces after entry A becomes an end. A line of 4095 characters stops the parse, so B is lost,
// while one of 4094 is still read as a header.
TEST(UserMenuFile, LinesBecomeEntriesHeadersAndEnds) {
  const struct {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"# only\r\n#comments\n\n", {}},
      {"  # not a comment\n", {"header|# not a comment|"}},
      {" &Manual , docs\\manual.pdf \r\nProcedures\nA,a.txt\n   \nB,b.txt",
       {"entry|&Manual|docs\\manual.pdf", "header|Procedures|", "entry|A|a.txt", "end||", "entry|B|b.txt"}},
      {"First\nSecond\n", {"header|First|", "header|Second|"}},
      {"Caf\xe9,x.txt\n", {"entry|Caf\xc3\xa9|x.txt"}},  // Windows-1252
      {"A,a\n" + std::string(4095, 'x') + "\nB,b\n", {"entry|A|a"}},
      {"A,a\n" + std::string(4094, 'x') + "\nB,b\n",
       {"entry|A|a", "header|" + std::string(4094, 'x') + "|", "entry|B|b"}},
  };
  for (const auto& c : cases) {
    // Some texts run to thousands of characters, so the failure trace shows only the first 40.
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(Describe(CUserMenuFile::Parse(c.text)), c.lines);
  }
}

// Targets are taken relative to the menu file's folder, with either slash as separator, and a
// leading backslash does not make them absolute. Steps that climb out are refused even when they
// first go down: "one\..\..\x" ends one level above the folder. A target that ends in a separator
// names no file.
TEST(UserMenuFile, TargetsStayUnderTheFolderOfTheFile) {
  const CFileSpec menu(u"/opt/help/menu.txt");
  const struct {
    const char16_t* target;
    const char16_t* resolved;  // null: refused
  } cases[] = {
      {u"a.pdf", u"/opt/help/a.pdf"},
      {u"\\a.pdf", u"/opt/help/a.pdf"},
      {u"one\\two\\c.pdf", u"/opt/help/one/two/c.pdf"},
      {u"one/two/c.pdf", u"/opt/help/one/two/c.pdf"},
      {u"..\\secret.txt", nullptr},
      {u"one\\..\\..\\x", nullptr},
      {u"one\\", nullptr},
      {u"", nullptr},
      // A wildcard names no file; in a folder step it would drop the folder from the path.
      {u"1?\u00A1,/v,", nullptr},
      {u"a*.pdf", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStr(c.target).ToUtf8());
    const auto file = CUserMenuFile::ResolveTarget(menu, CStr(c.target));
    if (!c.resolved) {
      EXPECT_FALSE(file.has_value());
    } else {
      // The value is read on the next line, so a refusal has to end the test here.
      ASSERT_TRUE(file.has_value());
      EXPECT_EQ(file->GetFullPath(), CStr(c.resolved));
    }
  }
}

class UserMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    // The window system is shared by all tests of the program, so it is reset before the frame
    // creates its windows.
    win::System().Reset();
    ResetUserMessagesForTest();
    ASSERT_TRUE(frame->Create(CStr(u"Main"), 128, &menu));
    std::filesystem::create_directories(folder.Path() / "one" / "two");
    for (const char* name : {"a.txt", "one/two/c.pdf"}) std::ofstream(folder.Path() / name) << "x";
  }
  void TearDown() override {
    frame->ReleaseMainMenu();
    // The launcher set by a test refers to that test's local vector, so it must not stay installed
    // after the test.
    SetShellLauncher(nullptr);
  }
  // Writes menu.txt and passes the path of help.html beside it: the frame looks for the menu file
  // in the folder of the file it is given. Binary mode keeps the line ends as written, and the
  // temporary stream is closed before the load reads the file.
  void Load(const std::string& text) {
    std::ofstream(folder.Path() / "menu.txt", std::ios::binary) << text;
    frame->LoadUserMenu(CFileSpec(CStr::FromUtf8((folder.Path() / "help.html").string())));
  }
  win::Hmenu HelpPopup() const {
    return win::GetSubMenu(frame->GetMenu(), win::GetMenuItemCount(frame->GetMenu()) - 1);
  }
  // The popup's items: "-" for separators, ">caption(n)" for submenus of n items, else the caption.
  std::vector<std::u16string> Items(win::Hmenu popup) const {
    std::vector<std::u16string> items;
    for (int i = 0; i < win::GetMenuItemCount(popup); ++i) {
      const unsigned state = win::GetMenuState(popup, static_cast<unsigned>(i), win::MF_BYPOSITION);
      const std::u16string text = win::GetMenuString(popup, static_cast<unsigned>(i), win::MF_BYPOSITION);
      // Separators are picked out first. A submenu's item count is written as one digit, so the
      // notation holds for up to nine items.
      if (state & win::MF_SEPARATOR)
        items.push_back(u"-");
      else if (const win::Hmenu sub = win::GetSubMenu(popup, i); sub != win::kNoMenu)
        items.push_back(u">" + text + u"(" + std::u16string(1, char16_t(u'0' + win::GetMenuItemCount(sub))) + u")");
      else
        items.push_back(text);
    }
    return items;
  }

  testsupport::TempFolder folder{"usermenu"};
  CHVMenu menu;
  // The frame is held by pointer so that a test can replace it with a fresh one. It is declared
  // after the menu and so is destroyed before it.
  std::unique_ptr<CMainFrame> frame = std::make_unique<CMainFrame>();
};

TEST_F(UserMenu, MissingFileAddsNothing) {
  const auto before = Items(HelpPopup());
  frame->LoadUserMenu(CFileSpec(CStr::FromUtf8((folder.Path() / "help.html").string())));
  EXPECT_EQ(Items(HelpPopup()), before);
}

TEST_F(UserMenu, EntriesGoBeforeTheLastItemBetweenSeparators) {
  std::vector<std::u16string> before = Items(HelpPopup());
  Load("# comments only\n");
  std::vector<std::u16string> expected = before;
  // A file with no entries still adds its two separators, side by side, before the popup's last
  // item.
  expected.insert(expected.end() - 1, {u"-", u"-"});
  EXPECT_EQ(Items(HelpPopup()), expected);
  EXPECT_TRUE(frame->GetUserMenuTargets().empty());

  // The first load has already changed this popup, so the second one starts on a new frame whose
  // menu matches the items saved in before.
  frame->ReleaseMainMenu();
  frame = std::make_unique<CMainFrame>();
  ASSERT_TRUE(frame->Create(CStr(u"Main"), 128, &menu));
  // Missing is dropped because gone.txt does not exist, and Out because it leaves the folder. Deep
  // closes Empty, which stays as a submenu of no items, and takes C. The blank line then ends
  // Deep.
  Load("&Readme,a.txt\nMissing,gone.txt\nEmpty\nDeep\nC,one\\two\\c.pdf\n  \nOut,..\\a.txt\n");
  expected = before;
  expected.insert(expected.end() - 1, {u"-", u"&Readme", u">Empty(0)", u">Deep(1)", u"-"});
  EXPECT_EQ(Items(HelpPopup()), expected);
  // Only entries that made it into the menu have a target: index 0 is a.txt and index 1 is c.pdf,
  // inside the submenu.
  ASSERT_EQ(frame->GetUserMenuTargets().size(), 2u);
  EXPECT_EQ(frame->GetUserMenuTargets()[1].GetFullPath(),
            CStr::FromUtf8((folder.Path() / "one" / "two" / "c.pdf").string()));

  // The entry's command opens its file with the shell, given as one argument.
  std::vector<std::string> opened;
  SetShellLauncher([&](const std::string& target) {
    opened.push_back(target);
    return 42;
  });
  win::System().SendMessage(frame->GetSafeHwnd(), win::WM_COMMAND, win::MakeWParam(1401, 0));
  EXPECT_EQ(opened, std::vector<std::string>{(folder.Path() / "one" / "two" / "c.pdf").string()});
}

}  // namespace
