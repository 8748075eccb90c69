/*
 * Shows the program's message, text-input, file and folder dialogs through a replaceable service:
 * dialogs() returns the one set with setDialogs, or else a single Qt-backed service. Each Qt
 * dialog is parented to the active window, or to activeProgramWindow() when no window is active.
 * It takes the application name as its title when none is given. File dialogs accept filters in
 * Qt's ";;" form or in a "label|patterns" form that qtFilter rewrites into Qt's form.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/window.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace ui {

namespace {
// Not owned here; setting it back to null makes dialogs() return the built-in Qt service again.
DialogService* installed = nullptr;

QtDialogService& qtService()
{
    static QtDialogService s;
    return s;
}

QString titleOr(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// Dialogs stand over the window the user works in.
QWidget* dialogParent()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return activeProgramWindow();
}
}  // namespace

DialogService& dialogs() { return installed ? *installed : qtService(); }
void setDialogs(DialogService* service) { installed = service; }

Answer QtDialogService::message(const QString& text, const MessageOptions& o)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(titleOr(o.title));
    box.setText(text);
    switch (o.icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    // Buttons are kept in the order they are added, so o.defaultButton indexes this list.
    std::vector<std::pair<QPushButton*, Answer>> buttons;
    auto add = [&](const QString& caption, QMessageBox::ButtonRole role, Answer a) {
        buttons.emplace_back(box.addButton(caption, role), a);
    };
    switch (o.buttons) {
    case Buttons::Ok: add("U redu", QMessageBox::AcceptRole, Answer::Ok); break;
    case Buttons::OkCancel:
        add("U redu", QMessageBox::AcceptRole, Answer::Ok);
        add("Odustani", QMessageBox::RejectRole, Answer::Cancel);
        break;
    case Buttons::YesNo:
        add("Da", QMessageBox::YesRole, Answer::Yes);
        add("Ne", QMessageBox::NoRole, Answer::No);
        break;
    case Buttons::YesNoCancel:
        add("Da", QMessageBox::YesRole, Answer::Yes);
        add("Ne", QMessageBox::NoRole, Answer::No);
        add("Odustani", QMessageBox::RejectRole, Answer::Cancel);
        break;
    }
    // The default index is clamped to the buttons present: a negative value picks the first
    // button, and a value past the end picks the last (5 with YesNoCancel picks "Odustani", index
    // 2).
    const size_t def = std::min(size_t(std::max(o.defaultButton, 0)), buttons.size() - 1);
    box.setDefaultButton(buttons[def].first);
    // Esc answers Cancel where there is one, else the only button (OK) or No.
    QPushButton* escape = buttons.back().first;
    if (o.buttons == Buttons::YesNo)
        escape = buttons[1].first;
    box.setEscapeButton(escape);
    box.exec();
    // clickedButton is matched against the buttons added here; if none matches, the answer below
    // is used.
    for (auto& [b, a] : buttons)
        if (box.clickedButton() == b)
            return a;
    // With no matching button, the answer is the one Esc would give: Ok for a lone OK, No for
    // Yes/No, otherwise Cancel.
    return o.buttons == Buttons::Ok ? Answer::Ok : o.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

QString QtDialogService::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    QInputDialog d(dialogParent());
    d.setWindowTitle(titleOr(title));
    d.setLabelText(prompt);
    d.setTextValue(defaultText);
    d.setOkButtonText("U redu");
    d.setCancelButtonText("Odustani");
    // A cancelled dialog returns an empty string, the same as an accepted empty entry.
    if (d.exec() != QDialog::Accepted)
        return {};
    return d.textValue();
}

namespace {
QString runFileDialog(const FileDialogOptions& o, QFileDialog::AcceptMode mode)
{
    QFileDialog d(dialogParent(), o.title);
    d.setAcceptMode(mode);
    // Opening requires an existing file, while saving accepts any name.
    d.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    d.setDirectory(o.folder.isEmpty() ? QDir::currentPath() : o.folder);
    QStringList filters;
    if (const QString filter = qtFilter(o.filter); !filter.isEmpty())
        filters = filter.split(";;");
    int chosen = o.filterIndex;
    const bool pattern = o.fileName.contains('*') || o.fileName.contains('?');
    if (pattern) {
        // A proposed name with wildcards ("*pac*.unl") lists the matching files first.
        filters.prepend(o.fileName + " (" + o.fileName + ")");
        chosen = 0;
    }
    if (!filters.isEmpty()) {
        d.setNameFilters(filters);
        // An out-of-range filter index leaves Qt's own filter selection in place.
        if (chosen >= 0 && chosen < filters.size())
            d.selectNameFilter(filters[chosen]);
    }
    // A wildcard name serves only as the first filter and is not proposed as the file name.
    if (!o.fileName.isEmpty() && !pattern)
        d.selectFile(o.fileName);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return {};
    // Only the first selected file is returned, with native path separators.
    return QDir::toNativeSeparators(d.selectedFiles().constFirst());
}
}  // namespace

QString QtDialogService::openFile(const FileDialogOptions& o) { return runFileDialog(o, QFileDialog::AcceptOpen); }
QString QtDialogService::saveFile(const FileDialogOptions& o) { return runFileDialog(o, QFileDialog::AcceptSave); }

QString QtDialogService::chooseFolder(const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(dialogParent(), title,
                                             startFolder.isEmpty() ? QDir::currentPath() : startFolder);
}

QString qtFilter(const QString& filter)
{
    // Text already in Qt's form, or with no '|', is returned as it is.
    if (filter.isEmpty() || filter.contains(";;") || !filter.contains('|'))
        return filter;
    const QStringList parts = filter.split('|');
    QStringList out;
    static const QRegularExpression parens(R"(\s*\([^)]*\)\s*)");
    // Parts are read as label/pattern pairs, and a trailing label without patterns is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        // Parenthesised text is stripped from the label because the pattern list is appended in
        // its place.
        label.remove(parens);
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        // "Text (*.txt)|*.txt;*.*" becomes "Text (*.txt *)": the label loses "(*.txt)", and "*.*"
        // is turned into "*".
        for (QString& p : patterns)
            if ((p = p.trimmed()) == "*.*")
                p = "*";
        out << label.trimmed() + " (" + patterns.join(' ') + ")";
    }
    return out.join(";;");
}

}  // namespace ui
