// The modal dialog and the page of a report kind's option set, and their entries in the face table. A
// kind names its report type (Type), its template (kTemplateId), the routine that adds its option set to a
// face (AddFields), its report pressures button (kPressuresButton) and what that does (EditPressures).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "reports/editors/common/OptionFaces.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/editors/Editor.h"
#include "ui/fields/ButtonField.h"

inline constexpr int kReportPressuresButton = 11017;

// The option kind of a report type whose template is its options template and whose report pressures
// button runs the type's report pressures; AddFields is specialised for each type.
template <typename T, int PressuresButton = kReportPressuresButton>
struct SOptionKind {
  using Type = T;
  static constexpr uint32_t kTemplateId = T::kOptionsTemplateId;
  static constexpr int kPressuresButton = PressuresButton;
  static void AddFields(CHVEditorBase& face, Type& type, uint32_t templateId);
  static void EditPressures(CHVEditorBase& face, Type& type) { type.EditReportPressures(face); }
};

// A face (dialog or page) with the kind's option set and its report pressures button.
template <typename Kind, typename Base>
class TOptionFace : public Base {
 public:
  using Type = typename Kind::Type;
  Type* GetReportType() const { return m_type; }

 protected:
  template <typename... Args>
  explicit TOptionFace(Type* type, Args&&... args) : Base(std::forward<Args>(args)...), m_type(type) {
    Kind::AddFields(*this, *m_type, Kind::kTemplateId);
    if (TemplateHasControl(Kind::kTemplateId, Kind::kPressuresButton))
      this->Add(std::make_unique<CHVButtonField>(Kind::kPressuresButton, this, &TOptionFace::OnReportPressures));
  }

 private:
  bool OnReportPressures(zEvent*) {
    Kind::EditPressures(*this, *m_type);
    return false;
  }
  Type* m_type;
};

template <typename Kind>
class TOptionsDlg : public TOptionFace<Kind, CInteractiveModalDialog> {
 public:
  using Type = typename Kind::Type;
  TOptionsDlg(CHVEditor* owner, Type* type)
      : TOptionFace<Kind, CInteractiveModalDialog>(type, owner, Kind::kTemplateId, type) {}

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override {
    const bool answer = this->CInteractiveModalDialog::OnInitDialog(call);
    RestrictFaceFields(*this);
    return answer;
  }
};

template <typename Kind>
class TOptionsEditor : public TOptionFace<Kind, CHVEditor> {
 public:
  using Type = typename Kind::Type;
  TOptionsEditor(Type* type, platform::win::Hwnd parent)
      : TOptionFace<Kind, CHVEditor>(type, Kind::kTemplateId, nullptr, type, type->GetFileName(), platform::win::Rect{},
                                     parent) {
    this->AttachFields();
    this->ApplyHubStateLocks();
    RestrictFaceFields(*this);
  }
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
