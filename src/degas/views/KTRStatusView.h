// CKTRStatusView: a degas unit's six ports, each with its title and status text, and three commands sent
// straight to the unit: stop (asked first), continue (asked first) and the third button (hold, or resume a
// port that waits or is held). It redraws when the operation-status fan-out reports a change.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "degas/KTRLayouts.h"
#include "degas/unit/OperKTRSrc.h"
#include "foundation/messages/UserMessage.h"
#include "platform/win/dialogs/LayoutCheck.h"
#include "ui/views/DrawView.h"

class CHVButtonField;
class CInstrumentKTR;

// What the three buttons of a port show for its status code.
struct SKTRPortButtons {
  bool stop = false;
  bool proceed = false;  // continue
  bool third = false;
  uint32_t thirdText = 8525;
  static SKTRPortButtons ForCode(int32_t code);
};

class CKTRStatusView : public CHVDrawView, public COperKTRSnk, public platform::win::DrawnTexts {
 public:
  static constexpr int kStopBase = 100;
  static constexpr int kContinueBase = 200;
  static constexpr int kThirdBase = 300;
  static constexpr uint32_t kTextStop = 8528;
  static constexpr uint32_t kTextContinue = 8527;
  static constexpr uint32_t kTextHold = 8525;
  static constexpr uint32_t kTextResumeWaiting = 8474;
  static constexpr uint32_t kTextResumeHeld = 8526;
  static constexpr uint32_t kAskStop = 8370;
  static constexpr uint32_t kAskContinue = 8369;
  static constexpr uint32_t kLabelOperation = 8532;
  static constexpr uint32_t kLabelStatus = 8533;
  // The question of a click (Yes/No); replaceable for tests.
  using Asker = std::function<SMessageReply(const CStr& text)>;

  CKTRStatusView(std::shared_ptr<CInstrumentKTR> instrument, CHVViewFrame* frame);
  ~CKTRStatusView() override;

  void OnPortStatus(int port, int32_t code, const CStr& text) override;
  void OnPortText(int port, const CStr& text) override;
  void DrawContent(platform::win::DeviceContext& dc) override;
  void DrawTexts(platform::win::DeviceContext& dc) override { DrawContent(dc); }
  void OnSized(int type, int cx, int cy) override;
  int GetMinimumWidth() const override;
  int GetPreferredHeight() const override;

  // A click of the button of that control id.
  void OnButton(int controlId);
  void SetAsker(Asker asker) { m_ask = std::move(asker); }
  CHVButtonField* GetButton(int controlId) const;
  const CStr& GetStatusText(int port) const { return m_rows[static_cast<size_t>(port)].status; }
  const CStr& GetTitle(int port) const { return m_rows[static_cast<size_t>(port)].title; }

 private:
  struct SRow {
    int32_t code = 0;
    int top = 0;
    CStr title;
    CStr status;
    std::array<CHVButtonField*, 3> buttons{};
  };
  void Layout();
  void ApplyButtons(int port);

  // Not kept alive by the view: the instrument's front ends live on its start-up's data link, which goes with
  // the unit's system.
  std::weak_ptr<CInstrumentKTR> m_instrument;
  platform::win::ColorRef m_text;
  platform::win::ColorRef m_back;
  int m_width = 0;
  int m_height = 0;
  std::array<SRow, kKTRPortCount> m_rows;
  Asker m_ask;
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};
