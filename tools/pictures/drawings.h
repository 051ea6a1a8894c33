// The drawings of the window's pictures, each at the size the window shows it.
#pragma once

#include <QImage>

namespace pictures {

QImage TitlePicture();                                       // 684 x 466, written as JPEG
QImage TitleBand();                                          // 696 x 21
QImage Bulb(bool lit);                                       // 23 x 22
QImage Arrow(bool left);                                     // 22 x 20
QImage SaveDisk();                                           // 22 x 20
QImage OpenFolder();                                         // 22 x 20
QImage DetailsCard();                                        // 22 x 20
QImage Book();                                               // 20 x 20
QImage MinimiseGlyph();                                      // 20 x 20
QImage CloseGlyph();                                         // 20 x 20
QImage LetteredButton(const QString& text, QColor letters);  // 80 x 24
QImage OpenTemplateIcon();                                   // 32 x 32
QImage ExportDialogIcon();                                   // 32 x 32
QImage ExitIcon();                                           // 32 x 32
QImage AppIcon(int size = 128);                              // size x size

}  // namespace pictures
