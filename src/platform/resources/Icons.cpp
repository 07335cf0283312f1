/*
 * Looks up pictures by id in two maps behind one mutex: a picture set by the program wins over one
 * read from the folder. A file result is kept until the load generation changes, which empties the
 * file map but not the set one. Returned pointers lead into map nodes, so adding other ids leaves
 * them valid, while clearing the map or replacing the same id does not.
 */
#include "platform/resources/Icons.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/resources/Resources.h"
#include "platform/resources/ResourceTemplates.h"

namespace platform::resources {

namespace {

struct IconCache {
  std::mutex mutex;
  std::uint64_t generation = 0;
  std::map<std::uint32_t, std::optional<picture::Picture>> read;  // nothing: looked for, not found
  std::map<std::uint32_t, picture::Picture> set;
};

IconCache& Cache() {
  static IconCache cache;
  return cache;
}

}  // namespace

const picture::Picture* Icon(std::uint32_t id) {
  IconCache& c = Cache();
  const std::uint64_t generation = LoadGeneration();
  std::lock_guard<std::mutex> lock(c.mutex);
  if (auto it = c.set.find(id); it != c.set.end()) return &it->second;
  if (c.generation != generation) {
    c.read.clear();
    c.generation = generation;
  }
  auto it = c.read.find(id);
  if (it == c.read.end()) {
    // IconFile below locks the templates' mutex while this one is held, so code holding that mutex
    // must not call Icon.
    const std::string base = Folder() + "/icons/" + std::to_string(id);
    std::optional<picture::Picture> p = picture::LoadPictureFile(base + ".png");
    if (!p) p = picture::LoadPictureFile(base + ".svg");
    // A file named after the id and a name ("1044-valve.png").
    if (const std::optional<std::string> named = IconFile(id); !p && named) p = picture::LoadPictureFile(*named);
    it = c.read.emplace(id, std::move(p)).first;
  }
  return it->second ? &*it->second : nullptr;
}

void SetIcon(std::uint32_t id, picture::Picture p) {
  IconCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.set[id] = std::move(p);
}

void ForgetIcons() {
  IconCache& c = Cache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.read.clear();
  c.set.clear();
}

}  // namespace platform::resources
