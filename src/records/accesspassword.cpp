/*
 * Reads, writes and seeds the access password kept in the data folder's password file. Values go
 * through the settings-file layer, and the code-page module decides what can be stored.
 * writePassword and readStoredPassword meet at the same section and key; seedPasswordFile only
 * copies a whole file in.
 */
#include "records/accesspassword.h"

#include "records/codepage.h"
#include "records/datafolder.h"
#include "records/inifile.h"
#include "records/password.h"
#include "records/safefile.h"
#include "records/textutil.h"

#include <stdexcept>
#include <system_error>

namespace records {

std::filesystem::path passwordFilePath() { return dataFile(kPasswordFileName); }

std::optional<std::string> readStoredPassword()
{
    const std::filesystem::path file = passwordFilePath();
    std::error_code ec;
    // A file that exists but cannot be read gives nothing; a missing file falls through to the
    // fallback value.
    if (std::filesystem::exists(osPath(file), ec) && !readWholeFile(file))
        return std::nullopt;
    const std::string value = readIniString(file, "Login", "Value", "");
    std::optional<std::string> plain = unscramble(value);
    if (!plain)
        return std::nullopt;
    return trimmedCopy(*plain);
}

void writePassword(std::string_view typed)
{
    const std::string stored = storedPasswordForm(typed);
    // Checked before any write, so a refused password leaves the stored one as it was.
    if (!cp1252Misfits(stored).empty())
        throw std::invalid_argument("the password holds characters outside the code page");
    writeIniString(passwordFilePath(), "Login", "Value", scramble(stored));
}

void seedPasswordFile(const std::filesystem::path &programFolder)
{
    const std::filesystem::path target = passwordFilePath();
    std::error_code ec;
    // An error while checking counts as a file being there, so nothing is replaced.
    if (std::filesystem::exists(osPath(target), ec) || ec)
        return;
    const std::optional<std::string> seed = readWholeFile(programFolder / std::filesystem::path(kPasswordFileName));
    if (!seed)
        return;
    // Two copies starting at once both see no file: the update lock makes
    // the second one find the first one's copy instead of replacing it.
    const FileUpdateLock lock(target);
    if (!lock.held() || std::filesystem::exists(osPath(target), ec))
        return;
    replaceFile(target, *seed);
}

} // namespace records
