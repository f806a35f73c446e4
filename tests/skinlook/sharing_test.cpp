// Engines that carry the same skin store and hue read it once and share the reading; a different
// hue or store is read apart, and the reading lives as long as any engine holds it.

#include "tests/skinlook/look_fixture.h"

namespace {

TEST(SkinSharing, TheSameStoreAndHueAreReadOnceAndAnotherHueApart)
{
    auto first = skinlook::engine();
    auto second = skinlook::engine();
    ASSERT_NE(first->Skin(), nullptr);
    EXPECT_EQ(first->Skin(), second->Skin());
    EXPECT_EQ(first->Look(), second->Look());

    auto turned = skinlook::engine(120);
    ASSERT_NE(turned->Skin(), nullptr);
    EXPECT_NE(turned->Skin(), first->Skin());
    // The turned hue stays the turned engine's own: some image differs from the plain reading.
    bool differs = false;
    const auto& plain = first->Skin()->images;
    const auto& shifted = turned->Skin()->images;
    ASSERT_EQ(plain.size(), shifted.size());
    for (std::size_t i = 0; i < plain.size() && !differs; ++i)
        differs = plain[i].pixels != shifted[i].pixels;
    EXPECT_TRUE(differs);
}

TEST(SkinSharing, AReadingOutlivesTheEngineThatMadeItAndAnEngineCanLeaveIt)
{
    auto first = skinlook::engine();
    auto second = skinlook::engine();
    first.reset();
    ASSERT_NE(second->Look(), nullptr);
    const skin::FrameSkin* frame = second->Look()->Frame("Form");
    ASSERT_NE(frame, nullptr);
    gfx::Image image(120, 80);
    gfx::Canvas canvas(image.surface());
    frame->Paint(canvas, { 0, 0, 120, 80 }, {});

    auto third = skinlook::engine();
    third->SetSkinStream({});
    third->ReadSkin();
    EXPECT_EQ(third->Skin(), nullptr);
    EXPECT_NE(second->Skin(), nullptr);
}

} // namespace
