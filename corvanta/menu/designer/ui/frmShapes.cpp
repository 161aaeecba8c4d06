/*
 * Shows the available shapes as a grid of pictures and hands the picked one's code back in
 * ChosenShapeCode. One index ties everything together: a picture's place in the layout is also its
 * place in imgShape and the value kept in selectedIndex and highlightIndex. Mouse events on the
 * pictures arrive through eventFilter, which turns them into select, confirm and highlight calls.
 * These move two pairs of frames, solid for the selected shape and dotted for the one under the
 * mouse. OK replaces the code with the selected picture's tag; Cancel and Esc set it to -1.
 */
#include "frmShapes.h"

#include "CommandButton.h"
#include "DesignerPictures.h"
#include "ShapeChooserLayout.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace cv::menu {

namespace {

constexpr int kHelpContext = 653;

// The white panel with its separator lines.
class ShapePanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        g.fillRect(rect(), Qt::white);
        g.setPen(QColor(160, 160, 160));
        for (const QLine& l : ShapeChooserLines())
            g.drawLine(l);
    }
};

// Makes a hidden frame that Around later puts in place. It lets mouse events through; otherwise a
// frame lying over a picture would catch the clicks and moves meant for it.
QFrame* NewFrame(QWidget* parent, const QColor& color, Qt::PenStyle style, int width)
{
    auto* f = new QFrame(parent);
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    f->setStyleSheet(QStringLiteral("QFrame { border: %1px %2 rgb(%3, %4, %5); background: transparent; }")
                         .arg(width)
                         .arg(style == Qt::DotLine ? QStringLiteral("dotted") : QStringLiteral("solid"))
                         .arg(color.red())
                         .arg(color.green())
                         .arg(color.blue()));
    f->hide();
    return f;
}

// Sets the frame around r and brings it to the front. The fixed 4 matches the inset of 2 that the
// callers pass: a 40 by 40 picture at (100, 50) gets a 44 by 44 frame at (98, 48), 2 pixels out on
// each side.
void Around(QFrame* frame, const QRect& r, int inset)
{
    frame->setGeometry(r.left() - inset, r.top() - inset, r.width() + 4, r.height() + 4);
    frame->show();
    frame->raise();
}

} // namespace

// Loads the picture resources before using a path into them. Code 7 gives shape7.png; a code with
// no such file gives a null pixmap, not an error.
QPixmap frmShapes::ShapePicture(int code)
{
    LoadDesignerPictures();
    return QPixmap(QStringLiteral(":/pictures/shapes/shape%1.png").arg(code));
}

frmShapes::frmShapes(int chosenShapeCode, QWidget* parent) : QDialog(parent), ChosenShapeCode(chosenShapeCode)
{
    setObjectName(QStringLiteral("frmShapes"));
    setWindowTitle(QStringLiteral("Choose a Shape"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(588, 565);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(232, 220, 196)); // &H00C4DCE8
    setPalette(pal);
    // Qt reports moves without a pressed button only to widgets that track the mouse. The dialog,
    // the panel and the pictures each need it for the highlight to follow and to clear.
    setMouseTracking(true);

    Picture1 = new ShapePanel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(32, 16, 521, 497);
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);

    const auto& layout = ShapeChooserPictures();
    for (int i = 0; i < layout.size(); ++i) {
        auto* img = new QLabel(Picture1);
        img->setObjectName(QStringLiteral("imgShape%1").arg(i));
        img->setGeometry(QRect(layout[i].topLeft, QSize(kShapePictureSide, kShapePictureSide)));
        img->setPixmap(ShapePicture(layout[i].code));
        // The code travels with the picture as text, and cmdOK_Click turns it back into a number.
        img->setProperty("Tag", QString::number(layout[i].code));
        img->setMouseTracking(true);
        img->installEventFilter(this);
        imgShape.append(img);
    }
    shpSelectedShadow = NewFrame(Picture1, QColor(0, 64, 64), Qt::SolidLine, 2);
    shpSelected = NewFrame(Picture1, QColor(0, 255, 255), Qt::SolidLine, 2);
    shpHighlightShadow = NewFrame(Picture1, QColor(0, 64, 64), Qt::DotLine, 1);
    shpHighlight = NewFrame(Picture1, QColor(0, 255, 255), Qt::DotLine, 1);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setPixmap(frmProductGraphics::Get().imgHelpSmall);
    imgHelpSmall->setGeometry(32, 526, 28, 28);
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(373, 528, 84, 26);
    cmdOK->setEnabled(false);
    cmdButtonSelectCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdButtonSelectCancel->setObjectName(QStringLiteral("cmdButtonSelectCancel"));
    cmdButtonSelectCancel->setGeometry(469, 528, 84, 26);
    cv::StyleCommandButton(cmdOK);
    cv::StyleCommandButton(cmdButtonSelectCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdButtonSelectCancel, &QPushButton::clicked, this, [this] { cmdButtonSelectCancel_Click(); });

    // Load.
    mdlKNVL::FormLoaded(this);
    // Preselects the shape passed in. This has to follow the making of the frames and of cmdOK,
    // because imgShape_Click uses them all. A negative element means no match, and OK then stays
    // disabled until a shape is picked.
    const int element = ShapeElementForCode(ChosenShapeCode);
    if (element >= 0)
        imgShape_Click(element);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmShapes::~frmShapes()
{
    mdlKNVL::FormUnloaded(this);
}

void frmShapes::imgShape_Click(int index)
{
    if (index < 0 || index >= imgShape.size())
        return;
    const QRect r = imgShape[index]->geometry();
    // The shadow, one pixel down and to the right, is placed first because each call raises its
    // frame; the bright frame must end up on top.
    Around(shpSelectedShadow, r.translated(1, 1), 2);
    Around(shpSelected, r, 2);
    selectedIndex = index;
    cmdOK->setEnabled(true);
    // The click usually lands on the highlighted shape, so the dotted frame is taken away from
    // under the solid one.
    if (highlightIndex == index)
        Picture1_MouseMove();
}

void frmShapes::imgShape_DblClick(int index)
{
    imgShape_Click(index);
    cmdOK_Click();
}

// The selected shape gets no highlight, and passing over it clears the one left elsewhere. Further
// moves within the same shape return early, so the frames are not placed again for each pixel.
void frmShapes::imgShape_MouseMove(int index)
{
    if (index == selectedIndex) {
        Picture1_MouseMove();
        return;
    }
    if (index == highlightIndex)
        return;
    const QRect r = imgShape[index]->geometry();
    Around(shpHighlightShadow, r.translated(1, 1), 2);
    Around(shpHighlight, r, 2);
    highlightIndex = index;
}

void frmShapes::Picture1_MouseMove()
{
    shpHighlight->hide();
    shpHighlightShadow->hide();
    // -1 stands for no highlight, so the next move over any unselected picture draws it afresh.
    highlightIndex = -1;
}

void frmShapes::cmdOK_Click()
{
    if (selectedIndex < 0)
        return;
    ChosenShapeCode = qRound(imgShape[selectedIndex]->property("Tag").toString().toDouble());
    accept();
}

void frmShapes::cmdButtonSelectCancel_Click()
{
    // Overwrites the code passed in, so a caller can tell a cancelled choice from an unchanged
    // one.
    ChosenShapeCode = -1;
    reject();
}

void frmShapes::keyPressEvent(QKeyEvent* event)
{
    // Goes through Cancel because QDialog's own Esc handling would reject without setting the code
    // to -1.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdButtonSelectCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Reached when the mouse is on the dialog's margin, outside the panel, where no shape may stay
// highlighted.
void frmShapes::mouseMoveEvent(QMouseEvent* event)
{
    Picture1_MouseMove();
    QDialog::mouseMoveEvent(event);
}

bool frmShapes::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext);
        return true;
    }
    if (watched == Picture1 && event->type() == QEvent::MouseMove) {
        Picture1_MouseMove();
        // Not consumed, so the panel still handles the move as usual.
        return false;
    }
    // The cast gives nullptr for anything but a label, and since imgShape holds no null the search
    // then answers -1. The help picture is a label too but isn't in the list.
    const int index = imgShape.indexOf(qobject_cast<QLabel*>(watched));
    if (index >= 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                imgShape_Click(index);
            // Other buttons are swallowed as well, without selecting anything.
            return true;
        case QEvent::MouseButtonDblClick:
            imgShape_DblClick(index);
            return true;
        case QEvent::MouseMove:
        case QEvent::Enter:
            imgShape_MouseMove(index);
            // Consuming the move matters: a label leaves it unhandled, so it would pass up to
            // Picture1, whose branch above would clear the highlight just drawn.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cv::menu
