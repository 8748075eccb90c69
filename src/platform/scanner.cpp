/*
 * Keeps one process-wide scanner, made by makeSaneScanner on first use; setScanner replaces it,
 * and after nullptr the next call makes it again.
 */
#include "platform/scanner.h"

#include "platform/sanescanner.h"

namespace scan {

namespace {

std::unique_ptr<Scanner>& installed()
{
    static std::unique_ptr<Scanner> s;
    return s;
}

}  // namespace

Scanner& scanner()
{
    if (!installed()) installed() = makeSaneScanner();
    return *installed();
}

void setScanner(std::unique_ptr<Scanner> s) { installed() = std::move(s); }

}  // namespace scan
