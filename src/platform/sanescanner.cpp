/*
 * Implements the scanner interface on SANE when the library is built in; otherwise it uses a
 * scanner that does nothing and reports state -1. The SANE scanner starts the library on the first
 * available() call and ends it in its destructor. open() takes the first listed device. The
 * setters look up a settable option by its standard name and do nothing when it is missing or no
 * device is open. acquire() reads every frame of one scan into an RGB image, and makeSaneScanner
 * returns whichever variant is built.
 */
#include "platform/sanescanner.h"

#ifdef PELKO_HAVE_SANE
#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QByteArray>
#include <cstring>
#include <vector>

namespace scan {

namespace {

class SaneScanner : public Scanner {
public:
    ~SaneScanner() override
    {
        // The device is closed before sane_exit, which ends the library session the handle belongs
        // to.
        close();
        if (initialised_) sane_exit();
    }

    bool available() override
    {
        // sane_init runs at most once: a failed start is remembered, and later calls report false
        // without trying again.
        if (!tried_) {
            tried_ = true;
            SANE_Int version = 0;
            initialised_ = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        }
        return initialised_;
    }

    bool open() override
    {
        close();
        if (!available()) {
            state_ = SANE_STATUS_UNSUPPORTED;
            return false;
        }
        const SANE_Device** devices = nullptr;
        // SANE_FALSE lists network devices as well as local ones.
        SANE_Status s = sane_get_devices(&devices, SANE_FALSE);
        if (s != SANE_STATUS_GOOD || !devices || !devices[0]) {
            // An empty list is not a SANE error, so it is reported as SANE_STATUS_INVAL rather
            // than as success.
            state_ = s == SANE_STATUS_GOOD ? int(SANE_STATUS_INVAL) : int(s);
            return false;
        }
        s = sane_open(devices[0]->name, &handle_);
        if (s != SANE_STATUS_GOOD) {
            handle_ = nullptr;
            state_ = s;
            return false;
        }
        state_ = SANE_STATUS_GOOD;
        return true;
    }

    int state() const override { return state_; }
    void setShowDriverDialog(bool) override {}
    void setSwitch(int, bool) override {}
    void setNumericSetting(int) override {}

    void setResolution(int dpi) override
    {
        const int o = option(SANE_NAME_SCAN_RESOLUTION);
        if (o < 0) return;
        // The descriptor exists, since option() only returns indexes it found a descriptor for.
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, o);
        // Fixed-point options take the value shifted 16 bits, e.g. 300 dpi as 19660800, while
        // integer options take 300 itself.
        SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(double(dpi)) : SANE_Word(dpi);
        sane_control_option(handle_, o, SANE_ACTION_SET_VALUE, &w, nullptr);
    }

    void setPixelType(int type) override
    {
        const int o = option(SANE_NAME_SCAN_MODE);
        if (o < 0) return;
        QByteArray mode = type == 2 ? QByteArray(SANE_VALUE_SCAN_MODE_COLOR) : QByteArray(SANE_VALUE_SCAN_MODE_GRAY);
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, o);
        // A string option is set from a buffer of at least the option's declared size. The mode is
        // padded with NULs to that size, or to one past its own length when that is larger.
        mode.resize(qMax<qsizetype>(mode.size() + 1, d->size), '\0');
        sane_control_option(handle_, o, SANE_ACTION_SET_VALUE, mode.data(), nullptr);
    }

    void setBitDepth(int bits) override
    {
        const int o = option(SANE_NAME_BIT_DEPTH);
        if (o < 0) return;
        SANE_Word w = bits;
        sane_control_option(handle_, o, SANE_ACTION_SET_VALUE, &w, nullptr);
    }

    std::optional<QImage> acquire() override
    {
        if (!handle_) return std::nullopt;
        // One frame for colour or grey; three (red, green, blue) on a three-pass scanner.
        std::vector<std::vector<unsigned char>> planes(3);
        std::vector<unsigned char> interleaved;
        SANE_Parameters p{};
        int width = 0, lines = 0;
        bool grey = false;
        for (;;) {
            if (sane_start(handle_) != SANE_STATUS_GOOD) return cancelled();
            // Only 8 bits per sample is turned into an image.
            if (sane_get_parameters(handle_, &p) != SANE_STATUS_GOOD || p.depth != 8) return cancelled();
            std::vector<unsigned char> data;
            unsigned char buf[65536];
            SANE_Int got = 0;
            SANE_Status s;
            while ((s = sane_read(handle_, buf, sizeof buf, &got)) == SANE_STATUS_GOOD) data.insert(data.end(), buf, buf + got);
            // EOF ends the frame; any other status aborts the scan.
            if (s != SANE_STATUS_EOF) return cancelled();
            width = p.pixels_per_line;
            // Lines are counted from the bytes actually read, e.g. 7,440,000 bytes at 7,440 per
            // line make 1000.
            lines = p.bytes_per_line > 0 ? int(data.size() / size_t(p.bytes_per_line)) : 0;
            switch (p.format) {
            case SANE_FRAME_RGB: interleaved = std::move(data); break;
            case SANE_FRAME_GRAY: interleaved = std::move(data); grey = true; break;
            case SANE_FRAME_RED: planes[0] = std::move(data); break;
            case SANE_FRAME_GREEN: planes[1] = std::move(data); break;
            case SANE_FRAME_BLUE: planes[2] = std::move(data); break;
            default: return cancelled();
            }
            if (p.last_frame) break;
        }
        // Ends the scan so the device is ready for the next sane_start.
        sane_cancel(handle_);
        if (width <= 0 || lines <= 0) return std::nullopt;
        QImage image(width, lines, QImage::Format_RGB888);
        for (int y = 0; y < lines; ++y) {
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width; ++x) {
                // Rows are located by bytes_per_line, not by width times channels.
                const size_t at = size_t(y) * size_t(p.bytes_per_line);
                if (!interleaved.empty()) {
                    // A grey sample is copied into all three channels.
                    for (int c = 0; c < 3; ++c) out[3 * x + c] = grey ? interleaved[at + size_t(x)] : interleaved[at + size_t(3 * x + c)];
                } else {
                    for (int c = 0; c < 3; ++c)
                        out[3 * x + c] = at + size_t(x) < planes[size_t(c)].size() ? planes[size_t(c)][at + size_t(x)] : 0;
                }
            }
        }
        return image;
    }

    void close() override
    {
        if (handle_) sane_close(handle_);
        handle_ = nullptr;
    }

private:
    // Aborts the scan begun with sane_start before reporting no image.
    std::optional<QImage> cancelled()
    {
        sane_cancel(handle_);
        return std::nullopt;
    }
    int option(const char* name) const
    {
        if (!handle_) return -1;
        // Option 0 holds the option count, so the search starts at 1 and ends where no descriptor
        // is returned.
        for (SANE_Int i = 1;; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle_, i);
            if (!d) return -1;
            // Only options the program may set are returned.
            if (d->name && std::strcmp(d->name, name) == 0 && SANE_OPTION_IS_SETTABLE(d->cap)) return i;
        }
    }

    bool tried_ = false;
    bool initialised_ = false;
    SANE_Handle handle_ = nullptr;
    int state_ = 0;
};

}  // namespace

std::unique_ptr<Scanner> makeSaneScanner() { return std::make_unique<SaneScanner>(); }

}  // namespace scan

#else

namespace scan {

namespace {

class NoScanner : public Scanner {
public:
    bool available() override { return false; }
    bool open() override { return false; }
    int state() const override { return -1; }
    void setShowDriverDialog(bool) override {}
    void setSwitch(int, bool) override {}
    void setNumericSetting(int) override {}
    void setResolution(int) override {}
    void setPixelType(int) override {}
    void setBitDepth(int) override {}
    std::optional<QImage> acquire() override { return std::nullopt; }
    void close() override {}
};

}  // namespace

std::unique_ptr<Scanner> makeSaneScanner() { return std::make_unique<NoScanner>(); }

}  // namespace scan

#endif
