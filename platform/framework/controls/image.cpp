/*
 * Feeds the picture control from form properties and draws it. The property table hands each form
 * value to a setter; SetPictureData parses and decodes the picture bytes, and Paint draws the
 * decoded image by the stretch and centre flags. The setters share one pattern: store the new
 * state, then call Invalidate so that the change is painted.
 */
#include "platform/framework/controls/image.h"

#include "platform/framework/exceptions.h"
#include "platform/framework/properties.h"

namespace fw {

namespace {

// The cast is unchecked, so the table's setters may be run only on a TImage or a class derived
// from it.
TImage& image(TComponent& c)
{
    return static_cast<TImage&>(c);
}

const std::vector<std::uint8_t>& read_binary(const FormValue& v)
{
    if (v.kind != FormValue::Kind::Binary)
        InvalidPropertyValue();
    return v.bytes;
}

const PropertyInfo kImageProperties[] = {
    { "Picture.Data",
        [](TComponent& c, const FormValue& v, ReadContext&) { image(c).SetPictureData(read_binary(v)); } },
    { "Stretch", [](TComponent& c, const FormValue& v, ReadContext&) { image(c).SetStretch(ReadBool(v)); } },
    { "Center", [](TComponent& c, const FormValue& v, ReadContext&) { image(c).SetCenter(ReadBool(v)); } },
    { "Transparent",
        [](TComponent& c, const FormValue& v, ReadContext&) { image(c).SetTransparent(ReadBool(v)); } },
};

} // namespace

const ClassInfo& TImage::StaticClass()
{
    static const ClassInfo info { "TImage", &TControl::StaticClass(),
        [](TComponent* owner) -> TComponent* { return new TImage(owner); }, kImageProperties };
    return info;
}

TImage::TImage(TComponent* AOwner)
    : TControl(AOwner)
{
}

// Parsing works on locals and the members are assigned last, so a throw leaves the previous
// picture, its class and its bytes as they were.
void TImage::SetPictureData(std::span<const std::uint8_t> data)
{
    if (data.empty()) {
        m_picture_class.clear();
        m_picture_bytes.clear();
        m_picture = {};
        Invalidate();
        return;
    }
    std::size_t name_length = data[0];
    // The length byte may use up the data exactly: a length of 5 needs 6 bytes, and 6 bytes leave
    // an empty rest for the decoder.
    if (name_length + 1 > data.size())
        throw EReadError("Picture data ends inside its class name");
    std::string name(data.begin() + 1, data.begin() + 1 + static_cast<std::ptrdiff_t>(name_length));
    std::span<const std::uint8_t> rest = data.subspan(1 + name_length);
    gfx::Image picture;
    try {
        if (name == "TIcon") {
            picture = gfx::decode_ico(rest);
        } else if (name == "TBitmap") {
            if (rest.size() < 4)
                throw EReadError("Bitmap data ends inside its length");
            // Bytes 36 01 00 00 (hex) give 0x136 = 310, and exactly 310 bytes must follow. The top
            // byte is widened before its shift, as a value of 128 or more would not fit in an int.
            std::size_t length
                = rest[0] | rest[1] << 8 | rest[2] << 16 | static_cast<std::size_t>(rest[3]) << 24;
            if (length != rest.size() - 4)
                throw EReadError("Bitmap data of " + std::to_string(rest.size() - 4) + " bytes says it has "
                    + std::to_string(length));
            rest = rest.subspan(4);
            picture = gfx::decode_bmp(rest);
        } else {
            throw EReadError("Unknown picture class " + name);
        }
    } catch (const EReadError&) {
        // Passed on unchanged, so that the handler below does not wrap a read error in a second
        // message.
        throw;
    } catch (const sys::Exception& e) {
        throw EReadError("Invalid picture: " + e.Message());
    }
    m_picture_class = std::move(name);
    m_picture_bytes.assign(rest.begin(), rest.end());
    m_picture = std::move(picture);
    Invalidate();
}

void TImage::SetStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    Invalidate();
}

void TImage::SetCenter(bool center)
{
    if (center == m_center)
        return;
    m_center = center;
    Invalidate();
}

void TImage::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Invalidate();
}

void TImage::Paint(gfx::Canvas& canvas)
{
    if (m_picture.empty())
        return;
    if (m_stretch && m_picture_class != "TIcon") {
        canvas.draw_image_scaled(m_picture, { 0, 0, Width(), Height() });
        return;
    }
    Point at;
    // A picture larger than the control gets a negative origin and loses both sides: width 100
    // with a 140 pixel picture starts at -20.
    if (m_center)
        at = { (Width() - m_picture.width()) / 2, (Height() - m_picture.height()) / 2 };
    canvas.draw_image(m_picture, at);
}

} // namespace fw
