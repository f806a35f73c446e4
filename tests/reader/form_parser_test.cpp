// The text form format: every kind of value a form stores, and a table of texts that must fail
// with the line, the component and the property named.

#include "platform/framework/exceptions.h"
#include "platform/framework/reader/form_parser.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

using fw::FormValue;

namespace {

const char* const kEveryKind = R"(object Root: TRoot
  Count = -11
  Plus = +7
  Size = 9.75
  Big = 1.5E+3
  Text = 'it''s'#13#10'ok'
  Joined = 
    'first ' +
    'second'
  Colour = clBtnFace
  Yes = True
  No = false
  Empty = []
  Styles = [fsBold, fsItalic]
  Font.Name = 'MS Sans Serif'
  Glyph.Data = {
    0A0b
    FF00}
  object Child: TChild
    object Grandchild: TGrandchild
    end
  end
  object Second: TChild
    Left = 1
  end
end
)";

TEST(FormParser, ReadsEveryKindOfValueInStoredOrder)
{
    fw::FormObject root = fw::ParseForm(kEveryKind);
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.class_name, "TRoot");
    // An ASSERT, because the checks below index up to 12 and would run past a shorter list.
    ASSERT_EQ(root.properties.size(), 13u);
    // Looking values up by position also checks that the stored order is kept.
    auto value = [&](std::size_t i) -> const FormValue& { return root.properties[i].value; };

    EXPECT_EQ(value(0).kind, FormValue::Kind::Integer);
    EXPECT_EQ(value(0).integer, -11);
    EXPECT_EQ(value(1).integer, 7);
    EXPECT_EQ(value(2).kind, FormValue::Kind::Float);
    EXPECT_DOUBLE_EQ(value(2).real, 9.75);
    EXPECT_DOUBLE_EQ(value(3).real, 1500.0);
    EXPECT_EQ(value(4).kind, FormValue::Kind::String);
    // A doubled quote stands for one quote, #13#10 adds the characters with those codes, and
    // pieces that touch are joined without a plus sign.
    EXPECT_EQ(value(4).text, "it's\r\nok");
    // The value may begin on the line after the equals sign, and a plus sign carries it on to the
    // next line.
    EXPECT_EQ(value(5).text, "first second");
    EXPECT_EQ(value(6).kind, FormValue::Kind::Identifier);
    EXPECT_EQ(value(6).text, "clBtnFace");
    EXPECT_EQ(value(7).kind, FormValue::Kind::True);
    EXPECT_EQ(value(8).kind, FormValue::Kind::False);
    EXPECT_EQ(value(9).kind, FormValue::Kind::Set);
    // Empty brackets still make a Set value, not a missing one.
    EXPECT_TRUE(value(9).set.empty());
    EXPECT_EQ(value(10).set, (std::vector<std::string> { "fsBold", "fsItalic" }));
    // A dotted name stays one property name; the parser does not split it into an object and a
    // member.
    EXPECT_EQ(root.properties[11].name, "Font.Name");
    EXPECT_EQ(root.properties[12].name, "Glyph.Data");
    EXPECT_EQ(value(12).kind, FormValue::Kind::Binary);
    // Hex digits may be of either case and may spread over lines: 0A0b and FF00 give four bytes.
    EXPECT_EQ(value(12).bytes, (std::vector<std::uint8_t> { 0x0A, 0x0B, 0xFF, 0x00 }));
    EXPECT_EQ(root.properties[12].line, 16);
    EXPECT_EQ(root.properties[5].line, 7);

    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].name, "Child");
    EXPECT_EQ(root.children[0].line, 19);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].class_name, "TGrandchild");
    EXPECT_EQ(root.children[1].name, "Second");
    // at() throws if the property is missing, so a short list fails the test instead of reading
    // out of bounds.
    EXPECT_EQ(root.children[1].properties.at(0).value.integer, 1);
}

TEST(FormParser, ReadsNumbersWithoutRegardToTheLocale)
{
    // Under a locale whose decimal separator is a comma, "9.75" must still read as 9.75.
    std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale returns null and leaves the locale as it was, so the skip has nothing to
    // restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    fw::FormObject root = fw::ParseForm("object A: TA\n  X = 9.75\n  Y = -1.5E-2\nend\n");
    // The old locale goes back before the checks, so a failed check cannot leave the comma in
    // force for later tests. The name was copied into a string because a later setlocale call may
    // overwrite the one returned.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_DOUBLE_EQ(root.properties.at(0).value.real, 9.75);
    EXPECT_DOUBLE_EQ(root.properties.at(1).value.real, -0.015);
}

std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "object O" + std::to_string(i) + ": TO\n";
    for (int i = 0; i < depth; ++i)
        text += "end\n";
    return text;
}

std::string many_properties(int count)
{
    std::string text = "object A: TA\n";
    for (int i = 0; i < count; ++i)
        text += "  P" + std::to_string(i) + " = 1\n";
    return text + "end\n";
}

// One text that must be refused. The text is a std::string because some of the cases are built at
// run time.
struct BadText {
    const char* what;
    std::string text;
    std::string message; // the whole message the error must carry
};

class MalformedText : public testing::TestWithParam<BadText> { };

TEST_P(MalformedText, FailsNamingLineComponentAndProperty)
{
    const BadText& bad = GetParam();
    fw::FormLimits limits;
    // A small bound lets a short text pass it: the case with 000102030405060708 holds nine bytes.
    limits.max_binary = 8;
    try {
        fw::ParseForm(bad.text, limits);
        // Reached only when the parser accepts the text. FAIL returns from the test and does not
        // throw, so the handler below never sees it.
        FAIL() << bad.what << ": no error";
    } catch (const fw::EReadError& e) {
        EXPECT_EQ(e.Message(), bad.message) << bad.what;
    }
}

INSTANTIATE_TEST_SUITE_P(FormParser, MalformedText,
    testing::Values(BadText { "missing '='", "object A: TA\n  Left 3\nend\n",
                        "Error reading A.Left at line 2: '=' expected" },
        BadText { "unterminated string", "object A: TA\n  Caption = 'abc\nend\n",
            "Error reading A.Caption at line 2: Unterminated string" },
        BadText { "odd hex digits", "object A: TA\n  object B: TB\n    Data = {ABC}\n  end\nend\n",
            "Error reading B.Data at line 3: Odd number of hex digits in binary data" },
        BadText { "bad hex digit", "object A: TA\n  Data = {\n    0G}\nend\n",
            "Error reading A.Data at line 3: Invalid hex digit in binary data" },
        BadText { "binary past its bound", "object A: TA\n  Data = {000102030405060708}\nend\n",
            "Error reading A.Data at line 2: Binary data too large" },
        BadText { "unterminated binary", "object A: TA\n  Data = {0001\n",
            "Error reading A.Data at line 2: '}' expected after binary data" },
        BadText { "string past its bound", "object A: TA\n  S = '" + std::string(65537, 'x') + "'\nend\n",
            "Error reading A.S at line 2: String too long" },
        BadText { "character code past 255", "object A: TA\n  S = #256\nend\n",
            "Error reading A.S at line 2: Character code out of range" },
        BadText { "integer out of range", "object A: TA\n  N = 99999999999999999999\nend\n",
            "Error reading A.N at line 2: Number out of range" },
        BadText { "number run into a word", "object A: TA\n  N = 12ab\nend\n",
            "Error reading A.N at line 2: Invalid number" },
        BadText { "unclosed set", "object A: TA\n  S = [a b]\nend\n",
            "Error reading A.S at line 2: ',' or ']' expected in a set" },
        BadText { "unknown value", "object A: TA\n  S = (1 2)\nend\n",
            "Error reading A.S at line 2: Invalid value" },
        BadText { "continuation without a string", "object A: TA\n  S = 'a' +\n  3\nend\n",
            "Error reading A.S at line 3: String expected after '+'" },
        BadText { "missing class", "object A\nend\n",
            "Error reading A at line 2: ':' expected after the object's name" },
        BadText { "missing end", "object A: TA\n  object B: TB\n  end\n",
            "Error reading A at line 4: 'end' expected" },
        BadText { "text after the end", "object A: TA\nend\nobject B: TB\nend\n",
            "Error reading A at line 3: Text after the end of the form" },
        BadText {
            "not a form", "  inherited A: TA\nend\n", "Error reading form at line 1: 'object' expected" },
        BadText { "too many properties", many_properties(257),
            "Error reading A.P256 at line 258: Too many properties" },
        BadText {
            "nesting too deep", nested(33), "Error reading O31 at line 33: Objects nested too deeply" }));

// The other side of the "nesting too deep" case: 32 levels pass and 33 fail.
TEST(FormParser, AcceptsNestingUpToItsBound)
{
    EXPECT_NO_THROW(fw::ParseForm(nested(32)));
}

} // namespace
