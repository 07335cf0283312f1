// The application class of this program: the product "K618", a default sample of the model "K614", and
// the sample files of the models K601, K603, K614, K618 and K607. It answers the start-up hooks of
// CBaseApp and wires every subsystem once.
#pragma once

#include <memory>
#include <vector>

#include "app/BaseApp.h"

class CHVMenu;
class COptionKeyTable;
class CSecuredMode;

class CK614App : public CBaseApp {
 public:
  CK614App();
  ~CK614App() override;

  int ExitInstance() override;

  // The program: the presentation backend, start-up, the paths of the command line to OpenFiles, the loop
  // and shut-down; answers the exit status.
  static int Main(int argc, char** argv);

  // The unit dialog of command 1100 on the menu with the program's seven unit groups (template 5375).
  static void SetUpUnits(CHVMenu* menu);

 protected:
  std::unique_ptr<CCoordSubset> CreateDefaultSample(const CFileSpec& file, int openMode) override;
  void SetUpModel() override;
  std::unique_ptr<CMainFrame> CreateMainFrame() override;
  std::unique_ptr<CFileTypeTable> CreateFileSubsystem() override;
  bool SetUpFileSubsystem(CFileTypeTable& files) override;
  bool StartSecuredMode() override;
  void SetUpFrame(CMainFrame& frame) override;
  void LateStartUp() override;
  std::unique_ptr<CLogUIInterface> CreateApplicationLog() override;
  std::unique_ptr<CInstanceMutexHolder> CreateInstanceMutex(const CStr& name) override;

 private:
  // The heat-of-adsorption notebook command 1178 with the services it asks of the shell.
  static void BindHeatOfAdsorption(CMainFrame& frame);

  std::unique_ptr<COptionKeyTable> m_optionKeys;
  std::unique_ptr<CSecuredMode> m_securedMode;
};
