// The base of script steps: a record with its type number in the step library, its texts for the script
// list, its editor, its entry in the script's recorded-data list and the records it compiles into.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"
#include "platform/win/WindowTypes.h"

class CScrAnlStep;
class CScrDataList;
class CScrScriptBase;

using ScrStepList = std::vector<std::unique_ptr<CScrAnlStep>>;

class CScrAnlStep : public CDataContainer {
 public:
  void SetDefaults() override {}
  uint8_t GetVersion() const override { return 1; }
  // The stored members after the version byte; reading knows the version read.
  virtual void ReadFields(CDataArchive& archive, uint8_t version) { (void)archive, (void)version; }
  virtual void WriteFields(CDataArchive& archive) { (void)archive; }
  virtual uint16_t GetTypeNumber() const = 0;
  virtual std::unique_ptr<CScrAnlStep> Clone() const = 0;
  virtual bool IsUserStep() const { return true; }
  // A check over the whole step list of the script.
  virtual bool CheckScript(const ScrStepList& steps) const {
    (void)steps;
    return true;
  }
  // Shows the step's editor; true on OK. alreadyRegistered: the step's data entry is in the list.
  virtual bool Edit(platform::win::Hwnd parent, bool editMode, CScrDataList& data, bool alreadyRegistered) {
    (void)parent, (void)editMode, (void)data, (void)alreadyRegistered;
    return false;
  }
  virtual void RegisterData(CScrDataList& data) { (void)data; }
  virtual void UnregisterData(CScrDataList& data) { (void)data; }
  virtual bool CanRegisterData(const CScrDataList& data) const {
    (void)data;
    return true;
  }
  virtual CStr GetDataName() const { return CStr(); }
  virtual CStr GetName() const { return CStr(); }
  virtual CStr GetSummary() const { return GetName(); }
  virtual CStr GetDescription() const { return GetSummary(); }
  virtual bool IsRecordStart() const { return false; }
  virtual bool IsRepeatStart() const { return false; }
  virtual std::unique_ptr<CScrAnlStep> CreateEndStep() const { return nullptr; }
  virtual int GetTextCount() const { return 0; }
  virtual CStr GetText(int index) const {
    (void)index;
    return CStr();
  }
  virtual CStr GetVariableText(int variable) const {
    (void)variable;
    return CStr();
  }
  virtual bool GetWaitSeconds(double& seconds) const {
    (void)seconds;
    return false;
  }
  virtual bool GetWaitMinutes(double& minutes) const {
    (void)minutes;
    return false;
  }
  // Appends the step's records; false when the buffer is full.
  bool Compile(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) { return Emit(buffer, prompt, data); }
  virtual bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) {
    (void)buffer, (void)prompt, (void)data;
    return true;
  }

  void SerializeMembers(CDataArchive& archive, uint8_t version) final {
    if (archive.IsStoring())
      WriteFields(archive);
    else
      ReadFields(archive, version);
  }
};

// The closing step of a record block.
class CScrAnlRecordStop : public CScrAnlStep {
 public:
  static constexpr uint32_t kNameTextId = 2653;
  explicit CScrAnlRecordStop(uint16_t typeNumber) : m_typeNumber(typeNumber) {}
  uint16_t GetTypeNumber() const override { return m_typeNumber; }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CScrAnlRecordStop>(*this); }
  bool IsUserStep() const override { return false; }
  CStr GetName() const override { return CStr::CStrFromId(kNameTextId); }
  bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) override;

 private:
  uint16_t m_typeNumber;
};

// The closing step of a repeat block.
class CScrAnlRepeatStop : public CScrAnlStep {
 public:
  static constexpr uint32_t kNameTextId = 2652;
  explicit CScrAnlRepeatStop(uint16_t typeNumber) : m_typeNumber(typeNumber) {}
  uint16_t GetTypeNumber() const override { return m_typeNumber; }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CScrAnlRepeatStop>(*this); }
  bool IsUserStep() const override { return false; }
  CStr GetName() const override { return CStr::CStrFromId(kNameTextId); }
  bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) override;

 private:
  uint16_t m_typeNumber;
};
