// The window's pictures for the screen they are drawn on. Each picture in the resources has a
// copy at twice its size (name@2x.png); on a scaled desktop (125 % to 200 %) the window draws
// from that copy, so the pictures stay as sharp as the text.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace karbex::ui {

// The copy at twice the size: ":/pictures/band.png" -> ":/pictures/band@2x.png".
QString TwiceSizePath(const QString& path);

// The picture at `ratio` device pixels per window pixel, scaled to its exact device size and
// marked with that ratio, so the painter copies it pixel for pixel. A JPEG (".jpg") is decoded
// with libjpeg. Null when the picture is missing.
QPixmap PictureAt(const QString& path, qreal ratio);

// Both copies in one icon, drawn at any device pixel ratio from the copy that suits it and scaled
// smoothly to the exact device size. Null when the picture is missing.
QIcon PictureIcon(const QString& path);

}  // namespace karbex::ui
