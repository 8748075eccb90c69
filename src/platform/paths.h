#pragma once
// Where the program's files live. The program folder is the current folder at start
// and never changes while the program runs; every relative name is relative to it.
// Windows paths that the program's rules name go through one mapping.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

namespace paths {

QString programFolder();
// The last character of the program folder's path ("/home/ana/Pelko1" gives "1"):
// shown in the main window, colours the doctor's label and names the local archive.
QString folderMark();

// A Windows path as this computer holds it: "\" becomes "/"; drive C stands for the
// user's home folder ("C:\Pelko\x" is "~/Pelko/x"); every other drive letter (the
// diskette "a:\", the CD drive, a memory stick) stands for the first removable
// medium mounted under /media or /run/media; relative paths stay relative to the
// program folder, and a path of this computer stays as it is. Where a folder or
// file exists under another case of its name, that name is taken. Nothing when the
// path names a removable medium and none is mounted: the caller reports the missing
// medium in its own words.
std::optional<QString> map(QStringView windowsPath);
// The same, for a path about to be written: the folder (the path itself when it
// ends in a separator, otherwise its parent) is created when missing.
std::optional<QString> mapForWriting(QStringView windowsPath);
// Creates the folder when missing; false when it cannot be created.
bool ensureFolder(const QString& folder);

// A bare file name as another system or the user may hand one over: no folder, no
// drive, not "." or "..", no NUL or other control character, at most 255 bytes.
bool isPlainFileName(QStringView name);

// The practice's files are shared by the workstations' group and read by nobody
// else: files the program creates are 0660, folders 0770. Called once at start (it
// sets the process's file-creation mask); the modes themselves for those who set
// them on a file outright.
void restrictNewFiles();
inline constexpr unsigned practiceFileMode = 0660;
inline constexpr unsigned practiceFolderMode = 0770;
// Gives an existing file the practice's mode; false when that fails.
bool setPracticeFileMode(const QString& file);

// The mount folder of the first removable medium, or nothing.
std::optional<QString> removableMedium();
// The mount folder of the first optical disc (iso9660 or udf, under /media or
// /run/media); else the first removable medium; nothing when neither is mounted.
std::optional<QString> opticalMedium();

// The main computer: the program folder lies on a disk of this computer, not on a
// network file system. Decided once, on the first call (or by decideMainComputer
// at start), and kept for the run.
bool isMainComputer();
void decideMainComputer();
// True when the folder lies on a network file system (NFS, SMB/CIFS, sshfs and the
// like, judged by the file system's kind and its mount entry).
bool isOnNetwork(const QString& folder);

// The pieces, open to tests.
struct Mount {
    QString folder;
    QString type;  // "ext4", "nfs4", "fuse.sshfs" ...
};
QList<Mount> parseMountInfo(const QByteArray& mountinfo);
bool isNetworkType(QStringView type);
std::optional<QString> firstRemovable(const QList<Mount>& mounts);
std::optional<QString> firstOptical(const QList<Mount>& mounts);

namespace testing {
void setMainComputer(bool main);
void setHome(const QString& folder);
// Fixes the removable medium (nothing: none mounted).
void setRemovableMedium(std::optional<QString> folder);
// Back to what the computer says.
void reset();
}  // namespace testing

}  // namespace paths
