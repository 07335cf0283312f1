// The window layer's clipboard: one text or one picture, in its own store or the installed desktop's.
#include <gtest/gtest.h>

#include "platform/win/Clipboard.h"

namespace {

namespace clipboard = platform::win::clipboard;
using platform::picture::Image;

// One corner pixel differs from the fill, so comparing pixels also notices a picture that arrives
// mirrored or merely filled.
Image Picture() {
  Image image(3, 2, 0xFF112233u);
  image.SetPixel(2, 1, 0xFFFFFF00u);
  return image;
}

class ClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override { clipboard::Clear(); }
  void TearDown() override {
    // The provider goes first: its functions may capture locals of a test body that has already
    // ended, and Clear could call them.
    clipboard::SetProvider({});
    clipboard::Clear();
  }
};

TEST_F(ClipboardTest, TheLayersStoreHoldsOneTextOrOnePicture) {
  EXPECT_FALSE(clipboard::HasText());
  EXPECT_FALSE(clipboard::HasImage());
  clipboard::SetText(u"copied");
  EXPECT_FALSE(clipboard::HasImage());
  clipboard::SetImage(Picture());
  EXPECT_FALSE(clipboard::HasText());  // a picture replaces the text
  const auto image = clipboard::GetImage();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Width(), 3);
  EXPECT_EQ(image->Height(), 2);
  EXPECT_EQ(image->Pixels(), Picture().Pixels());
  clipboard::SetText(u"again");
  EXPECT_FALSE(clipboard::HasImage());
  EXPECT_EQ(clipboard::GetText(), std::optional<std::u16string>(u"again"));
  // An empty picture empties the clipboard.
  clipboard::SetImage(Image());
  EXPECT_FALSE(clipboard::HasText());
  EXPECT_FALSE(clipboard::HasImage());
}

TEST_F(ClipboardTest, AnInstalledDesktopClipboardTakesThePicturesAndTheStoreKeepsItsOwn) {
  clipboard::SetImage(Picture());
  std::optional<Image> desktop;
  clipboard::Provider provider;
  provider.setImage = [&](const Image& image) { desktop = image; };
  provider.getImage = [&] { return desktop; };
  provider.clear = [&] { desktop.reset(); };
  clipboard::SetProvider(provider);
  // The layer's store still holds the picture set above, but with a provider installed the desktop
  // is asked, and it is empty.
  EXPECT_FALSE(clipboard::HasImage());
  Image other(1, 1, 0xFF000000u);
  clipboard::SetImage(other);
  ASSERT_TRUE(desktop);
  EXPECT_EQ(clipboard::GetImage()->Pixels(), other.Pixels());
  // An empty picture has to end in the provider's clear: passed to setImage, it would leave
  // desktop holding an empty Image instead of no value.
  clipboard::SetImage(Image());
  EXPECT_FALSE(desktop);
  clipboard::SetProvider({});
  // Neither the picture sent to the desktop nor the clearing reached the store, so its first
  // picture shows again.
  ASSERT_TRUE(clipboard::HasImage());
  EXPECT_EQ(clipboard::GetImage()->Pixels(), Picture().Pixels());
}

}  // namespace
