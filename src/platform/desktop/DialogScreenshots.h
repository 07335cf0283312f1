// Screenshots of the resource module's dialog templates: each template is opened as a dialog on the
// presentation backend (the offscreen platform when there is no display), painted and written as
// <folder>/dialog-<id>.png, then closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::desktop {

struct ScreenshotResult {
  std::uint32_t id = 0;
  std::string path;     // the PNG written; empty when none was
  std::string problem;  // why none was
};

// The ids to take (empty: every template of the loaded resource module) into an existing folder.
std::vector<ScreenshotResult> ScreenshotDialogs(const std::string& folder, const std::vector<std::uint32_t>& ids = {});

}  // namespace platform::desktop
