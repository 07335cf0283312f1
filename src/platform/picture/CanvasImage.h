// The pixels of a canvas: from 2 MiB up on transparent huge pages where the system offers them, so that the
// first fill takes one fault per 2 MiB rather than one per 4 KiB page.
#pragma once

#include <QImage>

namespace platform::picture {

// An ARGB32 image of the size (a null image when it cannot be made, as QImage's own).
QImage NewCanvasImage(int width, int height);

}  // namespace platform::picture
