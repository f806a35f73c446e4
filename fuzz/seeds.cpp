// Writes the seed corpora of the fuzz targets, one folder each under OUTDIR:
//
//   fuzz_bmp         small bitmaps of every depth and layout the decoder reads, and the program's
//                    stock glyphs (the 4-bit resources and the 16-bit glyph data of the main form)
//   fuzz_ico         small icons of every depth, one stored as PNG, and the program's icons
//   fuzz_skin_store  the skin store of the build, the "no skin" store, and small inflated skins
//                    (the target also reads each input as the inside of a store)
//   fuzz_form        the two form definitions as the program embeds them, and a small form using
//                    every kind of value
//
//   fuzz_seeds OUTDIR [--store FILE]
//
// The program's resources are taken from the forms library when it is linked in (TM_SEEDS_FORMS).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tests/byte_builders.h"

#ifdef TM_SEEDS_FORMS
#include "forms/embedded.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/reader/form_parser.h"
#include "platform/framework/reader/resources.h"
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

void put16(Bytes& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(Bytes& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void set32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A device-independent bitmap of 3 x 2 pixels: the info header (40 bytes, or longer with the
// masks inside it), the masks after a 40-byte header, the palette and the rows. Pixel values are
// palette indices, 16-bit words, 0xRRGGBB or 0xAARRGGBB, top row first.
struct Dib {
    int bpp = 8;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks;
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> pixels;
    bool top_down = false;
    std::uint32_t header_size = 40;
    static constexpr int kWidth = 3, kHeight = 2;

    Bytes header(std::int32_t stored_height) const
    {
        Bytes h;
        put32(h, header_size);
        put32(h, kWidth);
        put32(h, static_cast<std::uint32_t>(stored_height));
        put16(h, 1);
        put16(h, static_cast<std::uint32_t>(bpp));
        put32(h, compression);
        for (int i = 0; i < 3; ++i)
            put32(h, 0); // image size, resolution
        put32(h, static_cast<std::uint32_t>(palette.size()));
        put32(h, 0);
        for (std::uint32_t m : masks)
            put32(h, m);
        if (header_size > 40) // the masks lie inside a longer header
            h.resize(header_size);
        for (std::uint32_t c : palette)
            put32(h, c);
        return h;
    }
    Bytes rows() const { return testbytes::dib_rows(pixels, kWidth, kHeight, bpp, top_down); }
    Bytes bmp() const
    {
        Bytes f { 'B', 'M' };
        f.resize(14);
        Bytes h = header(top_down ? -kHeight : kHeight);
        set32(f, 10, static_cast<std::uint32_t>(14 + h.size()));
        f.insert(f.end(), h.begin(), h.end());
        Bytes r = rows();
        f.insert(f.end(), r.begin(), r.end());
        set32(f, 2, static_cast<std::uint32_t>(f.size()));
        return f;
    }
    // An icon file of this bitmap with an AND mask that makes the middle column transparent.
    Bytes ico() const
    {
        Bytes image = header(2 * kHeight);
        Bytes r = rows();
        image.insert(image.end(), r.begin(), r.end());
        for (int y = 0; y < kHeight; ++y)
            put32(image, 0x40); // the first byte of each mask row: pixel 1 set
        return icon_file(image, static_cast<std::uint32_t>(bpp));
    }
    static Bytes icon_file(const Bytes& image, std::uint32_t bpp)
    {
        Bytes f;
        put16(f, 0);
        put16(f, 1);
        put16(f, 1);
        f.push_back(kWidth);
        f.push_back(kHeight);
        f.push_back(0);
        f.push_back(0);
        put16(f, 1);
        put16(f, bpp);
        put32(f, static_cast<std::uint32_t>(image.size()));
        put32(f, 22);
        f.insert(f.end(), image.begin(), image.end());
        return f;
    }
};

const std::vector<std::uint32_t> kPalette = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF };
const std::vector<std::uint32_t> kIndices = { 0, 1, 2, 3, 0, 1 };
const std::vector<std::uint32_t> kWords = { 0x0000, 0x7C00, 0x03E0, 0x001F, 0x7FFF, 0x0210 };
const std::vector<std::uint32_t> kRgb = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFF0000 };
const std::vector<std::uint32_t> kArgb = { 0x00000000, 0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0xFF123456, 0 };

// The inside of a skin: the header texts, one image of 2 x 1 pixels and one object whose part
// holds a property of each type.
Bytes small_inner_skin()
{
    Bytes b;
    auto text = [&](std::string_view s) {
        put32(b, static_cast<std::uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
    };
    put32(b, 1);
    for (std::string_view t : { "Seed", "1.0", "author", "url", "comment" })
        text(t);
    put32(b, 1);
    text("Face");
    put32(b, 2);
    put32(b, 1);
    put32(b, 0xFF336699);
    put32(b, 0x00000000);
    put32(b, 1);
    text("Button");
    put32(b, 1);
    text("Caption");
    b.push_back(1);
    text("OK");
    put32(b, 1);
    text("Normal");
    put32(b, 4);
    text("Height");
    b.push_back(2);
    put32(b, 23);
    text("Color");
    b.push_back(3);
    put32(b, 0xFF102030);
    text("Source");
    b.push_back(4);
    for (std::uint32_t v : { 0u, 0u, 2u, 1u })
        put32(b, v);
    text("Image");
    b.push_back(5);
    text("Face");
    put32(b, 0);
    return b;
}

Bytes read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error(path.string() + ": cannot be opened");
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write(const fs::path& path, const Bytes& data)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    if (!out.flush())
        throw std::runtime_error(path.string() + ": cannot be written");
}

void write(const fs::path& path, std::string_view text)
{
    write(path, Bytes(text.begin(), text.end()));
}

void hand_made_images(const fs::path& bmp, const fs::path& ico)
{
    const struct {
        const char* name;
        Dib dib;
    } bitmaps[] = {
        { "1bit", { 1, 0, {}, { 0x000000, 0xFFFFFF }, { 0, 1, 1, 1, 0, 0 } } },
        { "4bit", { 4, 0, {}, kPalette, kIndices } },
        { "8bit", { 8, 0, {}, kPalette, kIndices } },
        { "8bit_top_down", { 8, 0, {}, kPalette, kIndices, true } },
        { "16bit_555", { 16, 0, {}, {}, kWords } },
        { "16bit_565_fields", { 16, 3, { 0xF800, 0x07E0, 0x001F }, {}, kWords } },
        { "24bit", { 24, 0, {}, {}, kRgb } },
        { "32bit", { 32, 0, {}, {}, kRgb } },
        { "32bit_alpha", { 32, 0, {}, {}, kArgb } },
        { "32bit_fields_v4", { 32, 3, { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }, {}, kArgb, false, 108 } },
        { "32bit_fields_v5_top_down",
            { 32, 3, { 0xFF0000, 0xFF00, 0xFF, 0xFF000000 }, {}, kArgb, true, 124 } },
    };
    for (const auto& b : bitmaps)
        write(bmp / (std::string("hand_") + b.name + ".bmp"), b.dib.bmp());

    const struct {
        const char* name;
        Dib dib;
    } icons[] = {
        { "1bit", { 1, 0, {}, { 0x000000, 0xFFFFFF }, { 0, 1, 1, 1, 0, 0 } } },
        { "4bit", { 4, 0, {}, kPalette, kIndices } },
        { "8bit", { 8, 0, {}, kPalette, kIndices } },
        { "24bit", { 24, 0, {}, {}, kRgb } },
        { "32bit_alpha", { 32, 0, {}, {}, kArgb } },
    };
    for (const auto& i : icons)
        write(ico / (std::string("hand_") + i.name + ".ico"), i.dib.ico());
    // The PNG signature where the bitmap would start: refused.
    write(ico / "hand_png.ico", Dib::icon_file({ 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' }, 32));
}

void skin_stores(const fs::path& dir, const std::string& store_file)
{
    write(dir / "no_skin.store", Bytes { 0 });
    write(dir / "small.inner", small_inner_skin());
    if (store_file.empty())
        return;
    Bytes store = read_file(store_file);
    write(dir / "generated.store", store);
    if (store.size() > 5 && store[0] == 2)
        write(dir / "generated.inner",
            testbytes::inflate_all(
                Bytes(store.begin() + 5, store.end()), "the skin store's zlib stream does not inflate"));
}

constexpr std::string_view kSmallForm = R"(object FormTickmeter: TFormTickmeter
  Left = 192
  Top = -3
  Caption = 'it''s'#13#10 + 'more'
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Style = [fsBold, fsItalic]
  OldCreateOrder = False
  PixelsPerInch = 96
  object LabelInfo: TLabel
    Left = 9
    Caption = 'x'
    Visible = True
  end
  object BitBtnStart: TSeSkinButton
    OnClick = BitBtnStartClick
  end
end
)";

#ifdef TM_SEEDS_FORMS
void visit(const fw::FormObject& object, const fs::path& out, int& n)
{
    for (const fw::FormProperty& p : object.properties) {
        if (p.value.kind != fw::FormValue::Kind::Binary)
            continue;
        const Bytes& data = p.value.bytes;
        std::string base = object.name + "_" + std::to_string(n++);
        // A glyph holds its length, then the bitmap; a picture its class name, then the icon.
        if (p.name == "Glyph.Data" && data.size() > 4)
            write(out / "fuzz_bmp" / (base + ".bmp"), Bytes(data.begin() + 4, data.end()));
        else if (p.name == "Picture.Data" && !data.empty() && data.size() > 1u + data[0])
            write(out / "fuzz_ico" / (base + ".ico"), Bytes(data.begin() + 1 + data[0], data.end()));
        else if (p.name == "SkinStream")
            write(out / "fuzz_skin_store" / (base + ".store"), data);
    }
    for (const fw::FormObject& child : object.children)
        visit(child, out, n);
}

void program_resources(const fs::path& out)
{
    forms::RegisterEmbeddedResources();
    auto resource = [](std::string_view name) {
        auto data = fw::RequireResource(name);
        return Bytes(data.begin(), data.end());
    };
    write(out / "fuzz_bmp" / "sebtn_ok.bmp", resource("SEBTN_OK"));
    write(out / "fuzz_bmp" / "sebtn_cancel.bmp", resource("SEBTN_CANCEL"));
    write(out / "fuzz_ico" / "mainicon.ico", resource("MAINICON"));
    int n = 0;
    for (std::string_view form : { "TFORMTICKMETER", "TABOUTBOX" }) {
        Bytes text = resource(form);
        write(out / "fuzz_form" / (std::string(form) + ".form"), text);
        visit(
            fw::ParseForm(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())), out, n);
    }
}
#endif

int run(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::string_view(argv[2]) == "--store"))
        throw std::runtime_error("usage: fuzz_seeds OUTDIR [--store FILE]");
    fs::path out = argv[1];
    for (const char* target : { "fuzz_bmp", "fuzz_ico", "fuzz_skin_store", "fuzz_form" })
        fs::create_directories(out / target);
    hand_made_images(out / "fuzz_bmp", out / "fuzz_ico");
    skin_stores(out / "fuzz_skin_store", argc == 4 ? argv[3] : "");
    write(out / "fuzz_form" / "small.form", kSmallForm);
#ifdef TM_SEEDS_FORMS
    program_resources(out);
#endif
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.what());
        return 1;
#ifdef TM_SEEDS_FORMS
    } catch (const sys::Exception& e) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", e.Message().c_str());
        return 1;
#endif
    }
}
