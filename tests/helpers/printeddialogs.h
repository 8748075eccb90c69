#pragma once
// The dialog service of a second workstation in the tests: every message and
// input box is printed to standard error and counted, so that the worker can end
// with its own exit code when anything was asked on the way.
#include "platform/ui/dialogs.h"

#include <cstdio>

namespace testsupport {

class PrintedDialogs : public ui::DialogService {
public:
    int shown = 0;
    ui::Answer message(const QString& text, const ui::MessageOptions&) override
    {
        ++shown;
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return ui::Answer::Ok;
    }
    QString input(const QString& prompt, const QString&, const QString&) override
    {
        ++shown;
        std::fprintf(stderr, "input: %s\n", qPrintable(prompt));
        return {};
    }
    QString openFile(const ui::FileDialogOptions&) override { return {}; }
    QString saveFile(const ui::FileDialogOptions&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

}  // namespace testsupport
