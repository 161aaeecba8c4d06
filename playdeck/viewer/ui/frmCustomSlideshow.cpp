/*
 * Runs a modal dialog that turns the pictures in the viewer's grid into a slideshow text and
 * launches it. The constructor lays out the controls under a loading cover and starts a timer; its
 * tick builds three picture lists, whose counts decide which choices stay visible. Start then
 * combines the chosen list, the seconds and the three switches into HandedText and passes it to
 * SlideshowView. The lists must exist by then, or the text carries no pictures.
 */
#include "frmCustomSlideshow.h"

#include "Clock.h"
#include "ErrorReport.h"
#include "FolderGrid.h"
#include "Prompt.h"
#include "SlideshowView.h"
#include "ViewerControls.h"
#include "WhiteCaption.h"
#include "frmPlaydeckProject.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Places in twips, as the window was designed (15 twips a pixel).
QRect Twips(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

QLabel* WhiteLabel(const QString& text, QWidget* parent, const QRect& place)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: white; font: 10pt 'Arial';"));
    l->setGeometry(place);
    return l;
}

// The current folder: the folder of the item the viewer shows or showed
// last, by its directory name.
QString CurrentItemFolder(const frmPlaydeckProject& viewer)
{
    // The trailing slash has to go first, or the search for the last slash would find it and leave
    // an empty name: /pics/cats/ gives cats. A path with no slash is returned whole, because
    // lastIndexOf gives -1 and the cut then starts at 0.
    QString path = viewer.CurrentItemFolderPath;
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.isEmpty() ? QString() : path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

frmCustomSlideshow::frmCustomSlideshow(frmPlaydeckProject& viewer)
        : QDialog(&viewer), m_viewer(viewer), m_timer1(cv::CurrentClock().CreateTimer())
{
    setObjectName(QStringLiteral("frmCustomSlideshow"));
    setWindowTitle(QStringLiteral("Custom Slideshow"));
    setModal(true);
    setFixedSize(6150 / 15, 6750 / 15);
    setStyleSheet(QStringLiteral("QDialog { background: black; } QRadioButton, QCheckBox { font: 10pt 'Arial'; }"));
    lblPictureWidth = WhiteLabel(QStringLiteral("Show pictures from"), this, Twips(1200, 840, 3600, 300));
    Option1 = new QRadioButton(QStringLiteral("Entire Collection"), this);
    Option1->setGeometry(Twips(1560, 1200, 4400, 375));
    Option3 = new QRadioButton(QStringLiteral("Current folder only"), this);
    Option3->setGeometry(Twips(1560, 1695, 4400, 375));
    Option2 = new QRadioButton(QStringLiteral("Current folder and its subfolders"), this);
    Option2->setGeometry(Twips(1560, 2190, 4400, 375));
    Option1->setChecked(true);
    Label1 = WhiteLabel(QStringLiteral("Seconds between pictures"), this, Twips(1200, 3120, 2600, 300));
    lblTime = new QLabel(QStringLiteral("6"), this);
    lblTime->setStyleSheet(QStringLiteral("color: white; font: 18pt 'Arial';"));
    lblTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTime->setGeometry(Twips(3840, 2985, 700, 500));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setRange(1, 99);
    // Set before valueChanged is connected, so VScroll1_Change does not run for it and lblTime
    // keeps its literal 6. Change the two starting values together.
    VScroll1->setValue(94);
    VScroll1->setGeometry(Twips(4620, 2985, 255, 500));
    chkAutoRepeat = new QCheckBox(this);
    chkRandom = new QCheckBox(this);
    chkDisplayTitles = new QCheckBox(this);
    chkAutoRepeat->setGeometry(Twips(3000, 3720, 300, 300));
    chkRandom->setGeometry(Twips(3000, 4080, 300, 300));
    chkDisplayTitles->setGeometry(Twips(3000, 4440, 300, 300));
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*> {
             Option1, Option2, Option3, chkAutoRepeat, chkRandom, chkDisplayTitles})
        cv::SetWhiteCaption(b);
    Label2 = WhiteLabel(QStringLiteral("Auto-repeat"), this, Twips(1560, 3720, 1400, 300));
    Label3 = WhiteLabel(QStringLiteral("Random Order"), this, Twips(1560, 4080, 1400, 300));
    Label4 = WhiteLabel(QStringLiteral("Display Titles"), this, Twips(1560, 4440, 1400, 300));
    for (QLabel* l : {Label2, Label3, Label4})
        l->installEventFilter(this);
    cmdCancel = new DarkButton(QStringLiteral("Cancel"), this);
    cmdCancel->setGeometry(Twips(3840, 5760, 1695, 495));
    cmdStart = new DarkButton(QStringLiteral("Start Slideshow"), this);
    // The shift of 8 pixels keeps the buttons apart: unshifted, this one would span 144 to 257 and
    // overlap Cancel, which begins at 256; shifted, it ends at 249.
    cmdStart->setGeometry(Twips(2160, 5760, 1695, 495).adjusted(-8, 0, -8, 0));
    connect(cmdCancel, &DarkButton::clicked, this, [this] { lblSingleOption_Click(0); });
    connect(cmdStart, &DarkButton::clicked, this, [this] { lblSingleOption_Click(3); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    pctLoadingBig = new QWidget(this);
    pctLoadingBig->setStyleSheet(QStringLiteral("background: black;"));
    pctLoadingBig->setGeometry(rect());
    auto* loading
        = WhiteLabel(QStringLiteral("Loading..."), pctLoadingBig, QRect(width() / 2 - 60, height() / 2 - 30, 120, 20));
    loading->setAlignment(Qt::AlignCenter);
    pctLoadingProgress = new QWidget(pctLoadingBig);
    pctLoadingProgress->setStyleSheet(QStringLiteral("background: #303030;"));
    pctLoadingProgress->setGeometry(width() / 2 - 100, height() / 2, 200, 10);
    shpLoadingProgress = new QWidget(pctLoadingProgress);
    shpLoadingProgress->setStyleSheet(QStringLiteral("background: #C0C0C0;"));
    shpLoadingProgress->setGeometry(0, 0, 0, 10);
    pctLoadingBig->raise();

    // Building the lists is left to a tick, so the constructor returns quickly and ShowFor can get
    // the window up first.
    m_timer1->SetInterval(10);
    m_timer1->OnTick([this] { Timer1_Timer(); });
    m_timer1->SetEnabled(true);
}

// Defined here because the header only forward-declares cv::Timer, and unique_ptr needs the full
// type to delete it.
frmCustomSlideshow::~frmCustomSlideshow() = default;

void frmCustomSlideshow::ShowFor(frmPlaydeckProject& viewer)
{
    auto* window = new frmCustomSlideshow(viewer);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // With WA_DeleteOnClose set, exec deletes the dialog before it returns, so the pointer must
    // not be used after this call.
    window->exec();
}

void frmCustomSlideshow::Timer1_Timer()
{
    // Stopping the timer first keeps this to a single pass, even while the message box below runs
    // its own event loop.
    m_timer1->SetEnabled(false);
    m_viewer.CustomSlideshowText.clear();
    m_lists = BuildCustomSlideshowLists(m_viewer.Grid(), CurrentItemFolder(m_viewer), [this](int row, int count) {
        // The max avoids a division by zero when the count is 0. Row 50 of 200 makes the bar 200 *
        // 50 / 200 = 50 pixels wide.
        shpLoadingProgress->resize(
            pctLoadingProgress->width() * row / std::max(1, count), shpLoadingProgress->height());
    });
    Option1->setText(CustomOptionCaption(QStringLiteral("Entire Collection"), m_lists.allCount));
    Option3->setText(CustomOptionCaption(QStringLiteral("Current folder only"), m_lists.currentCount));
    Option2->setText(CustomOptionCaption(QStringLiteral("Current folder and its subfolders"), m_lists.subtreeCount));
    // With no pictures directly in the current folder its choice goes, and the subfolder choice
    // moves up into the gap.
    if (m_lists.currentCount == 0) {
        Option3->hide();
        Option2->move(Option3->pos());
    }
    // Equal counts mean the subfolders add nothing, so this choice would repeat the one above: 12
    // and 12 hides it, 12 and 20 keeps it.
    if (m_lists.subtreeCount == 0 || m_lists.subtreeCount == m_lists.currentCount)
        Option2->hide();
    if (m_lists.allCount == 0) {
        cv::ShowMessage(QStringLiteral("No pictures found for slideshow."), cv::PromptIcon::Exclamation);
        close();
        return;
    }
    pctLoadingBig->hide();
}

void frmCustomSlideshow::VScroll1_Change()
{
    lblTime->setText(QString::number(CustomSecondsForScroll(VScroll1->value())));
}

void frmCustomSlideshow::lblSingleOption_Click(int index)
{
    if (index == 0) {
        close();
        return;
    }
    // The radio buttons share a parent and so exclude one another. Option1 starts checked, which
    // leaves a valid choice even when the other two are hidden.
    QString pictures;
    if (Option1->isChecked())
        pictures = m_lists.all;
    else if (Option3->isChecked())
        pictures = m_lists.current;
    else if (Option2->isChecked())
        pictures = m_lists.subtree;
    HandedText = CustomSlideshowText(lblTime->text().toInt(), chkAutoRepeat->isChecked(), chkRandom->isChecked(),
        chkDisplayTitles->isChecked(), pictures);
    // Hidden first so the dialog does not stay over the viewer during the launch. Under ShowFor
    // the object lives until exec returns, so HandedText remains valid throughout the call.
    hide();
    SlideshowView::LaunchSlideshow(m_viewer, QString(), HandedText);
    close();
}

void frmCustomSlideshow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmCustomSlideshow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        QCheckBox* box = watched == Label2 ? chkAutoRepeat
            : watched == Label3            ? chkRandom
            : watched == Label4            ? chkDisplayTitles
                                           : nullptr;
        // The check boxes have no text of their own, so releasing a mouse button on the label
        // beside one flips it.
        if (box) {
            box->setChecked(!box->isChecked());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
