// The command that creates or opens a heat-of-adsorption notebook, converting a legacy state file on the way.
#pragma once

#include <functional>
#include <memory>

#include "foundation/files/FileSpec.h"

class CNotebookDocument;

// What the command asks of its surroundings; each left empty takes the program's own: the settings folder
// of the defaults, the notebook folder of directory entry 22, the notebook file selector, and the
// notebook's own window.
struct SHOANotebookServices {
  // The settings folder and the notebook folder (path without file name).
  std::function<CFileSpec()> settingsFolder;
  std::function<CFileSpec()> notebookFolder;
  // Runs the notebook file selector (notebooks and legacy state files) from the initial file; answers the
  // chosen file, or the empty path when the user cancelled.
  std::function<CFileSpec(const CFileSpec& initialFile)> chooseFile;
  // Takes the opened notebook over and shows its window; false when it could not be shown.
  std::function<bool(std::unique_ptr<CNotebookDocument> notebook)> openWindow;
};

void SetHOANotebookServices(SHOANotebookServices services);

// Binds a menu command to its handler; installed by the shell before it calls CHOAReport::SetupMenuProcessing.
using MenuCommandBinder = std::function<void(uint32_t command, std::function<bool()> handler)>;
void SetMenuCommandBinder(MenuCommandBinder binder);

inline constexpr uint32_t kHOANotebookCommand = 1178;

// Copies the oldest state file ("hoastate" in the settings folder) next to it as a ".HOA" file (into its
// "data" folder when there is one) and tells the user; answers the selector's initial file.
CFileSpec MigrateLegacyHoaState(const CFileSpec& settingsFolder, const CFileSpec& notebookFolder);
// The notebook file selector: notebooks and legacy state files from the initial file, a new name accepted;
// the last chosen file, or the empty path when the user cancelled.
CFileSpec ChooseNotebookFile(const CFileSpec& initialFile);
// Creates or opens a notebook through the file selector; true when one was opened.
bool OpenHeatOfAdsorptionNotebook(int reportTypeId);
