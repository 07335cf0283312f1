// A file subsystem for tests that knows one default object: every type's record names that document.
#pragma once

#include "app/FileSubsystem.h"

class CDefaultObjectFileSubsystem : public CFileSubsystem {
 public:
  // Installs itself for as long as it lives, so a test only needs to keep the object in scope. The
  // document comes in as a plain pointer and has to stay alive meanwhile.
  explicit CDefaultObjectFileSubsystem(CCoordSubset* document) {
    m_info.defaultSubset = document;
    Install(this);
  }
  ~CDefaultObjectFileSubsystem() override { Uninstall(this); }
  const SFileTypeInfo& GetFileTypeInfo(uint16_t) const override { return m_info; }
  // Setters ignore their argument, so code under test cannot replace the default object.
  void SetFileTypeInfo(const SFileTypeInfo&) override {}
  uint16_t GetEditMode() const override { return 0; }
  void SetEditMode(uint16_t) override {}
  int32_t GetDefaultView() const override { return 0; }
  void SetDefaultView(int32_t) override {}
  uint8_t GetRestricted() const override { return 0; }
  void SetRestricted(uint8_t) override {}
  int32_t NextUntitledNumber() override { return 0; }
  int32_t GetUntitledCounter() const override { return 0; }

 private:
  SFileTypeInfo m_info;
};
