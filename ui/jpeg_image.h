// JPEG decoding with libjpeg, for the title picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace karbex::ui {

// An RGB32 image; a null one when the data is not a JPEG that libjpeg can decode to RGB.
QImage DecodeJpeg(const QByteArray& data);

// Reads a file or a resource (":/pictures/title.jpg") and decodes it.
QImage LoadJpeg(const QString& path);

}  // namespace karbex::ui
