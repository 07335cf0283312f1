// CHVSpinButtonField: the spin-button field for small counts, with the numeric edit that shows the
// count beside it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "ui/fields/NumericEditField.h"

template <typename T>
class CHVSpinButtonField : public CHVWindowField, public CHVFieldChangedMixin {
 public:
  using CHVField::IsEnabled;
  // The buddy edit of a spin field: shows the count; its text is never refused.
  class CFixedNumericEditField : public CHVNumericEditField<T> {
   public:
    CFixedNumericEditField(int controlId, T* value) : CHVNumericEditField<T>(controlId, value, 0, 0, 0, 0) {}
    int Validate() override { return kFieldValid; }
    // Whether the control's change notifications count as user edits.
    void SetLiveEdits(bool live) { this->m_live = live; }
  };

  CHVSpinButtonField(int controlId, int buddyId, T* value);

  bool AttachToEditor(CHVEditorBase* editor) override;
  void Enable(bool enable = true) override;
  void Show(bool show = true) override;
  void Hide() override { Show(false); }
  std::vector<Hwnd> GetControls() const override;
  bool EnableNotify(bool notify) override;
  void* GetBoundData() const override { return m_value; }

  void SetRange(T minimum, T maximum) {
    m_min = minimum;
    m_max = maximum;
  }
  CFixedNumericEditField* GetBuddy() const { return m_buddy.get(); }

 protected:
  platform::win::LResult WindowProc(const platform::win::MessageCall& call) override;

 private:
  int OnBuddyEdited(zEvent* e);

  T* m_value;
  T m_min = 1;
  T m_max = 10;
  T m_pos;
  std::function<int(zEvent*)> m_callback;
  std::unique_ptr<CFixedNumericEditField> m_buddy;
};

extern template class CHVSpinButtonField<unsigned short>;
