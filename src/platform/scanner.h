#pragma once
// The document scanner, behind one narrow interface: the program asks for exactly
// the steps of a scan (open, the driver's dialog, the device's switches and
// setting, resolution, colour, bit depth, acquire one image, close). The program
// uses SANE; tests install a stand-in that records the calls.
#include <QImage>
#include <memory>
#include <optional>

namespace scan {

class Scanner {
public:
    virtual ~Scanner() = default;
    // True when the scanning support itself is there (the library initialised);
    // a scanner may still be missing or busy.
    virtual bool available() = 0;
    // Opens the first scanner; false when none could be opened (state() tells why).
    virtual bool open() = 0;
    // The scanner's state after a failed open, as a number.
    virtual int state() const = 0;
    // The scanner's own dialog on or off.
    virtual void setShowDriverDialog(bool on) = 0;
    // The device's three switches (1 to 3) and its numeric setting.
    virtual void setSwitch(int which, bool on) = 0;
    virtual void setNumericSetting(int value) = 0;
    virtual void setResolution(int dotsPerInch) = 0;
    // Pixel type 2 is colour (red, green, blue).
    virtual void setPixelType(int type) = 0;
    virtual void setBitDepth(int bits) = 0;
    // One image; none when the scan was cancelled or failed.
    virtual std::optional<QImage> acquire() = 0;
    virtual void close() = 0;
};

// The program's scanner (SANE unless a test installed another).
Scanner& scanner();
// Installs a scanner (tests); nullptr gives back the program's own.
void setScanner(std::unique_ptr<Scanner> s);
// The scanning support is there.
inline bool scannerAvailable() { return scanner().available(); }

}  // namespace scan
