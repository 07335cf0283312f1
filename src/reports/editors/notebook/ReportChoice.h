// The choice of the kind of a new notebook's report: one button per notebook report kind, labelled with
// the kind's name; a press chooses it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "foundation/text/Str.h"
#include "ui/dialogs/FormDialog.h"

struct zEvent;

class CReportChoice : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 1390;
  static constexpr uint32_t kTitleId = 3141;
  static constexpr int kFirstButtonId = 100;
  static constexpr int kButtonCount = 6;
  using Choices = std::vector<std::pair<uint16_t, CStr>>;

  // Over the main window; the choices are (report-type id, name), at most six shown.
  explicit CReportChoice(const Choices& choices);

  // The chosen report-type id; 0 when nothing was chosen.
  uint16_t GetChosen() const { return m_chosen; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  bool OnChoice(zEvent* event);

  const Choices& m_choices;
  uint16_t m_chosen = 0;
};
