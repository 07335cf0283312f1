// The frame operations of the method wizard: its steps are pages (views of the frame), one shown at a
// time, moved through with Back and Next; Next on the last page asks the wizard to check and finish
// the method. The frame also sizes itself to a page and prepares the path of the method file.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"
#include "ui/views/FormView.h"
#include "ui/views/ViewFrame.h"

struct zEvent;

class CMethodWizardFrame : public CHVViewFrame {
 public:
  // The subset type number of method files.
  static constexpr uint16_t kMethodFileType = 338;
  // The file kind of method files ("*.MTH" in the file-kind table).
  static int32_t MethodFileKind();

  // The wizard's check and finish of the method; Next on the last page closes only when both agree.
  virtual bool CheckMethod() { return true; }
  virtual bool FinishMethod() { return true; }

  // Back: nothing on the first page that can be activated, else the previous page is shown.
  void MoveBack();
  // Next: the next page; on the last page the check and then the finish, and WM_CLOSE when both
  // answer true.
  void MoveNextOrFinish();
  // The tracking limits become the page's rectangle; the frame goes to the top-left corner of the
  // MDI client area with the page's size.
  void FitToView(CHVFrameInterface* page);
  // The path moves into the first resolved folder of the method files' default folder, with the
  // method files' extension and the defaults of their file type. False (message 3083) without one.
  bool PrepareMethodFileSpec(CFileSpec& path);

 private:
  void ShowCurrent(bool show);
};

// A page of the method wizard: a form view on its template with Cancel (closes the wizard), Back
// (when the template has control 2602) and Next or Finish (IDOK).
class CMethodView : public CHVFormView {
 public:
  static constexpr int kBackButtonId = 2602;

  CMethodView(CMethodWizardFrame* wizard, uint32_t templateId);

  CMethodWizardFrame* GetWizard() const { return m_wizard; }

 private:
  bool OnCancelClicked(zEvent*);
  bool OnBackClicked(zEvent*);
  bool OnNextClicked(zEvent*);

  CMethodWizardFrame* m_wizard;
};
