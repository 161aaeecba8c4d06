/*
 * Lets the user pick a page size in a modal dialog and hands it to the caller's callback. The
 * constructor makes one radio button for each entry of PageSizeOptions, keeps its size in m_sizes
 * under the same index, and checks the option that OptionForPageSize names for the current size.
 * CheckEnables opens the width and height boxes just for the kSizeOther option. On OK the numbers
 * come from m_sizes or from the boxes, AcceptPageSize judges them, and m_setSize passes them on;
 * the caller reads sizeWindowCanceled afterwards.
 */
#include "frmFrontPageSize.h"

#include "CommandButton.h"
#include "ErrorReport.h"
#include "PageSizeChoices.h"
#include "PanelOptionStyle.h"
#include "frmProductGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "HelpKey.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace cv::menu {

namespace {
constexpr int kHelpContext = 651;
}

frmFrontPageSize::frmFrontPageSize(QSize current, bool pal, std::function<void(int, int)> setSize, QWidget* parent)
    : QDialog(parent), m_setSize(std::move(setSize))
{
    setObjectName(QStringLiteral("frmFrontPageSize"));
    setWindowTitle(QStringLiteral("Image Size"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(452, 322);

    auto* lblInstruction = new QLabel(
        QStringLiteral("Choose the image size to best fit your needs (width x height, in pixels)."), this);
    lblInstruction->setObjectName(QStringLiteral("Label1"));
    lblInstruction->setGeometry(16, 6, 420, 32);
    lblInstruction->setWordWrap(true);
    // One slot for each optSize entry. PageSizeOptions has to fill indexes 0 to 4 completely,
    // because cmdOK_Click looks at all five buttons without a null test.
    m_sizes.resize(5);
    int top = 42;
    for (const PageSizeOption& o : PageSizeOptions(pal)) {
        auto* b = new QRadioButton(o.caption, this);
        b->setObjectName(QStringLiteral("optSize%1").arg(o.index));
        b->setGeometry(16, top, 420, 24);
        b->setStyleSheet(QString::fromLatin1(kPanelOptionStyle));
        // The rows set the place of what follows: with five options they start at 42, 70, 98, 126
        // and 154, top ends at 182, and the two boxes go there.
        top += 28;
        optSize[o.index] = b;
        m_sizes[o.index] = o.size;
        const int index = o.index;
        connect(b, &QRadioButton::clicked, this, [this, index] { optSize_Click(index); });
    }
    auto* lblWidth = new QLabel(QStringLiteral("Width"), this);
    lblWidth->setGeometry(40, top + 2, 50, 20);
    txtWidth = new QLineEdit(this);
    txtWidth->setObjectName(QStringLiteral("txtWidth"));
    txtWidth->setGeometry(92, top, 60, 24);
    // Four characters at most, so a typed side cannot exceed 9999.
    txtWidth->setMaxLength(4);
    auto* lblHeight = new QLabel(QStringLiteral("Height"), this);
    lblHeight->setGeometry(170, top + 2, 50, 20);
    txtHeight = new QLineEdit(this);
    txtHeight->setObjectName(QStringLiteral("txtHeight"));
    txtHeight->setGeometry(224, top, 60, 24);
    txtHeight->setMaxLength(4);
    // eventFilter sees the focus changes of both boxes and from them runs the LostFocus methods.
    for (QLineEdit* box : {txtWidth, txtHeight})
        box->installEventFilter(this);
    auto* lblNote = new QLabel(QStringLiteral("NOTE:  You can also resize by clicking and dragging the edges and corners, "
                                              "just like any other window."),
        this);
    lblNote->setGeometry(16, top + 32, 420, 36);
    lblNote->setWordWrap(true);

    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setPixmap(frmProductGraphics::Get().imgHelpSmall);
    imgHelpSmall->setGeometry(16, 282, 28, 28);
    imgHelpSmall->setCursor(Qt::PointingHandCursor);
    imgHelpSmall->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Click here to go on."));
    cmdOK->setGeometry(260, 284, 84, 26);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(352, 284, 84, 26);
    cv::StyleCommandButton(cmdOK);
    cv::StyleCommandButton(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Load.
    mdlKNVL::FormLoaded(this);
    sizeWindowCanceled = true;
    // isEmpty() is true as soon as one side is zero or less, so 0 x 300 also opens as 500 x 400.
    const QSize size = current.isEmpty() ? QSize(500, 400) : current;
    optSize[OptionForPageSize(size.width(), size.height())]->setChecked(true);
    txtWidth->setText(QString::number(size.width()));
    txtHeight->setText(QString::number(size.height()));
    // setChecked() does not emit clicked, so optSize_Click has not run and the boxes must be set
    // to the first choice here.
    CheckEnables();
    // Half the dialog is taken off the middle of the screen: on a 1920 x 1040 area at 0,0 the
    // corner goes to 959 - 225 = 734 and 519 - 160 = 359.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmFrontPageSize::~frmFrontPageSize()
{
    // Pairs with FormLoaded in the constructor.
    mdlKNVL::FormUnloaded(this);
}

void frmFrontPageSize::CheckEnables()
{
    const bool other = optSize[kSizeOther]->isChecked();
    txtWidth->setEnabled(other);
    txtHeight->setEnabled(other);
}

void frmFrontPageSize::optSize_Click(int index)
{
    // Must come before setFocus(), since a disabled box cannot take the focus.
    CheckEnables();
    if (index == kSizeOther)
        txtWidth->setFocus();
}

// Runs when the box loses the focus and again from cmdOK_Click. The box then shows what SideText
// made of the typed text.
void frmFrontPageSize::txtWidth_LostFocus()
{
    txtWidth->setText(SideText(txtWidth->text()));
}

void frmFrontPageSize::txtHeight_LostFocus()
{
    txtHeight->setText(SideText(txtHeight->text()));
}

void frmFrontPageSize::cmdOK_Click()
{
    try {
        // Enter presses the default button without moving the focus, so the boxes may still hold
        // raw text at this point.
        txtWidth_LostFocus();
        txtHeight_LostFocus();
        int w = 0, h = 0;
        for (int i = 0; i < 5; ++i) {
            if (!optSize[i]->isChecked())
                continue;
            if (i == kSizeOther) {
                // toInt() gives 0 for text that is no number, and AcceptPageSize gets that 0 to
                // judge.
                w = txtWidth->text().toInt();
                h = txtHeight->text().toInt();
            } else {
                w = m_sizes[i].width();
                h = m_sizes[i].height();
            }
        }
        // On a refusal the dialog stays open with sizeWindowCanceled unchanged, and the user can
        // choose again.
        if (!AcceptPageSize(w, h))
            return;
        // Only a size that is set counts as OK.
        sizeWindowCanceled = false;
        // An empty std::function throws when called, so a caller without a callback is skipped
        // here.
        if (m_setSize)
            m_setSize(w, h);
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("cmdOK"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
    accept();
}

void frmFrontPageSize::cmdCancel_Click()
{
    reject();
}

bool frmFrontPageSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, mdlRaredo::kOwnHelpContext);
        return true;
    }
    if (event->type() == QEvent::FocusIn && (watched == txtWidth || watched == txtHeight)) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Queued, because a mouse click that gives the focus is handled after this event and would
        // clear the selection again. With box as the context object, the call is dropped if the
        // box is destroyed first.
        QMetaObject::invokeMethod(box, [box] { box->selectAll(); }, Qt::QueuedConnection);
    }
    // The event is not swallowed here: it goes on to the base class, and the box still does its
    // own focus handling.
    if (event->type() == QEvent::FocusOut) {
        if (watched == txtWidth)
            txtWidth_LostFocus();
        else if (watched == txtHeight)
            txtHeight_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace cv::menu
