#pragma once
// The two pictures of the certificate: a framed caption naming the insurer and a
// plain mark. They are drawn by the program itself, on screen and on the printout.
#include <QImage>

namespace prosthetics {

QImage insurerCaptionPicture();
QImage plainMarkPicture();

}  // namespace prosthetics
