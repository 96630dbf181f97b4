#pragma once

#include <QString>

class QWidget;

namespace ui {

// What the desk does with backups from the launcher: a backup now, a restore
// from a chosen backup, the folder the backups go to, and the daily backup
// made when the launcher closes. The work runs on a thread of its own behind
// a progress window that appears after half a second and can be cancelled.

inline const QString kBackupFolderTitle =
    QStringLiteral("Choose the folder for the backups (a USB disk or a network folder):");
inline const QString kRestoreTitle = QStringLiteral("Choose the backup to restore:");
inline const QString kRestoreFilter = QStringLiteral("Carvello backups (*.zip)");
inline const QString kNoBackupFolder =
    QStringLiteral("No folder for the backups has been chosen yet.\r\n\r\nChoose one now: a USB disk or a network "
                   "folder keeps the backups safe when this computer fails.");
inline const QString kFolderNotStorable =
    QStringLiteral("The name of the chosen folder contains characters that the settings file cannot hold.\r\n\r\n"
                   "Choose or rename a folder using only Western European letters, digits and punctuation.");
inline const QString kInsideDataFolder =
    QStringLiteral("The backups cannot be kept inside the data folder itself.\r\n\r\nChoose another folder, "
                   "preferably on a USB disk or a network folder.");

// Asks for the backup folder when none is set; true when a backup was made.
bool backUpNow(QWidget *parent);
// Asks for the folder and remembers it; true when one was chosen.
bool chooseBackupFolder(QWidget *parent);
// True when the data folder was replaced: the program must then end, since
// its windows may show records of the folder as it was.
bool restoreBackup(QWidget *parent);
// The daily backup, when one is due; says nothing unless it fails.
void automaticBackup(QWidget *parent);
// At start, before anything reads the data folder: finishes or undoes a
// restore that was interrupted, and returns what to tell the user (empty
// when there was none).
QString resumeInterruptedRestore();

} // namespace ui
