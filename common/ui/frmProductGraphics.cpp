/*
 * Loads the product pictures from the program's resources and keeps them for the rest of the run.
 * Get builds the hidden window on its first call, and the constructor does the loading then, so
 * callers read the picture members directly. The progress pieces go through Piece, which fixes
 * their pixel layout for the bar painter; the others are pixmaps for display.
 */
#include "frmProductGraphics.h"

#include "frmGraphics.h"

namespace {
// A picture that cannot be loaded gives a null image, and the conversion leaves it null; the bar
// painter's CopyColumns then copies nothing.
QImage Piece(const char* name)
{
    // The bar painter copies rows of these as they are.
    return QImage(QStringLiteral(":/pictures/product/") + QLatin1String(name) + QStringLiteral(".png"))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
QPixmap Product(const QString& name)
{
    return QPixmap(QStringLiteral(":/pictures/product/") + name + QStringLiteral(".png"));
}
} // namespace

frmProductGraphics& frmProductGraphics::Get()
{
    static frmProductGraphics* instance = nullptr;
    // Widgets and pixmaps need the application object, so the first call must come after that
    // exists.
    if (!instance)
        instance = new frmProductGraphics();
    return *instance;
}

frmProductGraphics::frmProductGraphics() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("frmProductGraphics"));
    setAttribute(Qt::WA_DontShowOnScreen);
    frmGraphics::Get(); // makes the pictures available
    // The number is padded to two digits: i = 7 loads picture_07, and the last, i = 23, loads
    // picture_23.
    for (int i = 0; i < int(pctReplace.size()); ++i)
        pctReplace[i] = Product(QStringLiteral("picture_%1").arg(i, 2, 10, QLatin1Char('0')));
    pctFullProgress = Piece("progress_full");
    pctEmptyProgress = Piece("progress_empty");
    pctFullProgressShort = Piece("progress_full_short");
    pctEmptyProgressShort = Piece("progress_empty_short");
    pctFullProgressBrown = Piece("progress_full_brown");
    pctEmptyProgressBrown = Piece("progress_empty_brown");
    pctFullProgressShortTexture = Piece("progress_full_short_texture");
    pctEmptyProgressShortTexture = Piece("progress_empty_short_texture");
    pctRed = Piece("progress_red");
    for (int look = 0; look < 4; ++look) {
        const QString n = QString::number(look);
        pctUp[look] = Product(QStringLiteral("arrow_up_") + n);
        pctDown[look] = Product(QStringLiteral("arrow_down_") + n);
        pctLeft[look] = Product(QStringLiteral("arrow_left_") + n);
        pctRight[look] = Product(QStringLiteral("arrow_right_") + n);
    }
    imgHelpSmall = frmGraphics::Get().imgHelpSmall;
    imgFade = Product(QStringLiteral("fade"));
    Image1[1] = Product(QStringLiteral("effect_1"));
    Image1[2] = Product(QStringLiteral("effect_2"));
}
