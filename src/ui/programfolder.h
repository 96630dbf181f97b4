#pragma once

#include <filesystem>

namespace ui {

// The folder of the running program, where the installation puts what comes
// with it: the seed password file and the manual. A test names another one.
std::filesystem::path programFolder();
void setProgramFolderForTests(const std::filesystem::path &folder);

} // namespace ui
