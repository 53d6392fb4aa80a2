// Texts: the fixed 32-character label type, Windows-1252 conversion for the
// project file, and the one number <-> text pair used for everything shown.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quendrix {

// Texts are held as UTF-8.  Counts of "characters" are code points.
int32_t TextLength(std::string_view utf8);
std::string TextLeft(std::string_view utf8, int32_t n);
std::string TextMid(std::string_view utf8, int32_t start0, int32_t n = -1);
// The longest start of `utf8` that ends after a whole character and has at most `bytes` bytes.
std::string TextLeftBytes(std::string_view utf8, size_t bytes);
// `utf8` whole when it has at most `n` characters, else its first n - 3
// characters followed by "...": n characters in all.
std::string TextShortened(std::string_view utf8, int32_t n);
// The most characters of a name or another line the user typed (a project's
// title, a variable's name or unit) in a text that the program builds from
// it: a window's caption, a chart's header and titles, an item of a list, a
// line or a column of a report or a printed listing.
inline constexpr int32_t NameInTextChars = 255;
// `name` as such a text holds it: TextShortened to NameInTextChars.
std::string NameInText(std::string_view name);
// A name from a file (a chart file's, a window's caption) as a message
// shows it: whole (in quotes when `quoted`) when it is short, else its start
// followed by "..." and its length in characters.
std::string NameInMessage(std::string_view utf8, bool quoted);
std::string Trim(std::string_view s);
// Whether `s` holds nothing but blanks from `from` on, read eight at a time,
// the last eight where fewer are left (a padded text is asked it of every
// row).
inline bool OnlyBlanksFrom(std::string_view s, size_t from) {
    auto blanks = [&s](size_t at) {
        uint64_t eight = 0;
        std::memcpy(&eight, s.data() + at, 8);
        return eight == 0x2020202020202020u;
    };
    if (from >= s.size()) return true;
    if (s.size() - from < 8) {
        while (from < s.size() && s[from] == ' ') ++from;
        return from == s.size();
    }
    for (; from + 8 <= s.size(); from += 8)
        if (!blanks(from)) return false;
    return from == s.size() || blanks(s.size() - 8);
}
std::string UCase(std::string_view s);  // ASCII letters only

// Windows-1252 bytes <-> UTF-8.  Characters outside Windows-1252 become "?".
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view bytes);
// True when Windows-1252 has a byte for the character `cp`.
bool IsCp1252Char(char32_t cp);

// A text of fixed length 32: shorter texts are padded with blanks, longer
// ones cut after 32 characters; a never-assigned one holds 32 blanks.
class FixedText32 {
public:
    static constexpr int32_t Length = 32;
    FixedText32();
    FixedText32(std::string_view text);  // NOLINT: assigning a text is the normal use
    FixedText32& operator=(std::string_view text);
    const std::string& Text() const { return text_; }  // all 32 characters
    std::string Trimmed() const { return Trim(text_); }
    bool operator==(const FixedText32& o) const { return text_ == o.text_; }
    bool operator!=(const FixedText32& o) const { return text_ != o.text_; }

private:
    std::string text_;
};

// Numbers as the user sees them: up to 15 significant digits, `sep` as the
// decimal separator, no grouping, "E+23"/"E-05" outside 1E-04 <= |x| < 1E+15,
// and "-0" written as "0".
std::string NumToText(double x, char sep);
// Reads a number typed with `sep`; refuses "", a lone sign and a lone separator.
bool TextToNum(std::string_view text, char sep, double& out);

// The same with the system's decimal separator (through the engine's host).
std::string NumToText(double x);
bool TextToNum(std::string_view text, double& out);
// A whole number written as plain digits.
std::string IntToText(int64_t v);

}  // namespace quendrix
