#pragma once
// A caption bound to a field of the current visit. It looks like a label, but a
// caption written by code (a patient chooser writing the surname, the DTP picker
// writing a slot) goes into the visit row like a typed text, so it is a read-only
// line edit without a frame. Other windows write it through its "text" property.
#include <QLineEdit>

namespace reception {

class CaptionBox : public QLineEdit {
    Q_OBJECT
public:
    explicit CaptionBox(QWidget* parent = nullptr);
};

}  // namespace reception
