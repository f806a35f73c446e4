/*
 * Checks how Format writes numbers and where it gets the decimal separator. The separator is
 * global state, read when a source is installed and again on RefreshFormatSettings, not on each
 * call to Format. Tests that change the source or the environment therefore have to put things
 * back and refresh.
 */
#include "platform/framework/exceptions.h"
#include "platform/framework/format.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fw {
namespace {

struct FormatFixture : ::testing::Test {
    // Several sources refer to locals of a test, so none may stay installed after it.
    void TearDown() override { SetRadixSource(nullptr); }
};

TEST_F(FormatFixture, RateTexts)
{
    // Two decimals, with halves rounded away from zero: 2793.125 is exact in binary and gives
    // 2793.13, where rounding to even would give 2793.12. In 999.995 the carry runs through to
    // 1000.00. A separator that isn't a single byte, be it two bytes or none, is replaced by a
    // full stop.
    struct Case {
        double rate;
        std::string radix;
        const char* text;
    } cases[] = {
        { 0, ".", "Tickmeter: 0.00 MHz" }, { 2793.5841, ".", "Tickmeter: 2793.58 MHz" },
        { 2793.125, ".", "Tickmeter: 2793.13 MHz" }, { 8589.93459, ".", "Tickmeter: 8589.93 MHz" },
        { 0.005, ".", "Tickmeter: 0.01 MHz" }, { 0.994999, ".", "Tickmeter: 0.99 MHz" },
        { 999.995, ".", "Tickmeter: 1000.00 MHz" },
        { 1234567.891, ".", "Tickmeter: 1234567.89 MHz" }, // no thousands separator
        { 2793.5841, ",", "Tickmeter: 2793,58 MHz" },
        { 2793.5841, "\xd9\xab", "Tickmeter: 2793.58 MHz" }, // a two-byte separator
        { 2793.5841, "", "Tickmeter: 2793.58 MHz" }, // unreadable
    };
    for (const Case& c : cases) {
        SetRadixSource([&] { return c.radix; });
        EXPECT_EQ(Format("Tickmeter: %f MHz", c.rate), c.text) << c.rate;
    }
}

TEST_F(FormatFixture, ReadsTheSeparatorOnlyWhenRefreshed)
{
    char radix = ',';
    SetRadixSource([&] { return std::string(1, radix); });
    radix = '.';
    EXPECT_EQ(Format("%f", 1.5), "1,50");
    RefreshFormatSettings();
    EXPECT_EQ(Format("%f", 1.5), "1.50");
}

TEST_F(FormatFixture, MismatchedArgumentsThrow)
{
    // In turn: an argument missing, one of the wrong type, and an unknown conversion.
    EXPECT_THROW(Format("%f"), EConvertError);
    EXPECT_THROW(Format("%f", "text"), EConvertError);
    EXPECT_THROW(Format("%q", 1.0), EConvertError);
    EXPECT_EQ(Format("%d%% of %s", 50, "all"), "50% of all");
}

TEST_F(FormatFixture, ALocaleThatIsNotInstalledReadsAsAFullStop)
{
    const char* old = std::getenv("LC_ALL");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    std::string saved = old ? old : "";
    // LC_ALL takes precedence over the other locale variables, so the unknown name decides
    // whatever else is set.
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    RefreshFormatSettings();
    EXPECT_EQ(DecimalSeparator(), '.');
    if (old)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    // Reads the restored environment, so later tests don't keep this one's separator.
    RefreshFormatSettings();
}

} // namespace
} // namespace fw
