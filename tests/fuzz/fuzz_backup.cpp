// A zip offered for restore may come from anywhere: reading and checking it
// must never crash, hang or read past what it is given, and a backup it
// accepts must hold data.
#include "backup/backup.h"
#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("carvello-fuzz-backup-" + std::to_string(getpid()) + ".zip");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    const backup::Check check = backup::checkBackup(file);
    if (check.status == backup::Status::Done)
        FUZZ_CHECK(check.contents.files > 0 && check.contents.bytes <= (std::uint64_t(1) << 40));
    else
        FUZZ_CHECK(!check.error.empty());
    return 0;
}
