// CCommInstInitBase: what a unit's start-up protocol asks of the object that starts the unit: its name,
// the end of the protocol (Finish, Abandon), errors and questions for the user, the texts of the start-up
// status, and the decision when the analyzer stops answering. It owns the unit's link.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Str.h"
#include "instrument/model/Instrument.h"
#include "instrument/units/InstrumentSystemBase.h"
#include "platform/win/WindowSystem.h"

class CModelessOwner;

class CCommInstInitBase : public CInstrumentComBase, public CInstrumentOwner {
 public:
  static constexpr uint32_t kTextAbandoned = 2017;
  static constexpr uint32_t kTextUpdateQuestion = 2361;
  // The missed status answers after which a unit is shut down.
  static constexpr uint32_t kLinkTroubleLimit = 12;

  CCommInstInitBase();
  ~CCommInstInitBase() override;

  virtual CStr GetUnitName() const = 0;
  // Once per unit: true starts the script channel, false abandons the start-up.
  virtual void Finish(bool success) = 0;
  virtual void Abandon() = 0;
  // From the 12th missed answer on: the unit's systems are shut down and the link is taken over (true).
  bool OnLinkTrouble(uint32_t missed) override;
  // A pop-up message of the string formatted with the unit name, severity 2.
  virtual void ShowError(uint32_t stringId);
  virtual uint32_t GetUpdateQuestionId() const { return kTextUpdateQuestion; }
  // A Yes/No question over the status dialog (or the main window). No when the unit leaves meanwhile (the
  // asker then goes no further: IsLeaving).
  virtual SMessageReply Ask(const CStr& text);

  // The modeless status dialog over the main window (none without one); closing it abandons.
  void OpenStatusDialog(const CStr& title);
  platform::win::Hwnd GetStatusDialogWindow() const;
  // Closes and forgets the dialog; nothing when none is open.
  void ReleaseStatusDialog();
  // The status texts, kept and shown in the dialog.
  virtual void SetStatusText(const CStr& text);
  void SetStatusTextId(uint32_t stringId);
  virtual void SetBootBlockText(const CStr& text);
  virtual void SetFirmwareText(const CStr& text);
  const CStr& GetStatusText() const { return m_statusText; }
  uint32_t GetStatusTextId() const { return m_statusTextId; }
  const CStr& GetBootBlockText() const { return m_bootBlockText; }
  const CStr& GetFirmwareText() const { return m_firmwareText; }

 private:
  CStr m_statusText;
  uint32_t m_statusTextId = 0;
  CStr m_bootBlockText;
  CStr m_firmwareText;
  std::shared_ptr<CModelessOwner> m_dialog;
};
