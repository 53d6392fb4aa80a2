/*
 * Covers the number and text primitives: the two rounding functions, the decimal separator taken
 * from the host, the writing and reading of numbers as text, the code-page conversion, the cutting
 * of UTF-8 texts, and checked arithmetic with the Guard wrapper. The number writer is checked
 * against fixed expectations and against PrintfNumToText, a reference built on printf, over a
 * large seeded set of random values. Tests that use a RecordingHost read its Errors and Messages
 * to see what a call reported, and error reports take the form "procedure|number|description".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "EngineHost.h"
#include "QxError.h"
#include "QxText.h"
#include "RecordingHost.h"
#include "modRounding.h"

using namespace quendrix;

namespace {

struct RoundCase {
    double x;
    int32_t n;
    double want;
};

// Halves go toward positive infinity: -2.5 becomes -2.0 but -2.6 becomes -3.0. A negative n rounds
// to tens, so with -2 the value 1250 becomes 1300. The double stored for 1.005 lies just below
// 1.005, so it rounds down to 1.0.
TEST(OwnRound, HalvesGoUpAlsoForNegativeNumbers) {
    test::RecordingHost host;
    const RoundCase cases[] = {
        {0.5, 0, 1.0},     {-0.5, 0, 0.0},    {2.5, 0, 3.0},    {-2.5, 0, -2.0},  {-2.6, 0, -3.0},
        {0.125, 2, 0.13},  {-0.125, 2, -0.12}, {1.005, 2, 1.0}, {0.375, 2, 0.38}, {-0.375, 2, -0.37},
        {1250.0, -2, 1300.0}, {1249.0, -2, 1200.0}, {-1250.0, -2, -1200.0},
        {123.456, 0, 123.0}, {7.0, 3, 7.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(OwnRound(c.x, c.n), c.want) << c.x << " to " << c.n;
    EXPECT_TRUE(host.Errors.empty());
}

TEST(OwnRound, OverflowIsReportedAndGivesZero) {
    test::RecordingHost host;
    // Asking for 20 decimals of 1e300 is beyond range: the call reports error 6, Overflow, under
    // its own name and returns 0.
    EXPECT_EQ(OwnRound(1e300, 20), 0.0);
    ASSERT_EQ(host.Errors.size(), 1u);
    EXPECT_EQ(host.Errors[0], "OwnRound|6|Overflow");
}

// OwnCRound first rounds to four decimals with halves going to the even digit, then hands the
// result to OwnRound at n decimals.
TEST(OwnCRound, FourDecimalsWithHalvesToEvenThenOwnRound) {
    test::RecordingHost host;
    // 1/32 = 0.03125 is an exact binary half at the fifth decimal.
    EXPECT_DOUBLE_EQ(OwnCRound(0.03125, 4), 0.0312);
    EXPECT_DOUBLE_EQ(OwnRound(0.03125, 4), 0.0313);
    EXPECT_DOUBLE_EQ(OwnCRound(0.09375, 4), 0.0938);
    // At 6 decimals the four-decimal stage has already turned 0.09375 into 0.0938 (7 is odd, so it
    // goes up), and the extra decimals cannot bring the lost digit back.
    EXPECT_DOUBLE_EQ(OwnCRound(0.09375, 6), 0.0938);
    EXPECT_DOUBLE_EQ(OwnCRound(0.03125, 3), 0.031);
    EXPECT_DOUBLE_EQ(OwnCRound(-2.5, 0), -2.0);
    EXPECT_DOUBLE_EQ(OwnCRound(0.7654, 3), 0.765);
    EXPECT_TRUE(host.Errors.empty());

    // Magnitudes of 1e15 overflow for either sign: each call reports once and gives 0, which makes
    // two errors in all.
    EXPECT_EQ(OwnCRound(1e15, 2), 0.0);
    EXPECT_EQ(OwnCRound(-1e15, 2), 0.0);
    ASSERT_EQ(host.Errors.size(), 2u);
    EXPECT_EQ(host.Errors[0], "OwnCRound|6|Overflow");
    EXPECT_DOUBLE_EQ(OwnCRound(922337203685477.0, 4), 922337203685477.0);
}

// The separator is whatever character the host gives; any character other than "." or "," yields
// "", NumValTest fails, and message 1000 is posted.
TEST(DecimalSeparator, FollowsTheSystemAndTestsTheRoundTrip) {
    test::RecordingHost host;
    host.DecimalChar = '.';
    EXPECT_EQ(DecimalSeparator(), ".");
    EXPECT_TRUE(NumValTest());
    host.DecimalChar = ',';
    EXPECT_EQ(DecimalSeparator(), ",");
    EXPECT_TRUE(NumValTest());
    EXPECT_TRUE(host.Messages.empty());

    host.DecimalChar = '\'';  // neither "." nor ","
    EXPECT_EQ(DecimalSeparator(), "");
    EXPECT_FALSE(NumValTest());
    EXPECT_EQ(host.Messages, std::vector<int32_t>{1000});
}

// Numbers are written with up to 15 significant digits, in plain form for decimal exponents -4
// through 14 and in E form otherwise. So 0.0001 stays plain while 0.00001 becomes 1E-05, and 0.1 +
// 0.2 shows as 0.3 because its error lies beyond the fifteenth digit.
TEST(NumberText, FifteenDigitsSeparatorAndExponentForm) {
    const struct {
        double x;
        const char* dot;
    } cases[] = {
        {0.0, "0"},          {-0.0, "0"},         {1.1, "1.1"},        {-2.5, "-2.5"},
        {100.0, "100"},      {0.0001, "0.0001"},  {0.00001, "1E-05"},  {1e15, "1E+15"},
        {999999999999999.0, "999999999999999"},   {1.0 / 3.0, "0.333333333333333"},
        {-9.973E+23, "-9.973E+23"},               {123456.789, "123456.789"},
        {0.1 + 0.2, "0.3"},  {2.5e-7, "2.5E-07"}, {1.23456789012345e20, "1.23456789012345E+20"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumToText(c.x, '.'), c.dot) << c.x;
    EXPECT_EQ(NumToText(1.1, ','), "1,1");
    EXPECT_EQ(NumToText(2.5e-7, ','), "2,5E-07");
}

// The text of a number is printf's "%.14e" rearranged: the fast writer gives
// the same text for numbers of every size, sign and digit count.
std::string PrintfNumToText(double x, char sep) {
    // Both 0.0 and -0.0 compare equal to zero here, so neither can come out as "-0".
    if (x == 0.0) return "0";
    char buf[64];
    // %.14e prints one digit before the point and 14 after it, which gives exactly 15 significant
    // digits.
    std::snprintf(buf, sizeof buf, "%.14e", x);
    const std::string s(buf);
    const size_t epos = s.find('e');
    const int exp10 = std::atoi(s.c_str() + epos + 1);
    std::string mant = s.substr(0, epos);
    const bool neg = mant[0] == '-';
    if (neg) mant.erase(0, 1);
    // Removes the point from the mantissa and trims trailing zeros; for 1.1, "1.10000000000000"
    // becomes "11".
    std::string digits = mant.substr(0, 1) + mant.substr(2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out;
    if (exp10 >= -4 && exp10 < 15) {
        const int intLen = exp10 + 1;
        // A negative exponent puts zeros after "0" and the separator; for 0.0001 the exponent is
        // -4, so three zeros come before "1", giving "0.0001".
        if (exp10 < 0)
            out = std::string("0") + sep + std::string(static_cast<size_t>(-exp10 - 1), '0') + digits;
        else if (static_cast<int>(digits.size()) <= intLen)
            out = digits + std::string(static_cast<size_t>(intLen) - digits.size(), '0');
        else
            out = digits.substr(0, static_cast<size_t>(intLen)) + sep + digits.substr(static_cast<size_t>(intLen));
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += sep + digits.substr(1);
        char eb[16];
        // The exponent always carries its sign and at least two digits; 2.5e-7 becomes "2.5E-07".
        std::snprintf(eb, sizeof eb, "E%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
        out += eb;
    }
    return neg ? "-" + out : out;
}

// The fixed seed makes the run repeatable. Beside scaled mantissas and thousandths, random bit
// patterns are reinterpreted as doubles, keeping only finite ones, so subnormal values and extreme
// exponents get tested too.
TEST(NumberText, AgreesWithPrintfForManyNumbers) {
    std::mt19937_64 rng(12345);
    std::vector<double> xs = {1e-300, -1e-300, 1.7976931348623157e308, 4.9e-324, 0.5, 9.99999999999999e14,
                              9.999999999999999e14, 1e-4, 9.99999999999999e-5, 123.0, -7.25, 1e100, 1e-100};
    std::uniform_real_distribution<double> mant(-10.0, 10.0);
    std::uniform_int_distribution<int> ex(-30, 30);
    std::uniform_int_distribution<int> whole(-100000, 100000);
    for (int i = 0; i < 20000; ++i) {
        xs.push_back(mant(rng) * std::pow(10.0, ex(rng)));
        xs.push_back(whole(rng) / 1000.0);
        xs.push_back(static_cast<double>(whole(rng)));
        uint64_t bits = rng();
        double any;
        std::memcpy(&any, &bits, sizeof any);
        if (std::isfinite(any)) xs.push_back(any);
    }
    for (double x : xs) {
        ASSERT_EQ(NumToText(x, '.'), PrintfNumToText(x, '.')) << x;
        ASSERT_EQ(NumToText(x, ','), PrintfNumToText(x, ',')) << x;
    }
}

TEST(NumberText, ReadingRefusesEmptyLoneSignAndLoneSeparator) {
    double v = 0.0;
    // A comma is no separator when '.' is given, so "1,5" fails here but succeeds in the good
    // list, where ',' is the separator.
    for (const char* bad : {"", " ", "-", "+", ".", "-.", "1.2.3", "1e", "abc", "1,5", "--"})
        EXPECT_FALSE(TextToNum(bad, '.', v)) << bad;
    const struct {
        const char* t;
        char sep;
        double want;
    } good[] = {{"1.5", '.', 1.5}, {"-.5", '.', -0.5}, {"5.", '.', 5.0}, {"1,5", ',', 1.5},
                {" 42 ", '.', 42.0}, {"1E+3", '.', 1000.0}, {"-2,5E-2", ',', -0.025}};
    // Surrounding spaces, a missing integer part ("-.5") and a trailing separator ("5.") are all
    // accepted.
    for (const auto& g : good) {
        ASSERT_TRUE(TextToNum(g.t, g.sep, v)) << g.t;
        EXPECT_DOUBLE_EQ(v, g.want);
    }
}

TEST(Cp1252, RoundTripAndUnmappableCharacters) {
    const std::string utf8 = "Temp \xC2\xB0" "C \xE2\x82\xAC \xC3\xA5";  // degree, euro, a-ring
    const std::string bytes = Utf8ToCp1252(utf8);
    EXPECT_EQ(bytes, std::string("Temp \xB0" "C \x80 \xE5"));
    EXPECT_EQ(Cp1252ToUtf8(bytes), utf8);
    // A character with no byte in the code page becomes a single '?'.
    EXPECT_EQ(Utf8ToCp1252("\xE2\x88\x9A x"), "? x");  // square root is not in the code page
    // The bytes the code page leaves undefined come back unchanged.
    const std::string undefinedBytes("\x81\x8D\x8F\x90\x9D", 5);
    // Bytes that the code page leaves undefined are carried through UTF-8 and back without change.
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(undefinedBytes)), undefinedBytes);
    EXPECT_EQ(Utf8ToCp1252("\xC2\x80"), "?");  // U+0080 has no byte
}

// Texts are cut after whole characters: by bytes (a file's name) and by
// characters with "..." (a name in a text the program builds).
TEST(TextCuts, WholeCharactersByBytesAndShortenedWithDots) {
    const std::string euros = "\xE2\x82\xAC\xE2\x82\xAC";  // two characters of three bytes
    const struct {
        size_t bytes;
        std::string want;
    } byBytes[] = {{0, ""}, {2, ""}, {3, "\xE2\x82\xAC"}, {5, "\xE2\x82\xAC"}, {6, euros}, {99, euros}};
    for (const auto& c : byBytes) EXPECT_EQ(TextLeftBytes(euros, c.bytes), c.want) << c.bytes;
    const struct {
        std::string text;
        std::string want;
    } shortened[] = {
        {"", ""},
        {"abcdef", "abcdef"},
        {"abcdefg", "abc..."},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9x", "\xC3\xA9\xC3\xA9\xC3\xA9..."}};
    // Texts of at most 6 characters are kept as they are, even six two-byte characters (12 bytes);
    // longer ones keep 3 characters and add "...", six characters in all.
    for (const auto& c : shortened) EXPECT_EQ(TextShortened(c.text, 6), c.want) << c.text;
}

TEST(Errors, CheckedArithmeticAndTheGuard) {
    test::RecordingHost host;
    // The number of the error raised, 0 when nothing is raised.
    auto errorOf = [](double a, double b) {
        try {
            CheckedDiv(a, b);
        } catch (const QxError& e) {
            return e.Number;
        }
        return int32_t{0};
    };
    // CheckedDiv throws 11 for a nonzero value divided by zero, and for 0/0 it throws 6, the
    // number the Overflow reports above carry.
    EXPECT_EQ(errorOf(1.0, 0.0), 11);
    EXPECT_EQ(errorOf(-1.0, 0.0), 11);
    EXPECT_EQ(errorOf(0.0, 0.0), 6);
    EXPECT_EQ(errorOf(1.0, 4.0), 0);
    // Halves go to the even whole number (2.5 gives 2, 3.5 gives 4, -2.5 gives -2); values outside
    // each function's range, such as 3e9 for CLng and 40000 for CInt, throw QxError.
    EXPECT_EQ(CLng(2.5), 2);
    EXPECT_EQ(CLng(3.5), 4);
    EXPECT_EQ(CLng(-2.5), -2);
    EXPECT_THROW(CLng(3e9), QxError);
    EXPECT_THROW(CInt(40000.0), QxError);

    int steps = 0;
    // Guard runs the lambda, catches the QxError it throws, reports it as "SomeProcedure|13|Type
    // mismatch", and returns false; the second increment never runs, so steps stays at 1.
    const bool ok = Guard("SomeProcedure", [&] {
        ++steps;
        RaiseError(ErrTypeMismatch);
        ++steps;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(host.Errors, std::vector<std::string>{"SomeProcedure|13|Type mismatch"});
}

}  // namespace
