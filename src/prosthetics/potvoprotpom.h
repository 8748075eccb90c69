#pragma once
// The prosthetic-aid certificate window. So far it holds only what other documents
// take from it, and no menu opens it: the insurer's logo (Picture1, 238 x 93 pixels, greyscale) and the
// quality-system certification mark (Picture2, 141 x 131 pixels), which the
// statement for a new patient and the travel order paint on their pages.
#include "platform/ui/window.h"

#include <QImage>

class QLabel;

namespace prosthetics {

class potvoprotpom : public ui::Window {
public:
    potvoprotpom();

private:
    QLabel* Picture1 = nullptr;
    QLabel* Picture2 = nullptr;
};

// The picture of Picture1 or Picture2 (1 or 2) of the window, loading it hidden when
// it is not loaded yet.
QImage certificatePicture(int which);

// The program's own drawings of the two pictures.
QImage insurerLogo();
QImage certificationMark();

}  // namespace prosthetics
