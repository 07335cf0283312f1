// The animated picture control: decodes a GIF89a file into frames (or any other picture into a still
// picture), draws them into an off-screen surface and paints the window from it. An animation plays
// once on the shared tick of the user-interface thread and tells its listeners at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/runtime/TickTimer.h"
#include "platform/picture/ImageDeviceContext.h"
#include "platform/picture/Picture.h"
#include "platform/win/WindowSystem.h"

struct SPictureFrame {
  static constexpr uint16_t kNoDelay = 0xFFFF;  // the frame has no graphic control extension

  platform::picture::Picture picture;
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  uint16_t delay = kNoDelay;  // hundredths of a second
  uint8_t disposal = 0;       // 0 without a graphic control extension
};

class CPictureEx : public platform::win::WindowHandler {
 public:
  class CNotify {
   public:
    virtual ~CNotify() = default;
    virtual void OnPictureEnd() {}
  };

  // How long a frame stays: its delay when above 4 hundredths, else (and without a delay) 100 ms.
  static uint32_t FrameDuration(const SPictureFrame& frame);

  // The folder of the splash files; the name becomes "splash".
  explicit CPictureEx(const CFileSpec& folder);
  ~CPictureEx() override;
  CPictureEx(const CPictureEx&) = delete;
  CPictureEx& operator=(const CPictureEx&) = delete;

  // Attaches the control to its window (a static control); kNoWindow detaches it.
  void SubclassWindow(platform::win::Hwnd window);
  platform::win::Hwnd GetSafeHwnd() const { return m_window; }

  CFileSpec GetGifSpec();
  CFileSpec GetWavSpec();

  // Reads the whole file and loads its data; false when the file cannot be read or loaded.
  bool Load(const CStr& path);
  bool Load(const uint8_t* data, std::size_t size);
  // Starts the animation (answers false) or renders the still picture (answers whether it was drawn).
  bool Draw();
  platform::win::Size GetSize() const { return {m_width, m_height}; }

  void AddNotify(CNotify* listener);
  // Tells every listener in order, then forgets them all.
  void NotifyEnd();

  // Ends an animation early without telling the listeners.
  void Stop();
  void UnLoad();

  // The part of the surface a paint copies; empty: the whole picture.
  void SetPaintRect(const platform::win::Rect& r) { m_paintRect = r; }

  // State, for the dialog and for tests.
  bool IsGif() const { return m_isGif; }
  bool IsPrepared() const { return m_prepared; }
  bool IsPlaying() const { return m_playing; }
  std::size_t GetFrameCount() const { return m_frames.size(); }
  const SPictureFrame& GetFrame(std::size_t i) const { return m_frames.at(i); }
  std::size_t GetCurrentFrame() const { return m_current; }
  platform::win::ColorRef GetBackground() const { return m_background; }
  // The off-screen surface (null before it is prepared).
  const platform::picture::Image* GetSurface() const { return m_surface ? &m_surface->Bits() : nullptr; }

 protected:
  platform::win::LResult OnMessage(const platform::win::MessageCall& call) override;
  void OnWindowGone(platform::win::Hwnd) override { m_window = platform::win::kNoWindow; }

 private:
  void OnPaint();
  void OnDestroy();
  bool LoadGif(const uint8_t* data, std::size_t size);
  bool LoadStill(const uint8_t* data, std::size_t size);
  bool PrepareDC(int width, int height);
  void Invalidate();
  void ShowCurrentFrame();
  void DisposeCurrentFrame();
  void OnFrameTimer();
  int ScreenDpi() const;

  CFileSpec m_path;
  std::vector<SPictureFrame> m_frames;
  std::optional<platform::picture::Picture> m_still;
  int m_width = 0;
  int m_height = 0;
  platform::win::ColorRef m_background = 0xFFFFFF;
  std::unique_ptr<platform::win::ImageDeviceContext> m_surface;
  std::optional<platform::picture::Image> m_savedArea;  // under a frame with disposal 3
  platform::win::Rect m_paintRect;
  platform::win::Hwnd m_window = platform::win::kNoWindow;
  CTickTimer m_frameTimer;
  bool m_playing = false;
  bool m_isGif = false;
  bool m_prepared = false;
  bool m_soundPlaying = false;
  bool m_shown = false;  // the current frame is drawn and not yet disposed of
  std::size_t m_current = 0;
  std::vector<CNotify*> m_listeners;
};
