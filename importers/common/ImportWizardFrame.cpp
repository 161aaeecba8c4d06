/*
 * Builds the window that importer wizards put their pages in, and the styled controls that go on
 * those pages. The constructor lays out the title, subtitle and buttons; a wizard then calls
 * AddPage for each page, fills it through the static helpers and switches with ShowPage, which
 * keeps the current page for CurrentPage. Positions are given in twips and turned into pixels by
 * Twips. The theme is applied when the window is shown or resized, and again when the page changes
 * while it is visible.
 */
#include "ImportWizardFrame.h"

#include "CommandButton.h"
#include "ControlTag.h"
#include "PictureBox.h"
#include "Twips.h"
#include "WhiteCaption.h"
#include "frmGraphics.h"
#include "mdlGeneralTheme.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QScrollBar>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace cv::importers {

namespace {

constexpr int kFrameWidth = 7500;
constexpr int kFrameHeight = 7230;
// These four numbers are twips, held in a QRect for convenience; AddPage converts them before use.
const QRect kPagePlace(360, 1320, 6780, 4920);
constexpr int kButtonTop = 6540;

QPushButton* FrameButton(const QString& name, const QString& caption, int left, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(ImportWizardFrame::Twips(left, kButtonTop, 1200, 375));
    ImportWizardFrame::StyleButton(b);
    return b;
}

} // namespace

void ImportWizardFrame::StyleButton(QPushButton* b)
{
    b->setFlat(true);
    cv::StyleCommandButton(b);
}

void ImportWizardFrame::StyleCheckBox(QCheckBox* box)
{
    cv::SetWhiteCaption(box, PageColor());
}

const QColor& ImportWizardFrame::PageColor()
{
    // The same three values are written out in AddHelpPicture's style sheet, which does not read
    // this function, so a change of colour has to be made in both places.
    static const QColor color(61, 94, 109);
    return color;
}

// Converts each number on its own. The helpers that take a QRect expect the result of this call,
// not raw twips.
QRect ImportWizardFrame::Twips(int left, int top, int width, int height)
{
    return QRect(cv::TwipsToPixels(left), cv::TwipsToPixels(top), cv::TwipsToPixels(width), cv::TwipsToPixels(height));
}

QLabel* ImportWizardFrame::PageLabel(const QString& name, const QString& caption, const QRect& place, QWidget* page)
{
    auto* label = new QLabel(caption, page);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

QLabel* ImportWizardFrame::WrappedLabel(const QString& name, const QString& caption, const QRect& place, QWidget* page)
{
    QLabel* l = PageLabel(name, caption, place, page);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QCheckBox* ImportWizardFrame::PageCheck(const QString& name, const QString& caption, const QRect& place, QWidget* page)
{
    auto* c = new QCheckBox(caption, page);
    c->setObjectName(name);
    c->setGeometry(place);
    cv::SetWhiteCaption(c, PageColor());
    return c;
}

QWidget* ImportWizardFrame::PageBox(const QString& name, const QRect& place, QWidget* page)
{
    auto* w = new QWidget(page);
    w->setObjectName(name);
    w->setGeometry(place);
    // The "#name" selector ties the border to this one widget; without it the controls placed
    // inside would take the border too. The name must therefore be usable as a style sheet
    // identifier.
    w->setStyleSheet(QStringLiteral("#") + name
        + QStringLiteral(" { border: 1px solid rgb(150, 175, 185); background: transparent; }"));
    return w;
}

void ImportWizardFrame::FocusFirstControl(QWidget* page)
{
    if (!page)
        return;
    // The search follows the object tree rather than the tab order, so the order in which a page
    // creates its controls matters. isHidden() is asked instead of isVisible() because it stays
    // false for a control that merely waits for its parent to be shown.
    for (QWidget* c : page->findChildren<QWidget*>()) {
        if ((c->focusPolicy() & Qt::TabFocus) && c->isEnabled() && !c->isHidden()) {
            c->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    page->window()->setFocus(Qt::OtherFocusReason);
}

bool ImportWizardFrame::GenerationBoxKeyPress(QKeyEvent* key, QScrollBar* spin)
{
    switch (key->key()) {
    case Qt::Key_Up:
        // Up takes one off and Down adds one, as on a vertical scroll bar whose lowest value is at
        // the top. setValue keeps the result within the bar's range.
        spin->setValue(spin->value() - 1);
        return true;
    case Qt::Key_Down:
        spin->setValue(spin->value() + 1);
        return true;
    // These keys go on to the normal handling, so moving the focus, closing the window, pressing a
    // default button and deleting a digit still work.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
        return false;
    default:
        break;
    }
    // Only digits are typed; the box does no other editing of its own.
    const QString text = key->text();
    // Combinations with Ctrl or Alt pass through, which keeps button shortcuts such as Alt+N
    // working from inside the box.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // A key that carries no text, such as Left or Home, fails the size test and is swallowed as
    // well.
    return !(text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9'));
}

QLabel* ImportWizardFrame::PageHeading(const QString& name, const QString& caption, QWidget* page, int top)
{
    QLabel* l = PageLabel(name, caption, Twips(360, top, 5600, 360), page);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(12);
    l->setFont(f);
    return l;
}

QRadioButton* ImportWizardFrame::PageOption(const QString& name, const QString& caption, const QRect& place, QWidget* page)
{
    auto* o = new QRadioButton(caption, page);
    o->setObjectName(name);
    o->setGeometry(place);
    cv::SetWhiteCaption(o, PageColor());
    return o;
}

QLabel* ImportWizardFrame::ValueRow(const QString& name, const QString& caption, const QString& value, int top, QWidget* page)
{
    // The caption label belongs to the page and is not returned; it can be found by its object
    // name, the row's name with "Caption" added. It ends at 360 + 3600 = 3960, where the value
    // begins.
    PageLabel(name + QStringLiteral("Caption"), caption, Twips(360, top, 3600, 300), page);
    QLabel* v = PageLabel(name, value, Twips(3960, top, 1920, 300), page);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = v->font();
    f.setBold(true);
    v->setFont(f);
    return v;
}

QLabel* ImportWizardFrame::AddHelpPicture()
{
    auto* help = new QLabel(QStringLiteral("?"), this);
    help->setObjectName(QStringLiteral("imgHelpSmall"));
    help->setGeometry(Twips(6900, 300, 300, 300));
    help->setAlignment(Qt::AlignCenter);
    help->setStyleSheet(QStringLiteral("color: white; background-color: rgb(61, 94, 109); "
                                       "border-radius: 10px; font-weight: bold;"));
    return help;
}

ImportWizardFrame::ImportWizardFrame(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(232, 220, 196));
    setPalette(pal);
    setAutoFillBackground(true);
    const QSize size = Twips(0, 0, kFrameWidth, kFrameHeight).size();
    setFixedSize(size);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(Twips(360, 240, 6780, 480));
    QFont heading = lblTitle->font();
    heading.setPointSizeF(heading.pointSizeF() * 1.5);
    heading.setBold(true);
    lblTitle->setFont(heading);
    lblTitle->setStyleSheet(QStringLiteral("color: rgb(42, 65, 70); background: transparent;"));

    lblSubtitle = new QLabel(this);
    lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
    lblSubtitle->setGeometry(Twips(360, 780, 6780, 360));
    lblSubtitle->setStyleSheet(QStringLiteral("color: rgb(42, 65, 70); background: transparent;"));

    // Each button is 1200 twips wide: Back ends at 3900, 120 before Next, and Cancel ends at 7140,
    // level with the right edge of the pages (360 + 6780).
    cmdBack = FrameButton(QStringLiteral("cmdBack"), QStringLiteral("< &Back"), 2700, this);
    cmdNext = FrameButton(QStringLiteral("cmdNext"), QStringLiteral("&Next >"), 4020, this);
    cmdCancel = FrameButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 5940, this);

    resize(size);
    SetDesignSize(width(), height());
    // Subtracting half the window's own size from the middle of the usable screen area gives the
    // top left corner that centres it. Without a screen the position is left alone.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

ImportWizardFrame::~ImportWizardFrame() = default;

cv::PictureBox* ImportWizardFrame::AddPage(const QString& name)
{
    auto* page = new cv::PictureBox(this);
    page->setObjectName(name);
    page->setGeometry(Twips(kPagePlace.x(), kPagePlace.y(), kPagePlace.width(), kPagePlace.height()));
    page->SetBackColor(PageColor());
    page->SetBorder(false);
    cv::SetTag(page, QStringLiteral("NeedsShadow"));
    page->hide();
    // The dialog owns the page as its parent; this list only lets ShowPage reach it. A page
    // created without AddPage would not be shown or hidden there.
    m_pages.append(page);
    return page;
}

// With nullptr the listed pages are all hidden and CurrentPage() answers nullptr.
void ImportWizardFrame::ShowPage(cv::PictureBox* page)
{
    for (cv::PictureBox* p : m_pages)
        p->setVisible(p == page);
    m_current = page;
    // Before the window is visible the theme can wait, since showEvent applies it.
    if (isVisible())
        mdlGeneralTheme::ApplyFormTheme(this);
}

void ImportWizardFrame::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}

void ImportWizardFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}

// QDialog's own version would hide the dialog without a close event. Going through close() makes
// Escape run the same closing steps as the close box.
void ImportWizardFrame::reject()
{
    close();
}

void ImportWizardFrame::closeEvent(QCloseEvent* event)
{
    // Not QDialog's own: that would answer through reject(), which closes.
    event->accept();
    // An exception must not travel through Qt's event dispatch, so a failure to unload is dropped
    // and the window still closes.
    try {
        frmGraphics::Unload();
    } catch (...) {
    }
}

} // namespace cv::importers
