#include "platform/framework/reader/form_parser.h"

#include "platform/framework/exceptions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace fw {

std::string ReadErrorMessage(
    int line, std::string_view component, std::string_view property, std::string_view what)
{
    std::string message = "Error reading ";
    message += component.empty() ? std::string_view("form") : component;
    if (!property.empty()) {
        message += '.';
        message += property;
    }
    message += " at line " + std::to_string(line) + ": ";
    message += what;
    return message;
}

void ThrowReadError(int line, std::string_view component, std::string_view property, std::string_view what)
{
    throw EReadError(ReadErrorMessage(line, component, property, what));
}

namespace {

bool is_ident_start(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
bool is_ident_char(char c)
{
    return is_ident_start(c) || is_digit(c);
}

constexpr std::array<std::int8_t, 256> kHexDigits = [] {
    std::array<std::int8_t, 256> table {};
    table.fill(-1);
    for (int i = 0; i < 10; ++i)
        table['0' + i] = static_cast<std::int8_t>(i);
    for (int i = 0; i < 6; ++i) {
        table['A' + i] = static_cast<std::int8_t>(10 + i);
        table['a' + i] = static_cast<std::int8_t>(10 + i);
    }
    return table;
}();

bool same_word(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Recursive descent straight over the characters; the format is small enough that a token queue
// would only add copies. m_component and m_property follow the parse so that every error can say
// where it is.
class Parser {
public:
    Parser(std::string_view text, const FormLimits& limits)
        : m_text(text)
        , m_limits(limits)
    {
    }

    FormObject parse()
    {
        if (m_text.size() > m_limits.max_text)
            fail("Form text too large");
        skip_space();
        FormObject root = parse_object(1);
        skip_space();
        if (m_pos != m_text.size())
            fail("Text after the end of the form");
        return root;
    }

private:
    [[noreturn]] void fail(std::string_view what) { ThrowReadError(m_line, m_component, m_property, what); }

    bool at_end() const { return m_pos >= m_text.size(); }
    char peek() const { return at_end() ? '\0' : m_text[m_pos]; }

    void skip_space()
    {
        while (!at_end()) {
            char c = m_text[m_pos];
            if (c == '\n')
                ++m_line;
            else if (c != ' ' && c != '\t' && c != '\r')
                return;
            ++m_pos;
        }
    }

    std::string_view identifier(bool dotted)
    {
        if (!is_ident_start(peek()))
            fail("Identifier expected");
        std::size_t start = m_pos;
        for (;;) {
            while (is_ident_char(peek()))
                ++m_pos;
            if (!dotted || peek() != '.')
                break;
            ++m_pos;
            if (!is_ident_start(peek()))
                fail("Identifier expected after '.'");
        }
        return m_text.substr(start, m_pos - start);
    }

    void expect(char c, std::string_view what)
    {
        skip_space();
        if (peek() != c)
            fail(what);
        ++m_pos;
    }

    FormObject parse_object(int depth)
    {
        if (depth > m_limits.max_depth)
            fail("Objects nested too deeply");
        if (++m_objects > m_limits.max_objects)
            fail("Too many objects");
        FormObject object;
        object.line = m_line;
        if (!same_word(identifier(false), "object"))
            fail("'object' expected");
        skip_space();
        object.name = identifier(false);
        m_component = object.name;
        m_property.clear();
        expect(':', "':' expected after the object's name");
        skip_space();
        object.class_name = identifier(false);
        for (;;) {
            skip_space();
            if (at_end())
                fail("'end' expected");
            std::size_t word_start = m_pos;
            int word_line = m_line;
            std::string_view word = identifier(true);
            if (same_word(word, "end"))
                break;
            if (same_word(word, "object")) {
                m_pos = word_start;
                m_line = word_line;
                object.children.push_back(parse_object(depth + 1));
                m_component = object.name;
                m_property.clear();
                continue;
            }
            m_property = word;
            if (object.properties.size() >= m_limits.max_properties)
                fail("Too many properties");
            FormProperty property;
            property.name = word;
            property.line = word_line;
            expect('=', "'=' expected");
            skip_space();
            property.value = parse_value();
            object.properties.push_back(std::move(property));
            m_property.clear();
        }
        return object;
    }

    FormValue parse_value()
    {
        FormValue value;
        value.line = m_line;
        char c = peek();
        if (c == '\'' || c == '#') {
            value.kind = FormValue::Kind::String;
            value.text = parse_string();
        } else if (is_digit(c) || c == '-' || c == '+') {
            parse_number(value);
        } else if (is_ident_start(c)) {
            std::string_view word = identifier(false);
            if (same_word(word, "True")) {
                value.kind = FormValue::Kind::True;
            } else if (same_word(word, "False")) {
                value.kind = FormValue::Kind::False;
            } else {
                value.kind = FormValue::Kind::Identifier;
                value.text = word;
            }
        } else if (c == '[') {
            value.kind = FormValue::Kind::Set;
            parse_set(value.set);
        } else if (c == '{') {
            value.kind = FormValue::Kind::Binary;
            parse_binary(value.bytes);
        } else if (at_end()) {
            fail("Value expected");
        } else {
            fail("Invalid value");
        }
        return value;
    }

    // Quoted runs and #nn characters, directly adjacent; '+' at the end of a line continues the
    // string on the next.
    std::string parse_string()
    {
        std::string result;
        for (;;) {
            char c = peek();
            if (c == '\'') {
                ++m_pos;
                for (;;) {
                    if (at_end() || m_text[m_pos] == '\n' || m_text[m_pos] == '\r')
                        fail("Unterminated string");
                    char s = m_text[m_pos++];
                    if (s == '\'') {
                        if (peek() != '\'')
                            break;
                        ++m_pos;
                    }
                    append(result, s);
                }
            } else if (c == '#') {
                ++m_pos;
                if (!is_digit(peek()))
                    fail("Character code expected after '#'");
                unsigned code = 0;
                while (is_digit(peek())) {
                    code = code * 10 + static_cast<unsigned>(peek() - '0');
                    if (code > 255)
                        fail("Character code out of range");
                    ++m_pos;
                }
                append(result, static_cast<char>(code));
            } else {
                std::size_t pos = m_pos;
                int line = m_line;
                skip_space();
                if (peek() != '+') {
                    m_pos = pos;
                    m_line = line;
                    return result;
                }
                ++m_pos;
                skip_space();
                if (peek() != '\'' && peek() != '#')
                    fail("String expected after '+'");
            }
        }
    }

    void append(std::string& s, char c)
    {
        if (s.size() >= m_limits.max_string)
            fail("String too long");
        s += c;
    }

    void parse_number(FormValue& value)
    {
        std::size_t start = m_pos;
        if (peek() == '-' || peek() == '+')
            ++m_pos;
        if (!is_digit(peek()))
            fail("Number expected");
        while (is_digit(peek()))
            ++m_pos;
        bool real = false;
        if (peek() == '.') {
            real = true;
            ++m_pos;
            if (!is_digit(peek()))
                fail("Digits expected after the decimal point");
            while (is_digit(peek()))
                ++m_pos;
        }
        if (peek() == 'e' || peek() == 'E') {
            real = true;
            ++m_pos;
            if (peek() == '-' || peek() == '+')
                ++m_pos;
            if (!is_digit(peek()))
                fail("Digits expected in the exponent");
            while (is_digit(peek()))
                ++m_pos;
        }
        if (is_ident_char(peek()))
            fail("Invalid number");
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_pos;
        if (*first == '+')
            ++first; // from_chars takes no plus sign
        std::from_chars_result r;
        if (real) {
            value.kind = FormValue::Kind::Float;
            r = std::from_chars(first, last, value.real);
        } else {
            value.kind = FormValue::Kind::Integer;
            r = std::from_chars(first, last, value.integer);
        }
        if (r.ec != std::errc() || r.ptr != last)
            fail("Number out of range");
    }

    void parse_set(std::vector<std::string>& items)
    {
        ++m_pos; // '['
        skip_space();
        if (peek() == ']') {
            ++m_pos;
            return;
        }
        for (;;) {
            skip_space();
            if (items.size() >= m_limits.max_set)
                fail("Too many elements in a set");
            items.emplace_back(identifier(false));
            skip_space();
            if (peek() == ']') {
                ++m_pos;
                return;
            }
            if (peek() != ',')
                fail("',' or ']' expected in a set");
            ++m_pos;
        }
    }

    // The hot loop of a form with a skin in it: a quarter of a megabyte of hex digits, so it runs
    // over the characters directly, with a table for the digits.
    void parse_binary(std::vector<std::uint8_t>& bytes)
    {
        ++m_pos; // '{'
        std::size_t close = m_text.find('}', m_pos);
        if (close == std::string_view::npos)
            fail("'}' expected after binary data");
        bytes.reserve(std::min((close - m_pos) / 2, m_limits.max_binary + 1));
        int high = -1;
        for (; m_pos < close; ++m_pos) {
            char c = m_text[m_pos];
            int v = kHexDigits[static_cast<unsigned char>(c)];
            if (v < 0) {
                if (c == '\n')
                    ++m_line;
                else if (c != ' ' && c != '\t' && c != '\r')
                    fail("Invalid hex digit in binary data");
                continue;
            }
            if (high < 0) {
                high = v;
                continue;
            }
            if (bytes.size() >= m_limits.max_binary)
                fail("Binary data too large");
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | v));
            high = -1;
        }
        ++m_pos; // '}'
        if (high >= 0)
            fail("Odd number of hex digits in binary data");
    }

    std::string_view m_text;
    const FormLimits& m_limits;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::size_t m_objects = 0;
    std::string m_component;
    std::string m_property;
};

} // namespace

FormObject ParseForm(std::string_view text, const FormLimits& limits)
{
    return Parser(text, limits).parse();
}

} // namespace fw
