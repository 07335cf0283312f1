// The modal dialog and the page of a report kind's option set, and their entries in the face table. A
// kind names its report type, its template, the routine that adds its option set to a face and what its
// report pressures button does:
//   struct SKind { using Type = ...; static constexpr uint32_t kTemplateId = ...;
//                  static void AddFields(CHVEditorBase&, Type&, uint32_t templateId);
//                  static void EditPressures(CHVEditorBase&, Type&); };
#pragma once

#include <cstdint>
#include <memory>

#include "reports/editors/common/OptionFaces.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/editors/Editor.h"
#include "ui/fields/ButtonField.h"

inline constexpr int kReportPressuresButton = 11017;

template <typename Kind>
class TOptionsDlg : public CInteractiveModalDialog {
 public:
  using Type = typename Kind::Type;
  TOptionsDlg(CHVEditor* owner, Type* type) : CInteractiveModalDialog(owner, Kind::kTemplateId, type), m_type(type) {
    Kind::AddFields(*this, *m_type, Kind::kTemplateId);
    if (TemplateHasControl(Kind::kTemplateId, kReportPressuresButton))
      Add(std::make_unique<CHVButtonField>(kReportPressuresButton, this, &TOptionsDlg::OnReportPressures));
  }
  Type* GetReportType() const { return m_type; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override {
    const bool answer = CInteractiveModalDialog::OnInitDialog(call);
    RestrictFaceFields(*this);
    return answer;
  }

 private:
  bool OnReportPressures(zEvent*) {
    Kind::EditPressures(*this, *m_type);
    return false;
  }
  Type* m_type;
};

template <typename Kind>
class TOptionsEditor : public CHVEditor {
 public:
  using Type = typename Kind::Type;
  TOptionsEditor(Type* type, platform::win::Hwnd parent)
      : CHVEditor(Kind::kTemplateId, nullptr, type, type->GetFileName(), {}, parent), m_type(type) {
    Kind::AddFields(*this, *m_type, Kind::kTemplateId);
    if (TemplateHasControl(Kind::kTemplateId, kReportPressuresButton))
      Add(std::make_unique<CHVButtonField>(kReportPressuresButton, this, &TOptionsEditor::OnReportPressures));
    AttachFields();
    ApplyHubStateLocks();
    RestrictFaceFields(*this);
  }
  Type* GetReportType() const { return m_type; }

 private:
  bool OnReportPressures(zEvent*) {
    Kind::EditPressures(*this, *m_type);
    return false;
  }
  Type* m_type;
};

// The page and dialog faces of the kind; each answers null or false when its template is missing.
template <typename Kind>
SReportTypeFaces MakeOptionFaces() {
  using Type = typename Kind::Type;
  SReportTypeFaces faces;
  faces.page = [](CReportType& type, platform::win::Hwnd parent) -> CHVEditor* {
    auto* own = dynamic_cast<Type*>(&type);
    if (!own || !GetDialogTemplateSize(Kind::kTemplateId).IsValid()) return nullptr;
    return new TOptionsEditor<Kind>(own, parent);  // owned by its window
  };
  faces.dialog = [](CReportType& type, CWnd*) {
    auto* own = dynamic_cast<Type*>(&type);
    if (!own || !GetDialogTemplateSize(Kind::kTemplateId).IsValid()) return false;
    TOptionsDlg<Kind> dialog(nullptr, own);
    return dialog.RunModal();
  };
  return faces;
}
