/*
 * Puts the SPC command on a menu and runs it. InstallSpcMenuCommand binds two handlers to the
 * menu's event server: one greys or enables the item when the menu is initialised, the other runs
 * the command. The command gathers the registered families, converts the old data of families 2, 4
 * and 6, then shows a file selector and hands the chosen files to the main frame. The conversion
 * runs before the selector, so an options file it makes already exists when the files are listed.
 */
#include "reports/spc/run/SPCFilesCommand.h"

#include <set>
#include <vector>

#include "app/FileSubsystem.h"
#include "app/MainFrameBase.h"
#include "persistence/files/FileManager.h"
#include "platform/win/menus/Menus.h"
#include "reports/spc/old/OldSPCData.h"
#include "reports/spc/SPCReports.h"
#include "ui/fields/Menu.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

constexpr int32_t kSpcDirectoryKind = 21;
constexpr uint32_t kCaption = 1386;

// The program families of the registered file-attribute descriptions.
std::set<int> RegisteredFamilies() {
  // A set, so entries sharing a family count once; without a file manager it stays empty and the
  // command ends early.
  std::set<int> families;
  if (CFileManager* manager = CFileManager::GetFileManager())
    for (const SFAttrEntry& entry : manager->GetListingFilter()) families.insert(entry.value);
  return families;
}

}  // namespace

void InstallSpcMenuCommand(CHVMenu& menu) {
  // Only the address matters: it is the key under which the bindings are added and removed.
  // Removing first keeps a second install on the same menu from binding the command twice.
  static const char listener = 0;
  CEventServer& server = menu.GetEventServer();
  server.RemoveBindings(&listener, kEventMenuCommand);
  server.RemoveBindings(&listener, kEventMenuInit);
  server.AddBinding(&listener, kEventMenuCommand, kSpcFilesCommand, kSpcFilesCommand, [](zEvent*) {
    OpenSpcFilesCommand();
    return 1;
  });
  server.AddBinding(&listener, kEventMenuInit, 0, 0, [](zEvent* e) {
    if (e != nullptr && e->data != nullptr) UpdateSpcCommand(*static_cast<platform::win::Hmenu*>(e->data));
    return 0;
  });
}

void UpdateSpcCommand(platform::win::Hmenu menu) {
  const CFileSubsystem* files = GetFileSubsystem();
  // Without a file subsystem the user counts as unrestricted.
  const bool restricted = files && files->IsRestrictUser();
  platform::win::EnableMenuItem(menu, kSpcFilesCommand,
                                restricted ? platform::win::MF_GRAYED : platform::win::MF_ENABLED);
}

bool OpenSpcFilesCommand() {
  const std::set<int> families = RegisteredFamilies();
  if (families.empty()) return true;
  // This runs at every use of the command, but ConvertOldSpcData leaves an existing options file
  // alone. Family 2 gets variants 0 and 1, so no "_PSDHistory" file; families 4 and 6 get all
  // three.
  if (families.count(2) != 0)
    for (int variant : {0, 1}) ConvertOldSpcData(580, variant);
  if (families.count(4) != 0)
    for (int variant : {0, 1, 2}) ConvertOldSpcData(581, variant);
  if (families.count(6) != 0)
    for (int variant : {0, 1, 2}) ConvertOldSpcData(598, variant);
  SFileSelectMode mode = GetFileSelectMode(1);
  mode.SetTitleId(kCaption);
  mode.SetFilterText(CStr(u"*.SPC"));
  mode.SetListFlag(false);
  mode.SetOptionFlag(false);
  CFileSpec start;
  start.SetFolder(GetSpcFolder().GetFolder());
  start.SetFileName(CStr(u"*.SPC"));
  std::unique_ptr<CFileSelector> selector = MakeFileSelector(mode, start, &GetDirectoryInfo(kSpcDirectoryKind));
  for (int family : {2, 4, 5, 7, 6})
    if (families.count(family) == 0) selector->AddAttributeColumnsOfKind(family);
  if (!selector->RunSelection()) return false;
  const std::vector<CFileSpec> chosen = selector->GetSelectedFiles();
  if (chosen.empty()) return false;
  if (CMainFrameBase* frame = CMainFrameBase::GetMainFrame()) frame->OpenFiles(chosen);
  return true;
}
