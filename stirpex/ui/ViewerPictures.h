#pragma once

#include <QCursor>
#include <QIcon>
#include <QPixmap>

// The viewer's small pictures, drawn here rather than shipped as files.
namespace sx {

QPixmap NextArrowGlyph(); // 10 x 17, beside the parents' boxes
QPixmap NextSpouseGlyph(); // 17 x 14, the next-spouse button
QCursor SelectCursor(); // over selection buttons
QIcon ProgramIcon();
QPixmap SplashPicture(QSize size);
// A sketch of one of the full edition's views for the features page.
QPixmap FeaturePicture(int page, QSize size);
// The update tree's pictures: 0 heading, 1 link, 2 zip archive, 3 program.
QIcon UpdateTreeIcon(int picture);
QIcon RefreshGlyph();

} // namespace sx
