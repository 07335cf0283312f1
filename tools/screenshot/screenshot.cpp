// Writes a PNG of every dialog template of a resource folder (or of the ids given):
//   dialog-screenshot <resource folder> <output folder> [id ...]
// It runs on the offscreen platform unless QT_QPA_PLATFORM names another. Exit status 1 when any
// template could not be shown or written, 2 on wrong use.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/DialogScreenshots.h"
#include "platform/resources/Resources.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: dialog-screenshot <resource folder> <output folder> [id ...]\n");
    return 2;
  }
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::resources::LoadFolder(argv[1]);
  std::vector<std::uint32_t> ids;
  for (int i = 3; i < argc; ++i) {
    char* end = nullptr;
    const unsigned long id = std::strtoul(argv[i], &end, 10);
    if (end == argv[i] || *end != '\0' || id > 0xFFFFFFFFUL) {
      std::fprintf(stderr, "dialog-screenshot: not a template id: %s\n", argv[i]);
      return 2;
    }
    ids.push_back(static_cast<std::uint32_t>(id));
  }
  int status = 0;
  for (const auto& r : platform::desktop::ScreenshotDialogs(argv[2], ids)) {
    if (r.path.empty()) {
      std::fprintf(stderr, "dialog-screenshot: %s\n", r.problem.c_str());
      status = 1;
    } else {
      std::printf("%s\n", r.path.c_str());
    }
  }
  return status;
}
