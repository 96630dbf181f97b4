/*
 * Reads what a writer left on disk without the program's record code: raw file bytes and sizes,
 * the token a client record carries, and leftover temporary file names. A record is a run of
 * fields, each a length byte followed by that many bytes of text.
 */
#include "decoder.h"

#include "stamps.h"

#include <array>
#include <fstream>
#include <iterator>
#include <regex>
#include <system_error>

namespace durability {

namespace {

// The client record's field capacities, written out from the byte layout
// rather than taken from the program's tables.
// clang-format off
constexpr std::array<std::size_t, 32> kClientCapacities = {
    250, 1, 10, 50, 250, 50, 50, 30, 50, 50, 50, 50, 30, 30, 50, 250,
    50, 10, 10, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250,
};
// clang-format on

constexpr std::size_t layoutBytes()
{
    // Each field takes its capacity plus one length byte, so the 32 fields come to 4571 + 32 =
    // 4603 bytes.
    std::size_t total = 0;
    for (const std::size_t c : kClientCapacities)
        total += c + 1;
    return total;
}
static_assert(layoutBytes() == kRecordBytes);

} // namespace

std::string fileBytes(const std::filesystem::path &file)
{
    std::ifstream in(file, std::ios::binary);
    // A missing file leaves the stream failed, so the iterators meet at once and the string comes
    // back empty.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint64_t fileSize(const std::filesystem::path &file)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // A missing file and an empty one both give 0.
    return ec ? 0 : size;
}

std::optional<std::string> recordToken(std::string_view record)
{
    if (record.size() != kRecordBytes)
        return std::nullopt;
    const std::size_t first = kClientCapacities[0];
    if (static_cast<unsigned char>(record[0]) != first)
        return std::nullopt;
    // The token is the first field's text up to and including its first ';'.
    const std::string_view text = record.substr(1, first);
    const std::size_t end = text.find(';');
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string token(text.substr(0, end + 1));
    std::size_t offset = 0;
    // Every field, the first included, must have a length byte equal to its capacity and hold
    // fieldText of the token, or the record counts as torn or foreign.
    for (const std::size_t capacity : kClientCapacities) {
        if (static_cast<unsigned char>(record[offset]) != capacity
            || record.substr(offset + 1, capacity) != fieldText(token, capacity))
            return std::nullopt;
        offset += capacity + 1;
    }
    return token;
}

std::vector<std::string> temporaryFileNames(const std::filesystem::path &folder)
{
    static const std::regex temporary("\\.~carvello-[1-9][0-9]{0,9}-[0-9a-f]{16}\\.tmp$");
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::u8string utf8 = entry.path().filename().u8string();
        std::string name(utf8.begin(), utf8.end());
        if (std::regex_search(name, temporary))
            found.push_back(std::move(name));
    }
    return found;
}

} // namespace durability
