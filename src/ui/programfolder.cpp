/*
 * Returns the application's folder as a path unless setProgramFolderForTests has set one, which
 * then wins for the rest of the process.
 */
#include "ui/programfolder.h"

#include "ui/qtext.h"

#include <QCoreApplication>

#include <optional>

namespace ui {

namespace {

std::optional<std::filesystem::path> g_programFolder;

} // namespace

std::filesystem::path programFolder()
{
    if (g_programFolder)
        return *g_programFolder;
    return fromQtPath(QCoreApplication::applicationDirPath());
}

void setProgramFolderForTests(const std::filesystem::path &folder) { g_programFolder = folder; }

} // namespace ui
