/*
 * Fetches one address into a file through a libcurl easy handle driven by a multi handle. Driving
 * it this way lets the loop wait at most 50 ms per step and serve Qt's non-input events between
 * steps. The file is opened and truncated first, and writeTo streams each received block into it.
 * On any failure (init, handles, transfer, write, error status) the file is removed and false
 * returned.
 */
#include "platform/download.h"

#include <QCoreApplication>
#include <QFile>
#include <curl/curl.h>

namespace net {

namespace {

size_t writeTo(char* data, size_t size, size_t count, void* target)
{
    const qint64 n = qint64(size * count);
    // A short write makes libcurl end the transfer with an error.
    return static_cast<QFile*>(target)->write(data, n) == n ? size_t(n) : 0;
}

struct Easy {
    CURL* h = curl_easy_init();
    ~Easy() { curl_easy_cleanup(h); }
};
struct Multi {
    CURLM* h = curl_multi_init();
    ~Multi() { curl_multi_cleanup(h); }
};

}  // namespace

bool download(const QString& url, const QString& file, const DownloadOptions& options)
{
    // A function-local static runs the global init once, on the first call. If that init fails,
    // this and every later call return false.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        return false;

    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    Easy easy;
    Multi multi;
    // The file already exists, truncated, so it is removed here too.
    if (!easy.h || !multi.h) {
        out.remove();
        return false;
    }
    const QByteArray address = url.toUtf8();
    const QByteArray user = options.user.toUtf8();
    const QByteArray password = options.password.toUtf8();
    curl_easy_setopt(easy.h, CURLOPT_URL, address.constData());
    // Only these protocols are accepted, for the address and any redirect libcurl might follow.
    curl_easy_setopt(easy.h, CURLOPT_PROTOCOLS_STR, "ftp,ftps,http,https,file");
    if (!options.user.isEmpty()) {
        curl_easy_setopt(easy.h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(easy.h, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(easy.h, CURLOPT_WRITEFUNCTION, &writeTo);
    curl_easy_setopt(easy.h, CURLOPT_WRITEDATA, &out);
    curl_easy_setopt(easy.h, CURLOPT_TIMEOUT_MS, long(options.timeoutMs));
    curl_easy_setopt(easy.h, CURLOPT_CONNECTTIMEOUT_MS, long(options.timeoutMs));
    // Time-outs are handled without signals.
    curl_easy_setopt(easy.h, CURLOPT_NOSIGNAL, 1L);
    // An HTTP error status ends the transfer as a failure, so an error page is not kept as the
    // file.
    curl_easy_setopt(easy.h, CURLOPT_FAILONERROR, 1L);
    curl_multi_add_handle(multi.h, easy.h);

    int running = 1;
    while (running) {
        if (curl_multi_perform(multi.h, &running) != CURLM_OK)
            break;
        if (running) {
            // Waits up to 50 ms for socket activity, then repaints and serves other events while
            // the user's input stays queued.
            curl_multi_poll(multi.h, nullptr, 0, 50, nullptr);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    // If no DONE message arrives for this handle (for example after curl_multi_perform fails), the
    // result stays an error and the file is removed.
    CURLcode result = CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi.h, &left))
        if (m->msg == CURLMSG_DONE && m->easy_handle == easy.h)
            result = m->data.result;
    curl_multi_remove_handle(multi.h, easy.h);
    // The file is closed before it is possibly removed.
    out.close();
    if (result != CURLE_OK) {
        out.remove();
        return false;
    }
    return true;
}

}  // namespace net
