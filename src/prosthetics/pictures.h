#pragma once
// The two pictures of the certificate window: the insurer's logo and the quality-system
// certification mark. They are drawn by the program itself, on screen and on the printout.
#include <QImage>

namespace prosthetics {

QImage insurerCaptionPicture();
QImage plainMarkPicture();

}  // namespace prosthetics
