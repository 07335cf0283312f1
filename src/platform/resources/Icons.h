// Icons and bitmaps of the resource module by id: "icons/<id>.png" or "icons/<id>.svg" in its folder,
// each read once (again after the folder is loaded again). A program-made picture may stand for an id.
#pragma once

#include <cstdint>

#include "platform/picture/Picture.h"

namespace platform::resources {

// The picture of the id; null when the module has none. Valid until the next SetIcon or reload.
const picture::Picture* Icon(std::uint32_t id);
void SetIcon(std::uint32_t id, picture::Picture p);
void ForgetIcons();

}  // namespace platform::resources
