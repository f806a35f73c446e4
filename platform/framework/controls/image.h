#pragma once

// TImage: shows a picture. A form stores the picture as Picture.Data: the graphic's class name as a
// short string (a length byte, then the name), then the graphic's own data: for "TIcon" an icon
// file, for "TBitmap" a 32-bit little-endian length and a bitmap file of that length. The data is
// decoded when it is set, so a malformed picture fails the read.
//
// Drawing, over the parent, which shows through the picture's transparent pixels: an icon always at
// its own size (Stretch never enlarges an icon); a bitmap scaled to the whole image area when
// Stretch is set. What is not stretched lies in the top-left corner, or in the middle with Center.
// Transparent is kept as the form stores it; icons carry their own transparency.

#include "platform/framework/control.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fw {

class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    // Empty data clears the picture; anything malformed throws EReadError.
    void SetPictureData(std::span<const std::uint8_t>);
    // "TIcon", "TBitmap", or empty without a picture.
    const std::string& PictureClass() const { return m_picture_class; }
    // The graphic's own data: the icon file, or the bitmap file.
    std::span<const std::uint8_t> PictureBytes() const { return m_picture_bytes; }
    const gfx::Image& Picture() const { return m_picture; }

    bool Stretch() const { return m_stretch; }
    void SetStretch(bool);
    bool Center() const { return m_center; }
    void SetCenter(bool);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool);

    void Paint(gfx::Canvas&) override;

private:
    std::string m_picture_class;
    std::vector<std::uint8_t> m_picture_bytes;
    gfx::Image m_picture;
    bool m_stretch = false;
    bool m_center = false;
    bool m_transparent = false;
};

} // namespace fw
