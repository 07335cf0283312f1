// The application log window: a hidden frame (CErrorLogFrame) with one form view (CErrorLogView) that
// lists the newest lines of the log. Closing the visible window only hides it.
#pragma once

#include <cstdint>

#include "ui/views/FormView.h"
#include "ui/views/ViewFrame.h"

class CLogUI;
class CHVListBoxField;

class CErrorLogView : public CHVFormView {
 public:
  static constexpr uint32_t kTemplateId = 1070;
  static constexpr int kListControlId = 100;
  // The list never holds more than this many lines once a line is added.
  static constexpr int kMaxLines = 101;

  explicit CErrorLogView(CHVViewFrame* frame);
  ~CErrorLogView() override;

  // Appends the line and selects it, first cutting the list down to 99 lines when it holds over 100.
  void AddLine(const CStr& line);
  int GetLineCount() const;
  CStr GetLine(int index) const;

 private:
  CHVListBoxField* m_list = nullptr;
};

class CErrorLogFrame : public CHVViewFrame {
 public:
  static constexpr uint32_t kTitleId = 2560;

  explicit CErrorLogFrame(CLogUI* owner);
  ~CErrorLogFrame() override;

  bool BuildContents() override;
  bool CanClose() override;
  void RemoveView(CHVFrameInterface* view) override;
  void OnDestroying() override;

  CErrorLogView* GetView() const { return m_view; }
  const CStr& GetTitle() const { return m_title; }

 private:
  CLogUI* m_owner;
  CStr m_title;
  CErrorLogView* m_view = nullptr;
};
