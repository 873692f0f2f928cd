#pragma once
// Where a program keeps its INI and TXT files, and how Windows paths from settings map onto this machine.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vd {

// The installation folder: set by setProgramFolder (tests, the "--pasta=DIR" option), else the
// environment variable VENDRINO_HOME, else the executable's folder. Always absolute, no trailing slash.
QString programFolder();
void setProgramFolder(const QString& folder);
// Takes "--pasta=DIR" out of the argument list and sets the program folder from it.
void takeProgramFolderOption(QStringList& args);
// A file of the program folder.
QString programFile(const QString& name);

// "C:\Vendrino\Dados" -> "<root>/C/Vendrino/Dados", where <root> is VENDRINO_DRIVES or the program
// folder's "drives" sub-folder; backslashes become slashes; paths without a drive letter are returned
// with slashes only. Relative results are taken relative to the program folder.
QString mapWindowsPath(const QString& path);

// Who may read and write a file the programs write. Shared: as the process's umask allows (an existing file
// keeps its mode), for files other programs or users must read, such as exchange files. Group: the owner and
// the owner's group, for the installation's settings (several local users of one installation share them
// through a group; others get nothing). Owner: the owner alone, for keys and other secrets.
enum class FileAccess { Shared, Group, Owner };

// Writes the whole file through a temporary file and a rename, so a reader never sees half of it; the
// temporary file gets the access before any byte is written. Throws std::runtime_error with the reason on
// failure.
void writeFileAtomic(const QString& path, const QByteArray& bytes, FileAccess access = FileAccess::Shared);
// The same replacement, without waiting for the bytes to reach the disk: for side files that the program can
// always write again (a status reply, a copy of what a durable file already holds), where a crash of the
// machine may lose the last version but never leaves half of one.
void replaceFile(const QString& path, const QByteArray& bytes);

}  // namespace vd
