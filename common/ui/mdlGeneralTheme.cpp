/*
 * Gives a window its common look by painting into its theme canvas and adjusting its child
 * controls. ApplyFormTheme first tiles the background, then fills in missing stock pictures, and
 * last draws shadows and puts the program's title into captions. It is built to run again on every
 * resize: pictures already set are skipped, and ReplaceTitle remembers the designed caption in two
 * dynamic properties on the control. ApplyHandCursors is a separate step that uses up its tag word
 * as it goes.
 */
#include "mdlGeneralTheme.h"

#include "ControlTag.h"
#include "PictureBox.h"
#include "ThemePlan.h"
#include "ThemeSurface.h"
#include "frmGraphics.h"
#include "mdlKNVLForms.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace mdlGeneralTheme {

namespace {

const char kCaptionBefore[] = "cvCaptionBeforeTitle";
const char kCaptionAfter[] = "cvCaptionAfterTitle";

bool HasPicture(const QWidget* w)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        return !label->pixmap().isNull();
    if (auto* box = qobject_cast<const cv::PictureBox*>(w))
        return !box->Picture().isNull();
    return true; // a control that cannot hold a picture is left alone
}

void SetPicture(QWidget* w, const QPixmap& picture)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setPixmap(picture);
    else if (auto* box = qobject_cast<cv::PictureBox*>(w))
        box->SetPicture(picture);
}

void NoBorder(QWidget* w)
{
    if (auto* frame = qobject_cast<QFrame*>(w))
        frame->setFrameShape(QFrame::NoFrame);
    else if (auto* box = qobject_cast<cv::PictureBox*>(w))
        box->SetBorder(false);
}

// Returns False and leaves text untouched for a control that has no caption, so ReplaceTitle
// stores nothing on it.
bool Caption(const QWidget* w, QString* text)
{
    if (auto* label = qobject_cast<const QLabel*>(w))
        *text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        *text = button->text();
    else if (auto* group = qobject_cast<const QGroupBox*>(w))
        *text = group->title();
    else
        return false;
    return true;
}

void SetCaption(QWidget* w, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(w))
        button->setText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(text);
}

// Every "Corvanta" becomes the title. The caption as designed is kept, so
// that a title that itself holds the product name does not grow on every
// resize.
void ReplaceTitle(QWidget* w)
{
    QString caption;
    if (!Caption(w, &caption))
        return;
    // A caption equal to the last replacement is our own work, so the designed one is taken back
    // and replaced afresh. With the title "Corvanta Pro", "About Corvanta" becomes "About Corvanta
    // Pro"; on the next run that text matches, the design "About Corvanta" returns, and the result
    // is the same instead of "About Corvanta Pro Pro". A caption set by other code in between does
    // not match and becomes the new design.
    const QVariant after = w->property(kCaptionAfter);
    QString designed = caption;
    if (after.isValid() && after.toString() == caption)
        designed = w->property(kCaptionBefore).toString();
    QString replaced = designed;
    replaced.replace(QStringLiteral("Corvanta"), ProgramTitle(), Qt::CaseSensitive);
    w->setProperty(kCaptionBefore, designed);
    w->setProperty(kCaptionAfter, replaced);
    if (replaced != caption)
        SetCaption(w, replaced);
}

void Tile(QWidget* target)
{
    const QPixmap& tile = frmGraphics::Get().Image1;
    if (tile.isNull())
        return;
    QImage& canvas = cv::ThemeSurface::CanvasOf(target);
    QPainter p(&canvas);
    // Source mode replaces the canvas pixels instead of blending, so earlier shadows do not show
    // through where a tile has transparent parts.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QPoint& origin : cv::TileOrigins(target->width(), target->height()))
        p.drawPixmap(origin, tile);
}

} // namespace

QString ProgramTitle()
{
    const QString title = QGuiApplication::applicationDisplayName();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

void ApplyFormTheme(QWidget* target)
{
    if (!target)
        return;
    try {
        // The tiles must come before the shadows: both go onto the same target, and tiling
        // afterwards would paint over the shadows.
        Tile(target);
        if (!target->isWindow()) {
            target->update();
            return; // a panel has no controls of its own to theme
        }
        const frmGraphics& g = frmGraphics::Get();
        const QList<QWidget*> controls = target->findChildren<QWidget*>();
        for (QWidget* c : controls) {
            const QString name = c->objectName();
            // The test for a missing picture keeps a picture the window chose itself, and makes
            // later runs skip a control that was filled here.
            if (name.contains(QLatin1String("imgFancyBullet")) && !HasPicture(c)) {
                NoBorder(c);
                SetPicture(c, g.imgFancyBulletOnGreen);
            }
            if (name.contains(QLatin1String("imgHelpSmall")) && !HasPicture(c)) {
                NoBorder(c);
                c->setCursor(g.HandCursor());
                c->setToolTip(
                    QStringLiteral(" Click here for help on this part of ") + ProgramTitle() + QLatin1Char(' '));
                // The outer test accepts any name that contains imgHelpSmall, but the picture
                // needs an exact name. A control called imgHelpSmall2 gets the cursor and the tool
                // tip and no picture.
                if (name == QLatin1String("imgHelpSmall"))
                    SetPicture(c, g.imgHelpSmall);
                else if (name == QLatin1String("imgHelpSmallGreen"))
                    SetPicture(c, g.imgHelpSmallGreen);
                else if (name == QLatin1String("imgHelpSmallBlue"))
                    SetPicture(c, g.imgHelpSmallBlue);
            }
        }
        for (QWidget* c : controls) {
            if (c->objectName() == QLatin1String("imgPicture") || cv::TagHas(c, QStringLiteral("NeedsShadow")))
                mdlKNVL::DrawShadow(c, target);
            if (cv::TagHas(c, QStringLiteral("ReplaceAppTitle")))
                ReplaceTitle(c);
        }
        target->update();
    } catch (...) {
        // The look is best effort: what is themed keeps its look.
    }
}

void RefreshFormTheme(QWidget*) { }

void ApplyHandCursors(QWidget* window)
{
    if (!window)
        return;
    const QCursor hand = frmGraphics::Get().HandCursor();
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const QString tag = cv::Tag(c);
        // This looks for the word anywhere in the tag text. Once the word is taken out below, a
        // second call passes the control by and leaves its cursor alone.
        if (!tag.contains(QLatin1String("NeedHand")))
            continue;
        c->setCursor(hand);
        cv::SetTag(c, cv::TagWithout(tag, QStringLiteral("NeedHand")));
    }
}

} // namespace mdlGeneralTheme
