#pragma once
// The CD burner, behind one narrow interface: a new burner for every burn, each
// file added with its path (relative to the program folder, or absolute), then the
// burn started. On this platform the desktop's own burning program writes the CD:
// the burner copies the added files into a new staging folder and opens that
// folder in the file manager. Tests put a recording burner in its place.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace burner {

class CdBurner {
public:
    virtual ~CdBurner() = default;
    // The call without argument that the invoice copy window makes before its
    // first file.
    virtual void prepare() = 0;
    virtual void addFile(const QString& path) = 0;
    // Starts the burn. False, with the reason in error, when it could not start
    // (a file could not be copied); the program says so.
    virtual bool startBurn(QString* error = nullptr) = 0;
};

// A new burner (the staging burner, or the one a test installed).
std::unique_ptr<CdBurner> newBurner();
using Factory = std::function<std::unique_ptr<CdBurner>()>;
// Installs the factory of later burners; an empty one gives back the staging burner.
void setFactory(Factory factory);

// The platform's burner: at the start it copies the files (in the order added, each
// under its own name) into a new folder below `stagingRoot` and opens it through
// the launcher.
class StagingBurner : public CdBurner {
public:
    // stagingRoot: empty for the system's temporary folder.
    explicit StagingBurner(QString stagingRoot = {});
    void prepare() override {}
    void addFile(const QString& path) override { files_ << path; }
    bool startBurn(QString* error = nullptr) override;
    // The folder of the last burn; empty before.
    const QString& stagingFolder() const { return folder_; }

private:
    QString root_;
    QStringList files_;
    QString folder_;
};

}  // namespace burner
