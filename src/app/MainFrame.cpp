#include "app/MainFrame.h"

#include <algorithm>

CMainFrame::~CMainFrame() { Uninstall(this); }

CCoordSubset* CMainFrame::GetActiveDocument(uint16_t /*typeId*/, int /*flag*/) { return nullptr; }

void CMainFrame::AddModelessOwner(platform::win::Hwnd window) {
  if (!HasModelessOwner(window)) m_modelessOwners.push_back(window);
}

void CMainFrame::RemoveModelessOwner(platform::win::Hwnd window) {
  m_modelessOwners.erase(std::remove(m_modelessOwners.begin(), m_modelessOwners.end(), window), m_modelessOwners.end());
}

bool CMainFrame::HasModelessOwner(platform::win::Hwnd window) const {
  return std::find(m_modelessOwners.begin(), m_modelessOwners.end(), window) != m_modelessOwners.end();
}

bool CMainFrame::IsFileOpen(const CFileSpec& /*file*/) const { return false; }

void CMainFrame::RememberFile(const CStr& path) {
  if (!IsRememberedFile(path)) m_knownFiles.push_back(path);
}

bool CMainFrame::IsRememberedFile(const CStr& path) const {
  return std::find(m_knownFiles.begin(), m_knownFiles.end(), path) != m_knownFiles.end();
}

bool CMainFrame::SaveContainerAs(CContainer& /*container*/, int /*flag*/) { return false; }
