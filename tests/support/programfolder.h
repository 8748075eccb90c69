#pragma once
// A fresh, empty program folder for one test: a temporary folder made the current
// folder (the program addresses every file relative to it), with every declared
// database created. The companion channels are socket files in the folder, so that
// test programs run side by side never listen on one another's channel. The previous
// current folder and channel names are restored at the end.
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class ProgramFolder {
public:
    // createDatabases: declare every subsystem's tables and create the files.
    explicit ProgramFolder(bool createDatabases = true);
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes a text file (UTF-8) into the folder.
    void write(const QString& name, const QByteArray& content) const;

private:
    QTemporaryDir dir_;
    QString previous_;
    QString previousReceiver_, previousCompanion_;
};

}  // namespace testsupport
