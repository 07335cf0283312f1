// The status button view: a row of buttons under an operation's status views that issue the same
// commands as the unit's menu.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/fields/MenuButtonField.h"
#include "ui/views/View.h"

// One button: a fixed command (used when not 0), the caption's string id and an offset added to the
// view's command base otherwise.
struct SStatusButtonEntry {
  int32_t command = 0;
  int32_t captionId = 0;
  int32_t commandOffset = 0;
};

class CStatusButtonView : public CHVView {
 public:
  static constexpr int kFirstButtonId = 600;

  CStatusButtonView(CHVViewFrame* frame, int width, int commandBase, const SStatusButtonEntry* table, int count,
                    int kind = kBarRight);

  // 115 average character widths of the dialog font.
  int GetMinimumWidth() const override;
  // Three times the dialog font's height plus external leading.
  int GetPreferredHeight() const override;

  const std::vector<SStatusButtonEntry>& GetTable() const { return m_table; }

  // A view narrower than the minimum width lays its buttons out for that width.
  int GetBarWidth(int clientWidth) const override;

 private:
  std::vector<SStatusButtonEntry> m_table;
};
