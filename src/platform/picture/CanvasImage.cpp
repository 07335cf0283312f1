/*
 * Allocates canvas pixels: an image under 2 MiB comes straight from QImage, a larger one from an
 * anonymous mapping cut to a 2 MiB boundary and handed to QImage with a cleanup function. A failed
 * mapping or a refused buffer falls back to a plain QImage.
 */
#include "platform/picture/CanvasImage.h"

#include <cstddef>
#include <cstdint>
#include <memory>

#include <sys/mman.h>

namespace platform::picture {

QImage NewCanvasImage(int width, int height) {
  constexpr size_t kHuge = size_t{2} << 20;
  const size_t stride = static_cast<size_t>(width) * 4;
  const size_t bytes = stride * static_cast<size_t>(height);
  if (bytes < kHuge) return QImage(width, height, QImage::Format_ARGB32);
  // Rounds up to whole 2 MiB blocks: 1920 x 1080 needs 8294400 bytes, which becomes four blocks,
  // 8388608 bytes.
  const size_t length = (bytes + kHuge - 1) / kHuge * kHuge;
  // One block more than needed, as mmap promises page alignment only; wherever the mapping starts,
  // an aligned run of length bytes then fits.
  void* mapped = ::mmap(nullptr, length + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return QImage(width, height, QImage::Format_ARGB32);
  // The block is trimmed to a 2 MiB boundary at both ends, the rest given back.
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = (start + kHuge - 1) & ~(uintptr_t{kHuge} - 1);
  if (aligned > start) ::munmap(mapped, aligned - start);
  if (const size_t tail = start + length + kHuge - (aligned + length); tail > 0)
    ::munmap(reinterpret_cast<void*>(aligned + length), tail);
  void* pixels = reinterpret_cast<void*>(aligned);
  ::madvise(pixels, length, MADV_HUGEPAGE);
  struct Block {
    void* pixels;
    size_t length;
  };
  auto block = std::make_unique<Block>(Block{pixels, length});
  QImage image(
      static_cast<uchar*>(pixels), width, height, static_cast<qsizetype>(stride), QImage::Format_ARGB32,
      [](void* info) {
        const std::unique_ptr<Block> owned(static_cast<Block*>(info));
        ::munmap(owned->pixels, owned->length);
      },
      block.get());
  // A null image has not taken the buffer over, so the mapping is undone here, while block still
  // frees its own record.
  if (image.isNull()) {
    ::munmap(pixels, length);
    return QImage(width, height, QImage::Format_ARGB32);
  }
  (void)block.release();  // the image's last copy unmaps it
  return image;
}

}  // namespace platform::picture
