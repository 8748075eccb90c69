#pragma once
// A link label: a clickable caption with a click event. When it has a target
// address it also opens that address in the web browser by itself on a click.
#include <QLabel>

namespace ui {

class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    LinkLabel(const QString& caption, QWidget* parent);

    void setTargetUrl(const QString& url) { url_ = url; }
    const QString& targetUrl() const { return url_; }
    // Runs the click as the user's click does (also from code and tests).
    void click();

    // The caption is plain text, measured and drawn without a text document (see
    // the source). Code that holds the label as a QLabel may still set its text
    // there: it then shows the same, only at a higher cost.
    void setText(const QString& caption);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

signals:
    void clicked();

protected:
    bool event(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void updateLook();
    QString url_;
};

}  // namespace ui
