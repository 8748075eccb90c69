#pragma once
// A filled rectangle whose fill colour carries a meaning (the list marker of the
// prescription window); the colour is read back through fillColor.
#include <QColor>
#include <QWidget>

namespace prescriptions {

class Shape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor)
public:
    explicit Shape(QWidget* parent = nullptr);
    QColor fillColor() const { return fill_; }
    void setFillColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor fill_{Qt::white};
};

}  // namespace prescriptions
