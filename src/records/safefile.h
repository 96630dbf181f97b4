#pragma once

#include "records/osfile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace records {

// Every whole-file write of the program (settings, password file, logo,
// photos, exports, attachment copies) goes through here: the content goes
// into a new file beside the target, is flushed to the disk and renamed over
// the target, and the folder is flushed so the rename survives a power cut.
// On any failure the target is left as it was, the new file is removed and
// false is returned.
bool replaceFile(const std::filesystem::path &target, std::string_view content);
// The same with the content of the file `source`, copied in blocks so that
// memory stays small whatever its size. `source` may be the target itself.
bool replaceFileWithCopy(const std::filesystem::path &target, const std::filesystem::path &source);

// A whole file written piece by piece, for content too large to hold in
// memory, with the same protocol as replaceFile(): the pieces go into a new
// file beside the target, which replaces the target only at commit(). A file
// neither committed nor kept is removed when the object goes.
class ReplacingFile final
{
public:
    explicit ReplacingFile(const std::filesystem::path &target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // False when the new file could not be made.
    bool isOpen() const { return m_open; }
    // Appends; false on any error.
    bool write(const void *data, std::size_t length);
    // Flushes what was written so far, so that it can be read back from the
    // disk before the commit.
    bool flush();
    std::uint64_t written() const { return m_written; }
    // The new file, to read back what was written before committing it.
    const std::filesystem::path &temporaryPath() const { return m_temporary; }
    // Flushes, closes and renames over the target, and flushes the folder.
    // On failure the new file is removed and the target left as it was.
    bool commit();
    // Removes the new file; the target stays as it was.
    void abandon();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    OsFile m_file;
    std::uint64_t m_written = 0;
    bool m_open = false;
};

// The whole content of a regular file; nothing when it is missing, not a
// regular file or cannot be read to the end. Never throws.
std::optional<std::string> readWholeFile(const std::filesystem::path &file);
// At most the first `length` bytes of a regular file; nothing on an error.
std::optional<std::string> readFileHead(const std::filesystem::path &file, std::size_t length);

// Removes the temporary files that replaceFile() left in `folder` when its
// writer was killed: only names of exactly its own form whose process is
// gone. Returns how many were removed.
// With `of`, only the temporaries of the file of that name.
int removeStaleTemporaries(const std::filesystem::path &folder, const std::filesystem::path &of = {});
// Whether a file name (its last part) has the form of those temporary files;
// such a name is never taken for a file of the user's.
bool isTemporaryName(const std::filesystem::path &name);
// A new name of that form beside `target`, for a file or folder that takes
// the target's place only once it is complete.
std::filesystem::path temporaryNameFor(const std::filesystem::path &target);

// An exclusive lock held around a read-modify-write of a file that is
// replaced by renaming (the settings and password files): it lives on a
// lock file of its own beside the target, so two running copies of the
// program never lose each other's changes.
class FileUpdateLock final
{
public:
    explicit FileUpdateLock(const std::filesystem::path &target);
    bool held() const { return m_held; }

private:
    OsFile m_file;
    bool m_held = false;
};

} // namespace records
