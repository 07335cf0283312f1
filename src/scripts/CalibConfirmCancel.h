// CCalibConfirmCancel: the question before a running calibration is cancelled. The first request opens the
// modeless question (dialog 1145) and is refused; once the user has confirmed, the wizard's cancel runs again
// and the request is granted, writing the cancel text into the unit's log.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/text/Str.h"
#include "platform/win/WindowTypes.h"

class CModelessOwner;

class CCalibConfirmCancel {
 public:
  static constexpr uint32_t kTemplate = 1145;
  static constexpr uint32_t kTextQuestion = 2283;
  static constexpr int kQuestionControl = 100;

  // cancel: the wizard's cancel, run again once confirmed; logEvent: writes a calibration event now.
  CCalibConfirmCancel(std::function<void()> cancel, std::function<void(const CStr&)> logEvent,
                      platform::win::Hwnd parent, const CStr& logText, const CStr& text1 = CStr(),
                      const CStr& text2 = CStr(), const CStr& question = CStr());
  ~CCalibConfirmCancel();
  CCalibConfirmCancel(const CCalibConfirmCancel&) = delete;
  CCalibConfirmCancel& operator=(const CCalibConfirmCancel&) = delete;

  // True once confirmed (the log text is written then); otherwise opens the question unless it is open.
  bool ConfirmCancel();
  // The user's Yes: confirmed, then the wizard's cancel.
  void Confirm();
  bool IsConfirmed() const { return m_confirmed; }
  bool IsQuestionOpen() const;
  platform::win::Hwnd GetQuestionWindow() const;
  const CStr& GetQuestion() const { return m_question; }

 private:
  std::function<void()> m_cancel;
  std::function<void(const CStr&)> m_logEvent;
  platform::win::Hwnd m_parent;
  CStr m_logText;
  CStr m_text1;
  CStr m_text2;
  CStr m_question;
  std::shared_ptr<CModelessOwner> m_dialog;
  bool m_confirmed = false;
};
