#pragma once
// The test scanner: installed for its lifetime, it records every call with its
// values ("open", "dialog 1", "resolution 200" ...) and gives the image it was
// given, no image, or a failed open with a state number.
#include "platform/scanner.h"

#include <QStringList>

namespace testsupport {

class FakeScanner : public scan::Scanner {
public:
    struct Script {
        bool available = true;
        bool opens = true;
        int state = 0;
        std::optional<QImage> image;
        QStringList calls;
    };
    // The scanner the program uses while the returned script lives; change the
    // script to steer it.
    static std::shared_ptr<Script> install()
    {
        auto script = std::make_shared<Script>();
        scan::setScanner(std::make_unique<FakeScanner>(script));
        return script;
    }
    explicit FakeScanner(std::shared_ptr<Script> s) : s_(std::move(s)) {}

    bool available() override { return s_->available; }
    bool open() override { return note("open"), s_->opens; }
    int state() const override { return s_->calls << "state", s_->state; }
    void setShowDriverDialog(bool on) override { note(QString("dialog %1").arg(on)); }
    void setSwitch(int which, bool on) override { note(QString("switch %1 %2").arg(which).arg(on)); }
    void setNumericSetting(int value) override { note(QString("setting %1").arg(value)); }
    void setResolution(int dpi) override { note(QString("resolution %1").arg(dpi)); }
    void setPixelType(int type) override { note(QString("pixel type %1").arg(type)); }
    void setBitDepth(int bits) override { note(QString("bits %1").arg(bits)); }
    std::optional<QImage> acquire() override { return note("acquire"), s_->image; }
    void close() override { note("close"); }

private:
    void note(const QString& call) { s_->calls << call; }
    std::shared_ptr<Script> s_;
};

// Gives the program its own scanner back when the test ends.
struct ScannerReset {
    ~ScannerReset() { scan::setScanner(nullptr); }
};

}  // namespace testsupport
