/*
 * Converts between wide strings and UTF-8 by hand. Encode passes each wchar_t to AppendUtf8, which
 * writes one to four bytes. Decode walks the bytes with DecodeSequence, which reports the length
 * of one well-formed sequence or 0. A failed sequence costs Decode one byte only, kept as the wide
 * character of the same value, so decoding never fails and resumes at the very next byte.
 */
#include "core/CKUtf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Scalar values run up to U+10FFFF and exclude the surrogate block U+D800..U+DFFF, which UTF-8 may
// not carry.
bool IsValidScalar(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (!IsValidScalar(c))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one well-formed sequence starting at text[i]; returns its length,
// or 0 when the bytes there are not a well-formed UTF-8 sequence.
size_t DecodeSequence(std::string_view text, size_t i, char32_t& c)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length;
    char32_t minimum;
    if (lead < 0x80) {
        c = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
        c = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text fails instead of reading past it.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const unsigned char next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms are rejected: C0 80 decodes to 0, below the two-byte minimum 0x80, so Decode
    // keeps both bytes as Latin-1 characters.
    if (c < minimum || !IsValidScalar(c))
        return 0;
    return length;
}

} // namespace

std::string CKUtf8::Encode(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text)
        AppendUtf8(out, static_cast<char32_t>(w));
    return out;
}

std::wstring CKUtf8::Decode(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c;
        const size_t length = DecodeSequence(text, i, c);
        if (length == 0) {
            out += static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
            ++i;
        } else {
            out += static_cast<wchar_t>(c);
            i += length;
        }
    }
    return out;
}
