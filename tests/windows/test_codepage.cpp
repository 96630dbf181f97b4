#include "records/codepage.h"

#include <doctest.h>
#include <map>
#include <string>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The record files' text is Windows-1252 on every platform. The program's
// own conversion must agree with the system's conversion for code page 1252,
// which is what other Windows programs reading the files use.

namespace {

std::string utf8Of(char32_t cp)
{
    std::string out;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

TEST_SUITE("codepage")
{
    TEST_CASE("every byte reads as the system reads it")
    {
        for (int byte = 0; byte < 256; ++byte) {
            CAPTURE(byte);
            const char in = char(byte);
            wchar_t system = 0;
            REQUIRE(MultiByteToWideChar(1252, 0, &in, 1, &system, 1) == 1);
            CHECK(records::cp1252ToUnicode(static_cast<unsigned char>(byte)) == char32_t(system));
            CHECK(records::fromCp1252(std::string(1, in)) == utf8Of(system));
        }
    }

    TEST_CASE("every character the code page holds is written as the system writes it")
    {
        // Where the system has a best fit of its own and ours is another
        // letter. Kept as they are: the same text must give the same bytes
        // on every platform, and these look alike.
        // clang-format off
        const std::map<char32_t, std::pair<char, char>> knownDifferences = {
            {0x0110, {'D', '\xD0'}}, // D with stroke: ours D, the system's Eth
            {0x0189, {'D', '\xD0'}}, // African D
            {0x2024, {'.', '\xB7'}}, // one dot leader: ours a full stop, the system's middle dot
        };
        // clang-format on
        int exact = 0, agreedFits = 0, ownFits = 0, systemOnlyFits = 0;
        std::map<char32_t, std::pair<char, char>> differences;
        for (char32_t cp = 1; cp < 0x10000; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            const wchar_t wide = wchar_t(cp);
            char byte = 0;
            BOOL usedDefault = FALSE;
            const int written = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, &wide, 1, &byte, 1, "?", &usedDefault);
            REQUIRE(written == 1);
            const unsigned char ours = records::unicodeToCp1252(cp);
            if (!usedDefault) {
                // A character of the code page: exactly its byte, both ways.
                CAPTURE(unsigned(cp));
                CHECK(ours == static_cast<unsigned char>(byte));
                CHECK(records::toCp1252(utf8Of(cp)) == std::string(1, byte));
                ++exact;
                continue;
            }
            // Outside the code page: our best-fit letter or '?'.
            char fit = 0;
            WideCharToMultiByte(1252, 0, &wide, 1, &fit, 1, nullptr, nullptr);
            if (ours == '?') {
                systemOnlyFits += fit != '?';
                continue;
            }
            ++ownFits;
            if (static_cast<unsigned char>(fit) == ours)
                ++agreedFits;
            else if (fit != '?')
                differences[cp] = {char(ours), fit};
        }
        CHECK(exact == 255); // every byte but 0
        CHECK(differences == knownDifferences);
        MESSAGE(ownFits << " best fits of our own, " << agreedFits << " the same as the system's; " << systemOnlyFits
                        << " characters the system fits where ours is '?'");
    }
}
