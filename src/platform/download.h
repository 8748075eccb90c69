#pragma once
// Downloads of single files from the maker's servers (FTP, HTTP, or a local
// file:// address) through libcurl. A transfer always has a time-out, and the
// program's windows stay painted while it runs: it runs on the user-interface
// thread and serves the window events (but not the user's input) between its steps.
#include <QString>

namespace net {

struct DownloadOptions {
    QString user;      // empty: no login
    QString password;
    int timeoutMs = 10000;  // the whole transfer, connection included
};

// Downloads the address into the file (made anew). false on any failure, the
// time-out included; no partial file is left then.
bool download(const QString& url, const QString& file, const DownloadOptions& options);

}  // namespace net
