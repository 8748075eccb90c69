#pragma once
// A small RTF writer for the temporary reports opened in the user's word processor:
// Central European code page, every character beyond ASCII as a Unicode escape,
// fonts, sizes, bold, italic, colours, alignment and paragraphs.
#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <Qt>

namespace rtf {

class Writer {
public:
    explicit Writer(const QString& font = QStringLiteral("Times New Roman CE"), double points = 12);

    // Formatting from here on.
    Writer& font(const QString& name);
    Writer& size(double points);
    Writer& bold(bool on = true);
    Writer& italic(bool on = true);
    Writer& color(const QColor& c);
    // Of the current paragraph: Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight.
    Writer& align(Qt::Alignment a);

    // A line break ("\n" or "\r\n") ends the paragraph; a tab is a tab stop.
    Writer& text(QStringView s);
    Writer& paragraph();

    QByteArray document() const;
    // Written whole through a temporary file (textfile's rule); the folder is made.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    int fontIndex(const QString& name);
    int colorIndex(const QColor& c);

    QStringList fonts_;
    QList<QColor> colors_;
    QByteArray body_;
};

}  // namespace rtf
