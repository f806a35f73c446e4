/*
 * Reads the four text files of a skin folder into one Skin and stops with a SourceError at the
 * first thing it cannot accept. SourceFile turns a file into numbered, tokenized lines; the read
 * functions walk those lines and use the small parse helpers to turn tokens into values.
 * Parameters are read before images and objects, because $name tokens in both are replaced as
 * their lines are consumed. Each image is painted while its block is being read. Image references
 * and duplicate image or object names are checked last, when all images are known.
 */
#include "tools/skingen/skin_source.h"

#include "tools/skingen/painter.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>

namespace skingen {

namespace {

// One source line split into tokens: quoted strings (kept with their quotes), the punctuation
// { } = ( ) , and words. "//" outside a string starts a comment.
struct Line {
    int number = 0;
    // Kept because glyph rows are not tokenized; read_images takes their characters from here.
    std::string raw;
    std::vector<std::string> tokens;
};

class SourceFile {
public:
    explicit SourceFile(const std::filesystem::path& path)
        : m_path(path.string())
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw SourceError(m_path + ": cannot be opened");
        std::string text;
        int number = 0;
        while (std::getline(in, text)) {
            // Counts dropped lines too, so an error gives the line's real position in the file.
            ++number;
            // The file is opened in binary, so a carriage return can be left at the end; it would
            // otherwise become part of the last word.
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            Line line { number, text, tokenize(text, number) };
            // Blank and comment-only lines are dropped, so a kept line has at least one token or
            // is a glyph row. read_images relies on this when it looks at the first token without
            // a size test. It also means that a blank line between two glyph rows does not end the
            // glyph.
            if (!line.tokens.empty() || starts_glyph_row(text))
                m_lines.push_back(std::move(line));
        }
    }

    const std::vector<Line>& lines() const { return m_lines; }

    // Does not return, so code after a check can rely on the checked condition, as read_images
    // does when it uses the corner it looked up.
    [[noreturn]] void fail(const Line& line, const std::string& message) const
    {
        throw SourceError(m_path + ":" + std::to_string(line.number) + ": " + message);
    }

    static bool starts_glyph_row(const std::string& text)
    {
        auto first = text.find_first_not_of(" \t");
        return first != std::string::npos && text[first] == '|';
    }

private:
    std::vector<std::string> tokenize(const std::string& text, int number) const
    {
        std::vector<std::string> tokens;
        // A glyph row is a picture, so spaces, quotes and slashes in it have no special meaning
        // and it yields no tokens.
        if (starts_glyph_row(text))
            return tokens;
        size_t i = 0;
        while (i < text.size()) {
            char c = text[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                // Reached only where a token would begin: in "12 // x" the comment is dropped, but
                // "12//x" is a single word, since the word scan below does not stop at a slash.
                break;
            } else if (c == '"') {
                // There are no escapes: the next quote ends the string. An empty string still
                // gives a token of two quotes, so no token is ever empty.
                size_t end = text.find('"', i + 1);
                if (end == std::string::npos)
                    throw SourceError(m_path + ":" + std::to_string(number) + ": unterminated string");
                tokens.push_back(text.substr(i, end - i + 1));
                i = end + 1;
            } else if (std::string_view("{}=(),").find(c) != std::string_view::npos) {
                tokens.emplace_back(1, c);
                ++i;
            } else {
                size_t end = i;
                while (end < text.size()
                    && std::string_view(" \t{}=(),\"").find(text[end]) == std::string_view::npos)
                    ++end;
                tokens.push_back(text.substr(i, end - i));
                i = end;
            }
        }
        return tokens;
    }

    std::string m_path;
    std::vector<Line> m_lines;
};

// Folds A to Z only and leaves other bytes alone, so the result does not depend on the locale.
std::string folded(std::string_view s)
{
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
        [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    return out;
}

using Params = std::map<std::string, std::string>;

// Replaces every $name token by the parameter's value.
void substitute(const SourceFile& file, Line& line, const Params& params)
{
    // Works on whole tokens, so $name inside a quoted string stays as it is. The value goes in as
    // one token and is not looked at again, so a value that itself begins with $ is not resolved.
    // A quoted value keeps its quotes and still reads as a text.
    for (auto& token : line.tokens) {
        if (token.size() > 1 && token[0] == '$') {
            auto it = params.find(token.substr(1));
            if (it == params.end())
                file.fail(line, "unknown parameter " + token);
            token = it->second;
        }
    }
}

// Parameter names are compared with their case, unlike image and object names. A value must be a
// single token, so a parameter can stand for one number of a rect but not for the whole rect(...).
Params read_params(const std::filesystem::path& path)
{
    SourceFile file(path);
    Params params;
    for (const auto& line : file.lines()) {
        if (line.tokens.size() != 2)
            file.fail(line, "expected: name value");
        if (!params.emplace(line.tokens[0], line.tokens[1]).second)
            file.fail(line, "parameter " + line.tokens[0] + " defined twice");
    }
    return params;
}

std::string unquote(const SourceFile& file, const Line& line, const std::string& token)
{
    // Testing the opening quote is enough, because tokenize makes such a token only after finding
    // the closing one.
    if (token.size() < 2 || token.front() != '"')
        file.fail(line, "expected a quoted text, not " + token);
    return token.substr(1, token.size() - 2);
}

int32_t parse_int(const SourceFile& file, const Line& line, const std::string& token)
{
    int32_t value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be used up: -5 passes, while +5, 5px and 2147483648 fail, the last for
    // being outside int32_t.
    if (ec != std::errc() || end != token.data() + token.size())
        file.fail(line, "expected a number, not " + token);
    return value;
}

// The same test as parse_int without the throw, so read_property can go on to its other forms.
bool is_int(const std::string& token)
{
    int32_t value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    return ec == std::errc() && end == token.data() + token.size();
}

// #RRGGBB is opaque; #AARRGGBB gives the alpha.
uint32_t parse_colour(const SourceFile& file, const Line& line, const std::string& token)
{
    // The length tells the two forms apart and must be known before the characters are read.
    // #FF8000 becomes 0xFFFF8000, and #80FF8000 becomes 0x80FF8000.
    if (token.size() != 7 && token.size() != 9)
        file.fail(line, "expected a colour #RRGGBB or #AARRGGBB, not " + token);
    uint32_t value = 0;
    auto [end, ec] = std::from_chars(token.data() + 1, token.data() + token.size(), value, 16);
    if (token[0] != '#' || ec != std::errc() || end != token.data() + token.size())
        file.fail(line, "expected a colour #RRGGBB or #AARRGGBB, not " + token);
    return token.size() == 7 ? value | 0xFF000000u : value;
}

std::array<std::string, 5> read_header(const std::filesystem::path& path)
{
    static constexpr std::array<std::string_view, 5> kKeys { "name", "version", "author", "url", "comment" };
    SourceFile file(path);
    std::array<std::string, 5> header;
    // Kept apart from the texts so that an empty text still counts as given. Lines may come in any
    // order, and a repeated key takes the last text.
    std::array<bool, 5> seen {};
    for (const auto& line : file.lines()) {
        auto key
            = line.tokens.size() == 2 ? std::find(kKeys.begin(), kKeys.end(), line.tokens[0]) : kKeys.end();
        if (key == kKeys.end())
            file.fail(line, "expected: name|version|author|url|comment \"text\"");
        auto index = static_cast<size_t>(key - kKeys.begin());
        header[index] = unquote(file, line, line.tokens[1]);
        seen[index] = true;
    }
    for (size_t i = 0; i < kKeys.size(); ++i) {
        if (!seen[i])
            throw SourceError(path.string() + ": no " + std::string(kKeys[i]));
    }
    return header;
}

// An image block: "image name width height", drawing commands, "end".
std::vector<Image> read_images(const std::filesystem::path& path, const Params& params)
{
    SourceFile file(path);
    std::vector<Image> images;
    const auto& lines = file.lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        // A copy, because substitute writes into the line and the file's own lines are const.
        Line header = lines[i];
        substitute(file, header, params);
        if (header.tokens.size() != 4 || header.tokens[0] != "image")
            file.fail(header, "expected: image name width height");
        int32_t width = parse_int(file, header, header.tokens[2]);
        int32_t height = parse_int(file, header, header.tokens[3]);
        // Checked before the Painter is made, so its unsigned casts never see a negative size and
        // its buffer holds at most 1024 * 1024 pixels.
        if (width < 1 || height < 1 || width > 1024 || height > 1024)
            file.fail(header, "image sizes run from 1 to 1024");
        Painter painter(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
        bool ended = false;
        // Moves the outer loop's index, so that loop resumes after "end". A block without "end"
        // runs on into the next image line, which is then reported as an unknown command; the "has
        // no end" message is left for a block cut off by the end of the file.
        while (!ended && ++i < lines.size()) {
            Line line = lines[i];
            if (SourceFile::starts_glyph_row(line.raw))
                file.fail(line, "a glyph row outside a glyph");
            substitute(file, line, params);
            const auto& t = line.tokens;
            auto n = [&](size_t k) { return parse_int(file, line, t.at(k)); };
            auto c = [&](size_t k) { return parse_colour(file, line, t.at(k)); };
            // Each command calls this before n or c, so a short line gets its usage message with
            // the line number instead of the out_of_range thrown by at.
            auto expect = [&](size_t count, const char* usage) {
                if (t.size() != count)
                    file.fail(line, std::string("expected: ") + usage);
            };
            if (t[0] == "end") {
                expect(1, "end");
                ended = true;
            } else if (t[0] == "fill") {
                expect(2, "fill colour");
                painter.rect(0, 0, width, height, c(1));
            } else if (t[0] == "rect") {
                expect(6, "rect x y width height colour");
                painter.rect(n(1), n(2), n(3), n(4), c(5));
            } else if (t[0] == "frame") {
                expect(6, "frame x y width height colour");
                painter.frame(n(1), n(2), n(3), n(4), c(5));
            } else if (t[0] == "vgradient") {
                expect(7, "vgradient x y width height top-colour bottom-colour");
                painter.vgradient(n(1), n(2), n(3), n(4), c(5), c(6));
            } else if (t[0] == "round_rect") {
                expect(8, "round_rect x y width height radius outline-colour fill-colour|none");
                std::optional<uint32_t> fill;
                if (t[7] != "none")
                    fill = c(7);
                painter.round_rect(n(1), n(2), n(3), n(4), n(5), c(6), fill);
            } else if (t[0] == "cut_corner") {
                expect(3, "cut_corner top_left|top_right|bottom_left|bottom_right radius");
                static const std::map<std::string, Corner> kCorners { { "top_left", Corner::TopLeft },
                    { "top_right", Corner::TopRight }, { "bottom_left", Corner::BottomLeft },
                    { "bottom_right", Corner::BottomRight } };
                auto corner = kCorners.find(t[1]);
                if (corner == kCorners.end())
                    file.fail(line, "unknown corner " + t[1]);
                painter.cut_corner(corner->second, n(2));
            } else if (t[0] == "glyph") {
                expect(4, "glyph x y colour, then rows of | . X");
                std::vector<std::string> rows;
                // Looks one line ahead, so i rests on the glyph's last row and the enclosing loop
                // moves on to the next command.
                while (i + 1 < lines.size() && SourceFile::starts_glyph_row(lines[i + 1].raw)) {
                    const auto& raw = lines[++i].raw;
                    // Column 0 is the character right after the first bar, whatever the indent.
                    // Everything after the bar belongs to the row, spaces and // included.
                    rows.push_back(raw.substr(raw.find('|') + 1));
                }
                if (rows.empty())
                    file.fail(line, "a glyph without rows");
                painter.glyph(n(1), n(2), c(3), rows);
            } else {
                file.fail(line, "unknown command " + t[0]);
            }
        }
        if (!ended)
            file.fail(header, "image " + header.tokens[1] + " has no end");
        // Takes the buffer out of the painter, which is not used after this.
        images.push_back({ header.tokens[1], static_cast<uint32_t>(width), static_cast<uint32_t>(height),
            std::move(painter).pixels() });
    }
    return images;
}

// Chooses the type from the value's first character or its shape. The caller has made sure there
// are at least three tokens, so t[2] exists.
Property read_property(const SourceFile& file, const Line& line)
{
    const auto& t = line.tokens;
    Property p;
    p.name = t[0];
    const std::string& v = t[2];
    if (t.size() == 3 && v.front() == '"') {
        p.type = ValueType::String;
        p.text = unquote(file, line, v);
    } else if (t.size() == 3 && v.front() == '#') {
        p.type = ValueType::Colour;
        p.colour = parse_colour(file, line, v);
    } else if (t.size() == 3 && v.front() == '@' && v.size() > 1) {
        p.type = ValueType::ImageRef;
        p.text = v.substr(1);
    } else if (t.size() == 3 && is_int(v)) {
        p.type = ValueType::Integer;
        p.numbers[0] = parse_int(file, line, v);
    } else if (t.size() == 12 && v == "rect" && t[3] == "(" && t[5] == "," && t[7] == "," && t[9] == ","
        && t[11] == ")") {
        p.type = ValueType::Rect;
        // In "Key = rect(1, 2, 30, 40)" the numbers are tokens 4, 6, 8 and 10; the punctuation
        // between them has already been checked.
        for (size_t k = 0; k < 4; ++k)
            p.numbers[k] = parse_int(file, line, t[4 + 2 * k]);
    } else {
        file.fail(line, "expected a value: \"text\", number, #colour, @image or rect(x, y, width, height)");
    }
    return p;
}

// Objects: "object Name {" at the top, "Part {" inside, "Key = value", "}".
std::vector<Part> read_objects(const std::filesystem::path& path, const Params& params)
{
    SourceFile file(path);
    std::vector<Part> objects;
    std::vector<Part> open; // the part being read and its ancestors
    for (Line line : file.lines()) {
        if (SourceFile::starts_glyph_row(line.raw))
            file.fail(line, "unexpected |");
        substitute(file, line, params);
        const auto& t = line.tokens;
        if (open.empty()) {
            // Outside an object only an opening line is accepted, so a surplus } is refused here
            // and the branches below can count on open.back().
            if (t.size() != 3 || t[0] != "object" || t[2] != "{")
                file.fail(line, "expected: object Name {");
            open.push_back({ t[1], {}, {} });
        } else if (t.size() == 1 && t[0] == "}") {
            // The part leaves the stack before its destination is chosen, so open.back() is then
            // its parent, and an empty stack means a whole object is done. With Caption inside
            // Form, the first } puts Caption into Form's parts and the second puts Form into
            // objects.
            Part done = std::move(open.back());
            open.pop_back();
            (open.empty() ? objects : open.back().parts).push_back(std::move(done));
        } else if (t.size() == 2 && t[1] == "{") {
            open.push_back({ t[0], {}, {} });
        } else if (t.size() >= 3 && t[1] == "=") {
            open.back().properties.push_back(read_property(file, line));
        } else {
            file.fail(line, "expected: Part {, Key = value or }");
        }
    }
    // Gives the outermost name, though the missing brace may belong to a part inside it.
    if (!open.empty())
        throw SourceError(path.string() + ": object " + open.front().name + " is not closed");
    return objects;
}

// path names the part: "Form.Caption.Buttons".
void check_refs(const Part& part, const std::map<std::string, int>& image_names, const std::string& path)
{
    // Covers this part's own properties, then goes down into its children with a longer path.
    // Names are compared folded, so @Arrow finds an image called arrow. Errors give the path
    // instead of a line number.
    for (const auto& p : part.properties) {
        if (p.type == ValueType::ImageRef && !image_names.contains(folded(p.text)))
            throw SourceError("objects.txt: " + path + "." + p.name + ": no image " + p.text);
    }
    for (const auto& child : part.parts)
        check_refs(child, image_names, path + "." + child.name);
}

} // namespace

Skin load_skin(const std::filesystem::path& dir)
{
    Skin skin;
    skin.header = read_header(dir / "header.txt");
    Params params = read_params(dir / "params.txt");
    skin.images = read_images(dir / "images.txt", params);
    skin.objects = read_objects(dir / "objects.txt", params);

    // Names are looked up without regard to case, so they must differ in more than case.
    std::map<std::string, int> image_names;
    // The set is complete before any object is checked. Only the map's keys matter; the 0 stored
    // with each is not read.
    for (const auto& image : skin.images) {
        if (!image_names.emplace(folded(image.name), 0).second)
            throw SourceError("images.txt: image " + image.name + " defined twice");
    }
    std::map<std::string, int> object_names;
    for (const auto& object : skin.objects) {
        if (!object_names.emplace(folded(object.name), 0).second)
            throw SourceError("objects.txt: object " + object.name + " defined twice");
        check_refs(object, image_names, object.name);
    }
    return skin;
}

} // namespace skingen
