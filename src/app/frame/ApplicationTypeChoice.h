// The chooser of the application a file opens with: one button per candidate application, labelled with
// the kind of its family, and the icons of the family kinds that document and report windows show.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "ui/dialogs/FormDialog.h"

struct zEvent;

// The label text id and icon of a family kind (0 for kinds without one).
struct SFamilyKindLook {
  uint32_t labelId = 0;
  uint16_t iconId = 0;
};
SFamilyKindLook GetFamilyKindLook(int32_t familyKind);
// The icon of document and report windows of a family kind: 200 for kinds without their own.
uint16_t GetFamilyIcon(int32_t familyKind);
// The family kind the file manager holds for the family name of an application (0: none).
int32_t GetFamilyKindOfApplication(uint16_t applicationId);

class CApplicationTypeChoice : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 1371;
  static constexpr int kFirstButtonId = 100;
  static constexpr int kButtonCount = 6;

  // Over the main window; a non-empty title becomes the window title.
  CApplicationTypeChoice(const std::vector<uint16_t>& candidates, const CStr& title);

  // The chosen application id; 0 when nothing was chosen.
  uint16_t GetChosen() const { return m_chosen; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  bool OnCandidate(zEvent* event);

  uint16_t m_chosen = 0;
  const std::vector<uint16_t>& m_candidates;
  CStr m_title;
};
