/*
 * Hooks into a container's size callbacks to hand out the stored frame size and note reported
 * ones. Reported keeps the latest size in memory and the destructor writes it to the profile, so a
 * resize itself writes nothing. The container must outlive this object, because the destructor
 * calls it.
 */
#include "reports/render/interactive/InteractiveSize.h"

#include <cstdio>
#include <string>

#include "ui/container/Container.h"

namespace {
constexpr int kPrivateSection = 1;
constexpr int kProfileTextLength = 512;
}  // namespace

CInteractiveSize::CInteractiveSize(CContainer* container, const CFileSpec& profile, const CStr& key,
                                   int32_t defaultWidth, int32_t defaultHeight)
    : m_profile(profile), m_key(key) {
  CStr trimmed = key;
  trimmed.TrimLeft();
  if (!container || trimmed.IsEmpty()) return;
  m_container = container;
  const std::pair<int32_t, int32_t> defaultSize{defaultWidth, defaultHeight};
  m_container->SetSizeCallbacks([this, defaultSize] { return ReadStoredSize(m_profile, m_key, defaultSize); },
                                [this](int width, int height) { Reported(width, height); });
}

CInteractiveSize::~CInteractiveSize() {
  if (!m_container) return;
  // The callbacks capture this, so they are cleared before the object goes.
  m_container->SetSizeCallbacks({}, {});
  if (!m_reported) return;
  // A stored size has both sides at least 1, so {0, 0} can stand for a missing entry.
  if (ReadStoredSize(m_profile, m_key, {0, 0}) == std::pair<int32_t, int32_t>{m_width, m_height}) return;
  const std::string text = std::to_string(m_width) + " " + std::to_string(m_height);
  m_profile.WriteProfileStringBySection(kPrivateSection, m_key, CStr::FromUtf8(text));
}

void CInteractiveSize::Reported(int32_t width, int32_t height) {
  m_width = width;
  m_height = height;
  m_reported = true;
}

std::pair<int32_t, int32_t> CInteractiveSize::ReadStoredSize(const CFileSpec& profile, const CStr& key,
                                                             std::pair<int32_t, int32_t> defaultSize) {
  CStr text;
  profile.GetProfileStringBySection(kPrivateSection, key, text, kProfileTextLength, CStr());
  text.TrimLeft();
  if (text.IsEmpty()) return defaultSize;
  int width = 0;
  int height = 0;
  // %i also takes hexadecimal and octal: "0x10 010" reads as 16 by 8.
  if (std::sscanf(text.ToUtf8().c_str(), "%i %i", &width, &height) != 2 || width < 1 || height < 1) return defaultSize;
  return {width, height};
}
