// A copy of the program that backs up or restores and can be killed at any
// moment by the tests. Prints "D" when the task is done.
//   backup_worker backup <data folder> <zip>
//   backup_worker restore <zip> <data folder>

#include "backup/backup.h"

#include <cstdio>
#include <ctime>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fputs("usage: backup_worker backup <data folder> <zip> | restore <zip> <data folder>\n", stderr);
        return 64;
    }
    const std::string mode = argv[1];
    backup::Result result;
    if (mode == "backup") {
        result = backup::makeBackup(argv[2], argv[3]);
    } else if (mode == "restore") {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        result = backup::restoreBackup(argv[2], argv[3], local);
    } else {
        return 64;
    }
    if (result.status != backup::Status::Done) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return 1;
    }
    std::puts("D");
    return 0;
}
