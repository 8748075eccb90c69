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

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void updateLook();
    QString url_;
};

}  // namespace ui
