#pragma once
// A CD burner for tests: every burner the program makes while this object lives
// records its calls into one shared log ("prepare", "add <path>", "start").
#include "platform/burner.h"

#include <QStringList>
#include <memory>

namespace testsupport {

class RecordingBurner {
public:
    RecordingBurner()
    {
        burner::setFactory([log = log_] { return std::make_unique<Burner>(log); });
    }
    ~RecordingBurner() { burner::setFactory({}); }
    RecordingBurner(const RecordingBurner&) = delete;
    RecordingBurner& operator=(const RecordingBurner&) = delete;

    const QStringList& calls() const { return *log_; }

private:
    struct Burner : burner::CdBurner {
        explicit Burner(std::shared_ptr<QStringList> log) : log(std::move(log)) { *this->log << "new"; }
        void prepare() override { *log << "prepare"; }
        void addFile(const QString& path) override { *log << "add " + path; }
        bool startBurn(QString*) override
        {
            *log << "start";
            return true;
        }
        std::shared_ptr<QStringList> log;
    };
    std::shared_ptr<QStringList> log_ = std::make_shared<QStringList>();
};

}  // namespace testsupport
