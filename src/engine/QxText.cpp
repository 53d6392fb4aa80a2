/*
 * Works on UTF-8 texts by code point: counting, cutting and shortening them without splitting a
 * sequence, converting them to and from Windows-1252 for the project file, padding fixed
 * 32-character labels, and turning numbers into text and back with a given decimal separator.
 * SeqLen reads a sequence's length from its lead byte, and OffsetOf, TextLength and DecodeAt step
 * through the text with it. The forms without a separator ask the engine's host for the system's
 * decimal character on every call.
 */
#include "QxText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "EngineHost.h"

namespace quendrix {

namespace {

// Length in bytes of the UTF-8 sequence starting with byte c.
int SeqLen(unsigned char c) {
    // The lead-byte patterns 110xxxxx, 1110xxxx and 11110xxx give 2, 3 and 4 bytes.
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    return 1;  // stray continuation byte: count it alone
}

// Byte offset of the code point with index n (or the end).
size_t OffsetOf(std::string_view s, int32_t n) {
    size_t pos = 0;
    for (int32_t i = 0; i < n && pos < s.size(); ++i) pos += SeqLen(static_cast<unsigned char>(s[pos]));
    // A last sequence cut short, such as a lone 0xC3 at the end, makes pos overshoot the end; the
    // clamp keeps the offset inside s.
    return pos > s.size() ? s.size() : pos;
}

// Windows-1252 0x80..0x9F.  The five bytes the code page leaves undefined
// stand for the control characters of the same number, as the system reads
// them, so that they survive reading and writing a file unchanged.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// U+00E9, for example, becomes 0xC3 0xA9: 0xC0 | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t DecodeAt(std::string_view s, size_t& pos) {
    const unsigned char c = static_cast<unsigned char>(s[pos]);
    const int n = SeqLen(c);
    // A one-byte sequence returns the byte itself when it is ASCII; a stray byte, or a lead byte
    // whose sequence runs past the end, uses up one byte and gives '?'.
    if (n == 1 || pos + n > s.size()) {
        ++pos;
        return c < 0x80 ? c : U'?';
    }
    char32_t cp = c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (int i = 1; i < n; ++i) {
        const unsigned char cc = static_cast<unsigned char>(s[pos + i]);
        // Only the lead byte is used up here, so the byte that broke the sequence is read again as
        // the start of the next character.
        if ((cc & 0xC0) != 0x80) {
            ++pos;
            return U'?';
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    pos += n;
    return cp;
}

}  // namespace

int32_t TextLength(std::string_view s) {
    int32_t n = 0;
    for (size_t pos = 0; pos < s.size(); pos += SeqLen(static_cast<unsigned char>(s[pos]))) ++n;
    return n;
}

std::string TextLeft(std::string_view s, int32_t n) {
    if (n <= 0) return {};
    return std::string(s.substr(0, OffsetOf(s, n)));
}

// start0 counts from 0, and a negative n takes the rest: TextMid("añb", 1, 1) gives "ñ".
std::string TextMid(std::string_view s, int32_t start0, int32_t n) {
    if (start0 < 0) start0 = 0;
    const size_t a = OffsetOf(s, start0);
    if (n < 0) return std::string(s.substr(a));
    // The second offset is counted within the tail, so it is added to a.
    const size_t b = a + OffsetOf(s.substr(a), n);
    return std::string(s.substr(a, b - a));
}

std::string TextLeftBytes(std::string_view s, size_t bytes) {
    if (s.size() <= bytes) return std::string(s);
    size_t cut = bytes;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return std::string(s.substr(0, cut));
}

std::string TextShortened(std::string_view s, int32_t n) {
    const size_t whole = OffsetOf(s, n);
    if (whole >= s.size()) return std::string(s);
    // OffsetOf falls short of the end only when s has more than n characters. A 10-character text
    // with n = 5 gives "ab...", and n below 3 gives just "...".
    return TextLeft(s, std::max(n - 3, 0)) + "...";
}

std::string NameInText(std::string_view name) { return TextShortened(name, NameInTextChars); }

std::string NameInMessage(std::string_view utf8, bool quoted) {
    constexpr int32_t kWhole = 80, kStart = 60;  // characters
    const int32_t n = TextLength(utf8);
    const std::string q = quoted ? "\"" : "";
    if (n <= kWhole) return q + std::string(utf8) + q;
    // A name of more than 80 characters shows its first 60 characters and "...", which is
    // TextShortened to 63, followed by its length.
    return q + TextShortened(utf8, kStart + 3) + q + " (" + IntToText(n) + " characters)";
}

std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return std::string(s.substr(a, b - a));
}

std::string UCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

namespace {
// The Windows-1252 byte of `cp`, or -1 when the code page has none.
int Cp1252ByteOf(char32_t cp) {
    // ASCII and U+00A0..U+00FF have a byte of the same value. Any other code point is searched for
    // in the table of bytes 0x80..0x9F.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}
}  // namespace

bool IsCp1252Char(char32_t cp) { return Cp1252ByteOf(cp) >= 0; }

std::string Utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t pos = 0; pos < s.size();) {
        // DecodeAt moves pos on. Malformed input decodes to '?', which is ASCII and so is written
        // unchanged.
        const int b = Cp1252ByteOf(DecodeAt(s, pos));
        out += b >= 0 ? static_cast<char>(b) : '?';
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const unsigned char c = static_cast<unsigned char>(ch);
        char32_t cp = c;
        if (c >= 0x80 && c < 0xA0) cp = kCp1252High[c - 0x80];
        AppendUtf8(out, cp);
    }
    return out;
}

FixedText32::FixedText32() : text_(Length, ' ') {}
FixedText32::FixedText32(std::string_view text) { *this = text; }
// The length is counted in characters, so text_ can hold more than 32 bytes. Texts of 32 or more
// characters keep their first 32; shorter ones get blanks up to 32.
FixedText32& FixedText32::operator=(std::string_view text) {
    const int32_t n = TextLength(text);
    if (n >= Length) {
        text_ = TextLeft(text, Length);
    } else {
        text_.assign(text);
        text_.append(static_cast<size_t>(Length - n), ' ');
    }
    return *this;
}

std::string NumToText(double x, char sep) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
    if (x == 0.0) return "0";
    // The 15 significant digits and the exponent, as printf's %.14e gives
    // them (d.dddddddddddddde+XX), written without any allocation but the result.
    char buf[64];
    // The shortest text that reads back as x, when it has at most 15 digits,
    // is x rounded to 15 digits (15 digits always tell doubles apart); the
    // rounding itself is the slower way.  Not so below the normal range, where
    // doubles carry fewer digits.
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    // Below the normal range 99 is added to the count, so the 15-digit rounding is always taken
    // there.
    int shortDigits = std::abs(x) < std::numeric_limits<double>::min() ? 99 : 0;
    // Counts the mantissa digits of the shortest form. 0.1 gives "1e-01", with 1 digit, and is
    // kept. 1/3 has 16 digits and is redone as 3.33333333333333e-01.
    for (const char* q = buf; q < res.ptr && *q != 'e'; ++q) shortDigits += (*q >= '0' && *q <= '9') ? 1 : 0;
    if (shortDigits > 15) res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, 14);
    const char* p = buf;
    const bool neg = *p == '-';
    if (neg) ++p;
    char digits[16];
    int nd = 0;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') digits[nd++] = *p;
    int exp10 = 0;
    // Skips the 'e' and any '+', which from_chars does not accept; a '-' is read by it. Trailing
    // zeros of the mantissa are then dropped.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), res.ptr, exp10);
    while (nd > 1 && digits[nd - 1] == '0') --nd;

    char out[48];
    int n = 0;
    if (neg) out[n++] = '-';
    auto put = [&](const char* s, int len) {
        std::memcpy(out + n, s, static_cast<size_t>(len));
        n += len;
    };
    // Fixed notation is used for exponents -4 to 14. 123.45 has exp10 2, so "123", sep, "45".
    // 0.00012 has exp10 -4, so "0", sep, "000", "12". 1E+15 and above go to the exponent form.
    if (exp10 >= -4 && exp10 < 15) {
        if (exp10 >= 0) {
            const int intLen = exp10 + 1;
            if (nd <= intLen) {
                put(digits, nd);
                for (int i = nd; i < intLen; ++i) out[n++] = '0';
            } else {
                put(digits, intLen);
                out[n++] = sep;
                put(digits + intLen, nd - intLen);
            }
        } else {
            out[n++] = '0';
            out[n++] = sep;
            for (int i = 0; i < -exp10 - 1; ++i) out[n++] = '0';
            put(digits, nd);
        }
    } else {
        out[n++] = digits[0];
        if (nd > 1) {
            out[n++] = sep;
            put(digits + 1, nd - 1);
        }
        const int e = exp10 < 0 ? -exp10 : exp10;
        out[n++] = 'E';
        out[n++] = exp10 < 0 ? '-' : '+';
        // The exponent has at least two digits: 1E-05, 1E+300.
        if (e < 10) out[n++] = '0';
        const auto er = std::to_chars(out + n, out + sizeof out, e);
        n = static_cast<int>(er.ptr - out);
    }
    return std::string(out, static_cast<size_t>(n));
}

bool TextToNum(std::string_view text, char sep, double& out) {
    std::string t = Trim(text);
    if (t.empty()) return false;
    std::string c;  // canonical form for strtod (C locale)
    size_t i = 0;
    // Builds the mantissa with '.' in place of sep, so strtod reads it the same whatever separator
    // was typed.
    if (t[i] == '+' || t[i] == '-') c += t[i++];
    bool digitsSeen = false, sepSeen = false;
    for (; i < t.size(); ++i) {
        const char ch = t[i];
        if (ch >= '0' && ch <= '9') {
            c += ch;
            digitsSeen = true;
        } else if (ch == sep && !sepSeen) {
            c += '.';
            sepSeen = true;
        } else {
            break;
        }
    }
    // A lone sign or a lone separator has no digit and is refused; ",5" is accepted.
    if (!digitsSeen) return false;
    if (i < t.size()) {
        if (t[i] != 'E' && t[i] != 'e') return false;
        c += 'e';
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) c += t[i++];
        bool expDigits = false;
        for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            c += t[i];
            expDigits = true;
        }
        // The exponent needs at least one digit and must end the text: "1E" and "1E5x" are
        // refused.
        if (!expDigits || i != t.size()) return false;
    }
    char* end = nullptr;
    const double v = std::strtod(c.c_str(), &end);
    // A value that overflows to infinity, such as "1E999", is refused.
    if (end == c.c_str() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string NumToText(double x) { return NumToText(x, Host().SystemDecimalChar()); }
bool TextToNum(std::string_view text, double& out) { return TextToNum(text, Host().SystemDecimalChar(), out); }
std::string IntToText(int64_t v) { return std::to_string(v); }

}  // namespace quendrix
