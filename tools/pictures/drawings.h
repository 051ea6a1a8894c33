// The drawings of the window's pictures, each at the size the window shows it times `scale`
// (1, or 2 for the sharp copies that scaled desktops use).
#pragma once

#include <QByteArray>
#include <QImage>

namespace pictures {

QImage TitlePicture(int scale);      // 684 x 466, written as JPEG
QImage TitleBand(int scale);         // 696 x 21
QImage Bulb(bool lit, int scale);    // 23 x 22
QImage Arrow(bool left, int scale);  // 22 x 20
QImage SaveDisk(int scale);          // 22 x 20
QImage OpenFolder(int scale);        // 22 x 20
QImage DetailsCard(int scale);       // 22 x 20
QImage EnterpriseIcon(int scale);    // 22 x 20
QImage Book(int scale);              // 20 x 20
QImage MinimiseGlyph(int scale);     // 20 x 20
QImage CloseGlyph(int scale);        // 20 x 20
QImage LetteredButton(const QString& text, QColor letters, int scale);  // 80 x 24
QImage OpenTemplateIcon(int scale);                                     // 32 x 32
QImage ExportDialogIcon(int scale);                                     // 32 x 32
QImage ExitIcon(int scale);                                             // 32 x 32
QImage AppIcon(int size = 128);                                         // size x size
// The same icon as scalable vector graphics, and the depot file type's icon beside it.
QByteArray AppIconSvg();
QByteArray DepotFileIconSvg();
// The enterprise file type's: the depot file's sheet with three garages instead of the wall.
QByteArray EnterpriseFileIconSvg();

}  // namespace pictures
