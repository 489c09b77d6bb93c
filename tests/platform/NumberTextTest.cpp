// Numbers as text with a decimal point, under any locale.

#include "platform/NumberText.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <limits>

namespace
{
    const char* const LOCALES[] = { "C", ScopedLocale::DECIMAL_COMMA, ScopedLocale::DOTLESS_I };
}

// Fixed decimals and the general form keep the decimal point under a locale
// with a decimal comma (German, Turkish), where the C library's printf
// writes "8,50" and our readers would take that for 8. The framework's own
// fixed decimals, which other fields use, are checked alongside.
TEST (NumberTextTest, DecimalPointUnderEveryLocale)
{
    struct TFixed { double value; int decimals; const char* text; };
    const TFixed fixed[] = {
        { 8.5, 2, "8.50" },      { -0.93, 2, "-0.93" },        { 0.125, 2, "0.12" },
        { 79.94, 1, "79.9" },    { 1.0e6, 1, "1000000.0" },    { 0.0, 2, "0.00" },
        { 2.5, 0, "2" },         { -0.04, 1, "-0.0" },
    };
    struct TGeneral { double value; int digits; const char* text; };
    const TGeneral general[] = {
        { 72.5, 6, "72.5" },     { 120.0, 6, "120" },          { 1234567.0, 6, "1.23457e+06" },
        { 0.0001, 6, "0.0001" }, { 0.00001, 6, "1e-05" },      { -0.5, 6, "-0.5" },
        { 0.1 + 0.2, 17, "0.30000000000000004" },              { 655.35, 6, "655.35" },
    };
    int localesRun = 0;
    for (const char* name : LOCALES)
    {
        const ScopedLocale locale (name);
        if (! locale.IsActive())
            continue; // not installed here; the "C" pass still runs
        ++localesRun;
        for (const auto& c : fixed)
        {
            EXPECT_EQ (NumberText::Fixed (c.value, c.decimals), c.text) << name << ' ' << c.text;
            if (c.decimals > 0)
            {
                EXPECT_EQ (juce::String (c.value, c.decimals), c.text) << name << ' ' << c.text;
            }
        }
        for (const auto& c : general)
            EXPECT_EQ (NumberText::General (c.value, c.digits), c.text) << name << ' ' << c.text;
    }
    EXPECT_GE (localesRun, 1);
}

// Under the "C" locale the texts are exactly those of printf's "%.*f" and
// "%.*g", so labels and files read as they always did: ties, huge and tiny
// values, negative zero, infinities and not-a-number included.
TEST (NumberTextTest, SameTextAsPrintfUnderC)
{
    const ScopedLocale locale ("C");
    ASSERT_TRUE (locale.IsActive());
    const double values[] = {
        0.0, -0.0, 0.005, 0.015, 0.125, 1.0 / 3.0, 2.675, 12.5, -7.25, 99.995, 12345.678,
        1.0e-7, 6.02e23, -1.7976931348623157e308, 4.9e-324,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    char expected[512];
    for (double value : values)
    {
        for (int decimals : { 0, 1, 2, 6 })
        {
            std::snprintf (expected, sizeof (expected), "%.*f", decimals, value);
            EXPECT_EQ (NumberText::Fixed (value, decimals), juce::String (expected)) << expected;
        }
        for (int digits : { 1, 3, 6, 17 })
        {
            std::snprintf (expected, sizeof (expected), "%.*g", digits, value);
            EXPECT_EQ (NumberText::General (value, digits), juce::String (expected)) << expected;
        }
    }
}
