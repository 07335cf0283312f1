/*
 * Renders each requested dialog template through one Presenter and writes it as a PNG, adding one
 * result per id in request order; a failed id records its problem and the loop goes on.
 */
#include "platform/desktop/DialogScreenshots.h"

#include "platform/desktop/Presenter.h"
#include "platform/resources/ResourceTemplates.h"
#include "platform/win/dialogs/Dialog.h"

namespace platform::desktop {

namespace win = platform::win;

std::vector<ScreenshotResult> ScreenshotDialogs(const std::string& folder, const std::vector<std::uint32_t>& ids) {
  win::WindowSystem& s = win::System();
  Presenter presenter(s);
  std::vector<ScreenshotResult> out;
  for (std::uint32_t id : ids.empty() ? resources::DialogTemplateIds() : ids) {
    ScreenshotResult r;
    r.id = id;
    std::string why;
    std::optional<win::DialogTemplate> t = resources::FindDialogTemplate(id, &why);
    if (!t) {
      r.problem = why;
      out.push_back(r);
      continue;
    }
    // The presenter keeps surfaces and canvases for top-level windows only, so a template styled
    // as a child would leave SaveScreenshot nothing to write.
    t->style = (t->style & ~static_cast<std::uint32_t>(win::WS_CHILD)) | win::WS_POPUP;
    const win::Hwnd dlg = win::CreateDialogIndirect(*t, win::kNoWindow, nullptr);
    if (dlg == win::kNoWindow) {
      r.problem = "dialog " + std::to_string(id) + " could not be created (a control of an unknown class?)";
      out.push_back(r);
      continue;
    }
    s.ShowWindow(dlg, win::SW_SHOWNA);
    // No event loop runs here, so the canvas is made and painted directly before it is saved.
    presenter.PaintNow();
    const std::string path = folder + "/dialog-" + std::to_string(id) + ".png";
    if (presenter.SaveScreenshot(dlg, path))
      r.path = path;
    else
      r.problem = "cannot write " + path;
    s.DestroyWindow(dlg);
    out.push_back(r);
  }
  return out;
}

}  // namespace platform::desktop
