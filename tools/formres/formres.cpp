// Build-time tool: turns the picture sources (a palette and a character grid each) into the
// program's bitmap and icon resources, completes the form texts by filling their binary
// placeholders, and writes one C++ file that embeds both and registers them by name.
//
//   formres --out FILE.cpp --res-dir DIR [--skin FILE]
//           --bitmap NAME=source ... --icon NAME=source ... --form NAME=FILE.form ...
//
// Placeholders in a form text, each standing where a binary value goes:
//   {@glyph:source}    a glyph's Data: its size (4 bytes, little-endian), then a 16-bit 5-5-5 BMP
//   {@picture:source}  an icon picture's Data: the class name "TIcon" as a short string, then the ICO
//   {@skin}            the skin store from --skin, or the single byte 0 ("no skin") without it
//
// The output is the same for the same input: no dates, no paths.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error(what);
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot open " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Pixel {
    bool transparent = false;
    int r = 0, g = 0, b = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels; // rows top-down
    std::vector<Pixel> palette; // the colours in the order the source lists them
    const Pixel& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// "size W H", "colour C R G B" or "colour C none", then "grid" and H rows of W characters;
// lines starting with '#' are comments.
Picture read_picture(const std::string& path)
{
    std::istringstream in(read_file(path));
    Picture picture;
    std::map<char, Pixel> colours;
    std::string line;
    int line_number = 0;
    auto bad = [&](const std::string& what) { fail(path + ":" + std::to_string(line_number) + ": " + what); };
    bool grid = false;
    int row = 0;
    while (std::getline(in, line)) {
        ++line_number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!grid && (line.empty() || line[0] == '#'))
            continue;
        if (grid) {
            if (row >= picture.height)
                bad("more rows than the size says");
            if (static_cast<int>(line.size()) != picture.width)
                bad("row of " + std::to_string(line.size()) + " characters, not "
                    + std::to_string(picture.width));
            for (char c : line) {
                auto it = colours.find(c);
                if (it == colours.end())
                    bad(std::string("colour '") + c + "' not declared");
                picture.pixels.push_back(it->second);
            }
            ++row;
            continue;
        }
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "size") {
            if (!(words >> picture.width >> picture.height) || picture.width < 1 || picture.height < 1
                || picture.width > 256 || picture.height > 256)
                bad("bad size");
        } else if (word == "colour") {
            std::string key, r;
            if (!(words >> key >> r) || key.size() != 1)
                bad("bad colour line");
            Pixel p;
            if (r == "none") {
                p.transparent = true;
            } else {
                p.r = std::stoi(r);
                if (!(words >> p.g >> p.b) || p.r < 0 || p.r > 255 || p.g < 0 || p.g > 255 || p.b < 0
                    || p.b > 255)
                    bad("bad colour values");
            }
            if (!colours.emplace(key[0], p).second)
                bad("colour declared twice");
            picture.palette.push_back(p);
        } else if (word == "grid") {
            if (picture.width == 0)
                bad("grid before size");
            grid = true;
        } else {
            bad("unknown line");
        }
    }
    if (row != picture.height)
        fail(path + ": " + std::to_string(row) + " rows, not " + std::to_string(picture.height));
    return picture;
}

void put16(Bytes& b, unsigned v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void put_info_header(Bytes& b, int width, int height, int bits, std::uint32_t compression,
    std::uint32_t image_size, std::uint32_t colours_used)
{
    put32(b, 40);
    put32(b, static_cast<std::uint32_t>(width));
    put32(b, static_cast<std::uint32_t>(height));
    put16(b, 1);
    put16(b, static_cast<unsigned>(bits));
    put32(b, compression);
    put32(b, image_size);
    put32(b, 0); // pixels per metre: unspecified
    put32(b, 0);
    put32(b, colours_used);
    put32(b, 0);
}

void put_file_header(Bytes& b, std::uint32_t file_size, std::uint32_t bits_offset)
{
    b.push_back('B');
    b.push_back('M');
    put32(b, file_size);
    put32(b, 0);
    put32(b, bits_offset);
}

void check_opaque(const Picture& p, const std::string& name)
{
    for (const Pixel& px : p.pixels)
        if (px.transparent)
            fail(name + ": a bitmap has no transparent pixels; use a key colour");
}

// The standard 16-colour palette.
constexpr int kStandard16[16][3] = {
    { 0, 0, 0 },
    { 128, 0, 0 },
    { 0, 128, 0 },
    { 128, 128, 0 },
    { 0, 0, 128 },
    { 128, 0, 128 },
    { 0, 128, 128 },
    { 192, 192, 192 },
    { 128, 128, 128 },
    { 255, 0, 0 },
    { 0, 255, 0 },
    { 255, 255, 0 },
    { 0, 0, 255 },
    { 255, 0, 255 },
    { 0, 255, 255 },
    { 255, 255, 255 },
};

int standard_index(const Pixel& p, const std::string& name)
{
    for (int i = 0; i < 16; ++i)
        if (kStandard16[i][0] == p.r && kStandard16[i][1] == p.g && kStandard16[i][2] == p.b)
            return i;
    fail(name + ": colour " + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b)
        + " is not in the standard 16-colour palette");
}

// A 4-bit bitmap file in the standard 16-colour palette, rows bottom-up.
Bytes encode_bmp4(const Picture& p, const std::string& name)
{
    check_opaque(p, name);
    const int stride = ((p.width * 4 + 31) / 32) * 4;
    const std::uint32_t bits_offset = 14 + 40 + 16 * 4;
    const std::uint32_t image_size = static_cast<std::uint32_t>(stride * p.height);
    Bytes b;
    put_file_header(b, bits_offset + image_size, bits_offset);
    put_info_header(b, p.width, p.height, 4, 0, image_size, 16);
    for (const auto& c : kStandard16) {
        b.push_back(static_cast<std::uint8_t>(c[2]));
        b.push_back(static_cast<std::uint8_t>(c[1]));
        b.push_back(static_cast<std::uint8_t>(c[0]));
        b.push_back(0);
    }
    for (int y = p.height - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(stride), 0);
        for (int x = 0; x < p.width; ++x) {
            int index = standard_index(p.at(x, y), name);
            row[static_cast<std::size_t>(x / 2)]
                |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// A 16-bit bitmap file with 5-5-5 colour masks, rows bottom-up.
Bytes encode_bmp16(const Picture& p, const std::string& name)
{
    check_opaque(p, name);
    const int stride = ((p.width * 16 + 31) / 32) * 4;
    const std::uint32_t bits_offset = 14 + 40 + 12;
    const std::uint32_t image_size = static_cast<std::uint32_t>(stride * p.height);
    Bytes b;
    put_file_header(b, bits_offset + image_size, bits_offset);
    put_info_header(b, p.width, p.height, 16, 3 /* bit fields */, image_size, 0);
    put32(b, 0x7C00);
    put32(b, 0x03E0);
    put32(b, 0x001F);
    for (int y = p.height - 1; y >= 0; --y) {
        int x = 0;
        for (; x < p.width; ++x) {
            const Pixel& px = p.at(x, y);
            put16(b, static_cast<unsigned>((px.r >> 3) << 10 | (px.g >> 3) << 5 | (px.b >> 3)));
        }
        for (int pad = p.width * 2; pad < stride; ++pad)
            b.push_back(0);
    }
    return b;
}

// An icon file with one image: 8 bits per pixel, a 256-colour palette and a 1-bit AND mask.
Bytes encode_ico8(const Picture& p, const std::string& name)
{
    if (p.width > 255 || p.height > 255)
        fail(name + ": icon too large");
    std::vector<Pixel> palette;
    for (const Pixel& c : p.palette)
        if (!c.transparent)
            palette.push_back(c);
    if (palette.size() > 255)
        fail(name + ": more than 255 colours");
    auto index_of = [&](const Pixel& px) {
        for (std::size_t i = 0; i < palette.size(); ++i)
            if (palette[i].r == px.r && palette[i].g == px.g && palette[i].b == px.b)
                return static_cast<std::uint8_t>(i + 1); // 0 stays black, under the mask
        fail(name + ": colour missing from the palette");
    };
    const int xor_stride = ((p.width * 8 + 31) / 32) * 4;
    const int and_stride = ((p.width + 31) / 32) * 4;
    const std::uint32_t image_size
        = 40 + 256 * 4 + static_cast<std::uint32_t>((xor_stride + and_stride) * p.height);
    Bytes b;
    put16(b, 0);
    put16(b, 1); // icon
    put16(b, 1); // one image
    b.push_back(static_cast<std::uint8_t>(p.width));
    b.push_back(static_cast<std::uint8_t>(p.height));
    b.push_back(0); // 256 colours
    b.push_back(0);
    put16(b, 1);
    put16(b, 8);
    put32(b, image_size);
    put32(b, 6 + 16);
    put_info_header(
        b, p.width, p.height * 2, 8, 0, static_cast<std::uint32_t>((xor_stride + and_stride) * p.height), 0);
    for (int i = 0; i < 256; ++i) {
        Pixel c = i >= 1 && static_cast<std::size_t>(i) <= palette.size()
            ? palette[static_cast<std::size_t>(i - 1)]
            : Pixel {};
        b.push_back(static_cast<std::uint8_t>(c.b));
        b.push_back(static_cast<std::uint8_t>(c.g));
        b.push_back(static_cast<std::uint8_t>(c.r));
        b.push_back(0);
    }
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < xor_stride; ++x)
            b.push_back(x < p.width && !p.at(x, y).transparent ? index_of(p.at(x, y)) : 0);
    }
    for (int y = p.height - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(and_stride), 0);
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y).transparent)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// Binary data as the form format writes it: "{", lines of 64 hex digits indented two more than
// the property, "}" right after the last digit.
std::string hex_block(const Bytes& data, std::size_t indent)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "{";
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i % 32 == 0) {
            out += '\n';
            out.append(indent + 2, ' ');
        }
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out + "}";
}

struct Options {
    std::string out;
    std::string res_dir;
    std::string skin;
    std::vector<std::pair<std::string, std::string>> bitmaps, icons, forms;
};

std::pair<std::string, std::string> split_pair(const std::string& arg)
{
    auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0 || eq + 1 == arg.size())
        fail("expected NAME=VALUE, got " + arg);
    return { arg.substr(0, eq), arg.substr(eq + 1) };
}

std::string complete_form(const std::string& text, const Options& options, const std::string& form_name)
{
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t open = text.find("{@", pos);
        if (open == std::string::npos)
            break;
        std::size_t close = text.find('}', open);
        if (close == std::string::npos)
            fail(form_name + ": unterminated placeholder");
        std::string placeholder = text.substr(open + 2, close - open - 2);
        std::size_t line_start = text.rfind('\n', open);
        line_start = line_start == std::string::npos ? 0 : line_start + 1;
        std::size_t indent = 0;
        while (line_start + indent < open && text[line_start + indent] == ' ')
            ++indent;
        Bytes data;
        std::string source = options.res_dir + "/";
        if (placeholder.rfind("glyph:", 0) == 0) {
            std::string name = placeholder.substr(6);
            Bytes bmp = encode_bmp16(read_picture(source + name + ".txt"), name);
            put32(data, static_cast<std::uint32_t>(bmp.size()));
            data.insert(data.end(), bmp.begin(), bmp.end());
        } else if (placeholder.rfind("picture:", 0) == 0) {
            std::string name = placeholder.substr(8);
            Bytes ico = encode_ico8(read_picture(source + name + ".txt"), name);
            static const std::string kClass = "TIcon";
            data.push_back(static_cast<std::uint8_t>(kClass.size()));
            data.insert(data.end(), kClass.begin(), kClass.end());
            data.insert(data.end(), ico.begin(), ico.end());
        } else if (placeholder == "skin") {
            if (options.skin.empty()) {
                data.push_back(0);
            } else {
                std::string store = read_file(options.skin);
                data.assign(store.begin(), store.end());
            }
        } else {
            fail(form_name + ": unknown placeholder {@" + placeholder + "}");
        }
        out.append(text, pos, open - pos);
        out += hex_block(data, indent);
        pos = close + 1;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

void write_string_literal(std::ostream& out, const std::string& text)
{
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        out << "    \"";
        for (std::size_t i = start; i < end; ++i) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\n')
                out << "\\n";
            else if (c == '"' || c == '\\')
                out << '\\' << c;
            else if (c < 0x20 || c >= 0x7F) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\%03o", c);
                out << buffer;
            } else
                out << c;
        }
        out << "\"\n";
        start = end;
    }
}

void write_bytes(std::ostream& out, const Bytes& data)
{
    for (std::size_t i = 0; i < data.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(data[i]) << ",";
    }
    out << "\n";
}

std::string upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

int run(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            fail("missing value after " + arg);
        std::string value = argv[++i];
        if (arg == "--out")
            options.out = value;
        else if (arg == "--res-dir")
            options.res_dir = value;
        else if (arg == "--skin")
            options.skin = value;
        else if (arg == "--bitmap")
            options.bitmaps.push_back(split_pair(value));
        else if (arg == "--icon")
            options.icons.push_back(split_pair(value));
        else if (arg == "--form")
            options.forms.push_back(split_pair(value));
        else
            fail("unknown option " + arg);
    }
    if (options.out.empty() || options.res_dir.empty())
        fail("usage: formres --out FILE.cpp --res-dir DIR [--skin FILE] --bitmap|--icon|--form NAME=VALUE "
             "...");

    std::ostringstream out;
    out << "// Generated by formres from the form texts and picture sources; do not edit.\n\n"
           "#include \"forms/embedded.h\"\n\n"
           "#include \"platform/framework/reader/resources.h\"\n\n"
           "namespace forms {\n\nnamespace {\n\n";
    std::vector<std::string> registrations;
    int n = 0;
    for (const auto& [name, source] : options.bitmaps) {
        Bytes data = encode_bmp4(read_picture(options.res_dir + "/" + source + ".txt"), source);
        std::string id = "kResource" + std::to_string(n++);
        out << "const unsigned char " << id << "[] = {";
        write_bytes(out, data);
        out << "};\n\n";
        registrations.push_back("fw::RegisterResource(\"" + upper(name) + "\", " + id + ");");
    }
    for (const auto& [name, source] : options.icons) {
        Bytes data = encode_ico8(read_picture(options.res_dir + "/" + source + ".txt"), source);
        std::string id = "kResource" + std::to_string(n++);
        out << "const unsigned char " << id << "[] = {";
        write_bytes(out, data);
        out << "};\n\n";
        registrations.push_back("fw::RegisterResource(\"" + upper(name) + "\", " + id + ");");
    }
    for (const auto& [name, path] : options.forms) {
        std::string text = complete_form(read_file(path), options, name);
        std::string id = "kResource" + std::to_string(n++);
        out << "const char " << id << "[] =\n";
        write_string_literal(out, text);
        out << "    ;\n\n";
        registrations.push_back("fw::RegisterResource(\"" + upper(name) + "\", std::string_view(" + id
            + ", sizeof " + id + " - 1));");
    }
    out << "} // namespace\n\nvoid RegisterEmbeddedResources()\n{\n";
    for (const std::string& r : registrations)
        out << "    " << r << "\n";
    out << "}\n\n} // namespace forms\n";

    std::string content = out.str();
    std::ofstream file(options.out, std::ios::binary | std::ios::trunc);
    file << content;
    if (!file.flush())
        fail("cannot write " + options.out);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "formres: %s\n", e.what());
        return 1;
    }
}
