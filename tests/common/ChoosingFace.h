// A file-selector presentation that plays the user: it goes to the folder, selects the names and presses
// OK. No names: the user cancels.
#pragma once

#include <utility>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectSession.h"

class CChoosingFace : public CFileSelectFace {
 public:
  CChoosingFace(CFileSpec folder, std::vector<CStr> names) : m_folder(std::move(folder)), m_names(std::move(names)) {}
  bool Run(CFileSelectSession& session) override {
    if (m_names.empty()) return false;
    session.ChangeFolder(m_folder);
    session.SelectFiles(m_names);
    return session.PressOk() == CFileSelectSession::kAccepted;
  }
  bool EditDestination(CReportDest&, bool, bool) override { return true; }

 private:
  CFileSpec m_folder;
  std::vector<CStr> m_names;
};
