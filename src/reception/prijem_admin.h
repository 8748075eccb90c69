#pragma once
// The maker's administrative messages: the companion writes them into AdminMessage
// of kovradb.mdb; on the main computer the main window's Timer1 looks for waiting
// rows at minutes ending in 2, 5 or 8 and carries each out by its kind, oldest
// first, marking every row it reached. Also the downloads from the maker's server
// and the upgrade items.
#include "platform/download.h"

#include <QObject>
#include <QString>
#include <functional>

namespace ui {
class Timer;
}

namespace reception {

class prijem;

// The transfer of one file; tests put a stand-in here (nullptr: libcurl).
using FileDownloader = std::function<bool(const QString& url, const QString& file, const net::DownloadOptions&)>;
void setFileDownloader(FileDownloader d);

// Downloads a file of the maker's server folder "www/" into the program folder
// under the local name; an older file of that name is first kept under the time
// stamp "yyyyMMddHHmmss" followed by the name. "Defektura.zip" is then extracted.
// Silent on every failure, and skipped when no server is set.
void downloadMakerFile(const QString& webfajl, const QString& kompfajl);
// True while a download runs.
bool downloadRunning();

// The upgrade items of the service menu (second: through the browser as well).
// Both ask first; they end the program only when an upgrade address is set.
void offerUpgrade(prijem& w);

class AdminMessages : public QObject {
    Q_OBJECT
public:
    explicit AdminMessages(prijem& w);
    // One run of the timer.
    void run();

private:
    bool runRows();
    prijem& w_;
    ui::Timer* Timer1 = nullptr;
    bool running_ = false;
};

}  // namespace reception
