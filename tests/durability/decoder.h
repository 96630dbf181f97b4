#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The durability checks' own reading of what a writer left: raw bytes
// decoded from the byte layout written out here, never through the program's
// tables. No Qt, so the Windows build of the checks reads files the same way.

namespace durability {

// The raw bytes of a file; empty when it is missing.
std::string fileBytes(const std::filesystem::path &file);
// The size of a file, 0 when it is missing.
std::uint64_t fileSize(const std::filesystem::path &file);

// Reads one client record from its raw bytes: the record is whole when every
// field is full and carries the same token (see stamps.h). The token, or
// nothing for a torn or foreign record.
std::optional<std::string> recordToken(std::string_view record);
inline constexpr std::size_t kRecordBytes = 4603;

// The names in `folder` (not below it) of the program's temporary files,
// "<name>.~carvello-<pid>-<16 hex digits>.tmp", as UTF-8.
std::vector<std::string> temporaryFileNames(const std::filesystem::path &folder);

} // namespace durability
