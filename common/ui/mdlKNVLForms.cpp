/*
 * Keeps the list of loaded windows and does the layout work that windows share. ResizeAnchors
 * compares the window's size with the one stored in its AnchorHost, moves the tagged controls by
 * the difference and stores the new size, so each run builds on the one before. ScaleFormControls
 * instead multiplies the present places and sizes by ScreenScaleFactor. The remaining functions
 * each serve one control or window and share little beyond the global file names, the debug switch
 * and the control tags.
 */
#include "mdlKNVLForms.h"

#include "AnchorHost.h"
#include "AnchorMath.h"
#include "ControlTag.h"
#include "ErrorReport.h"
#include "FormMessageBox.h"
#include "PictureBox.h"
#include "ThemeSurface.h"
#include "Twips.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QWidget>

#include <cmath>

namespace mdlKNVL {

QStringList FormList;
bool ResizingAnchors = false;
float ScreenScaleFactor = 1.0f;
bool DebugMode = false;
QString FileTypeName;
QString FileDisplayName;
QString& ShellFileTypeName = FileTypeName;

namespace {

// The argument may be in any case and may have text around it: "/startupmessages=1" counts as
// well.
bool StartupMessages()
{
    for (const QString& a : QCoreApplication::arguments())
        if (a.toUpper().contains(QLatin1String("/STARTUPMESSAGES")))
            return true;
    return false;
}

cv::TwipsRect TwipsOf(const QRect& r)
{
    return {cv::PixelsToTwips(r.x()), cv::PixelsToTwips(r.y()), cv::PixelsToTwips(r.width()),
        cv::PixelsToTwips(r.height())};
}

QRect PixelsOf(const cv::TwipsRect& r)
{
    return {
        cv::TwipsToPixels(r.left), cv::TwipsToPixels(r.top), cv::TwipsToPixels(r.width), cv::TwipsToPixels(r.height)};
}

// The inner parts of composite controls (a grid's scroll bars, a combo
// box's button) move with their control and are not controls of the window.
bool IsInnerPart(const QWidget* c, const QWidget* window)
{
    // Qt gives its own helper widgets names that begin with qt_, so these are recognised without
    // looking at their parents.
    if (c->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

// Clears the flag when ResizeAnchors ends, whichever way it ends: the early returns and an
// exception from a control included.
struct ResizingFlag {
    ResizingFlag() { ResizingAnchors = true; }
    ~ResizingFlag() { ResizingAnchors = false; }
};

} // namespace

void FormLoaded(const QWidget* window)
{
    try {
        FormList.append(window ? window->objectName() : QString());
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("FormLoaded"), cv::ErrInvalidProcedureCall, QString::fromUtf8(e.what()));
    }
}

void FormUnloaded(const QWidget* window)
{
    const QString name = window ? window->objectName() : QString();
    // The window is found by its object name, with case respected, so the name must be the same as
    // it was at FormLoaded. When a name is listed twice, one call removes only the first entry,
    // and IsFormLoaded still answers True until the second unload.
    const qsizetype at = FormList.indexOf(name);
    if (at < 0) {
        cv::ShowFormBox(QStringLiteral("Not found in FormList: ") + name);
        return;
    }
    FormList.removeAt(at);
}

bool IsFormLoaded(const QString& windowName)
{
    return FormList.contains(windowName, Qt::CaseInsensitive);
}

void ResizeAnchors(QWidget* window)
{
    // AnchorHost is a second base class beside the widget, so only a dynamic cast can reach it. A
    // null window fails the cast too and ends in the same exception.
    auto* host = dynamic_cast<cv::AnchorHost*>(window);
    if (!host)
        throw std::invalid_argument("ResizeAnchors: the window has no anchoring members");
    const bool messages = StartupMessages();
    if (messages)
        cv::ShowFormBox(QStringLiteral("StartResizeAnchors!"), QString(), cv::FormBoxIcon::Information);
    ResizingFlag flag;
    // The stored size stays as it was, so a change of size made in the meantime is still applied
    // by the next run after the window is restored.
    if (window->isMinimized())
        return;

    int height = cv::PixelsToTwips(window->height());
    int width = cv::PixelsToTwips(window->width());
    // Too small: snap back to the minimum. The resize may come back here
    // before this run goes on; the sizes used below are the new ones.
    if (height < host->FormMinHeight || width < host->FormMinWidth) {
        // Each side is raised on its own: a window that is too narrow but high enough keeps its
        // height.
        height = std::max(height, host->FormMinHeight);
        width = std::max(width, host->FormMinWidth);
        window->resize(cv::TwipsToPixels(width), cv::TwipsToPixels(height));
    }
    // If the resize above has already run this function again, the inner run has moved the
    // controls and stored the new size; both changes are then 0 and nothing moves twice. Otherwise
    // a stored width of 6000 and a new one of 6300 give a widthChange of 300 twips, which is 20
    // pixels.
    const int heightChange = height - host->FormHeight;
    const int widthChange = width - host->FormWidth;
    if (heightChange == 0 && widthChange == 0)
        return;

    // The search goes through all levels, so a tagged control inside a panel gets the change of
    // the whole window, applied to its place within that panel.
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const QString tag = cv::Tag(c);
        if (tag.isEmpty())
            continue;
        const bool combo = qobject_cast<QComboBox*>(c) != nullptr;
        const auto next = cv::AnchoredRect(tag, TwipsOf(c->geometry()), widthChange, heightChange, combo);
        if (!next)
            continue;
        const QRect r = PixelsOf(*next);
        // A combo box takes only its place and width from the result and keeps its present height.
        if (combo)
            c->setGeometry(r.x(), r.y(), r.width(), c->height());
        else
            c->setGeometry(r);
    }
    // Stored only after the controls have moved: this size is the base from which the next run
    // measures its change.
    host->FormHeight = height;
    host->FormWidth = width;
    if (messages)
        cv::ShowFormBox(QStringLiteral("EndResizeAnchors!"), QString(), cv::FormBoxIcon::Information);
}

void ScaleFormControls(QWidget* window, const QString& containerName)
{
    const float f = ScreenScaleFactor;
    // The factor is applied to the present geometry, so a second call would scale again: at 0.8 a
    // width of 100 becomes 80, then 64. Call it once for each window or container.
    if (f == 1.0f || !window)
        return;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (IsInnerPart(c, window))
            continue;
        if (!containerName.isEmpty() && (!c->parentWidget() || c->parentWidget()->objectName() != containerName))
            continue;
        // Auto-sized labels and picture boxes and pictures that do not
        // stretch keep their size.
        bool sizeScales = true;
        if (qobject_cast<QLabel*>(c) || qobject_cast<cv::PictureBox*>(c)) {
            // AutoSize is a dynamic property; where it was not set it reads as False, and the size
            // scales.
            sizeScales = !c->property("AutoSize").toBool();
            if (qobject_cast<QLabel*>(c) && !static_cast<QLabel*>(c)->pixmap().isNull())
                sizeScales = sizeScales && static_cast<QLabel*>(c)->hasScaledContents();
        }
        const QRect g = c->geometry();
        // Places are relative to the parent, so scaling parent and child by the same factor keeps
        // the layout. At 0.8 an x of 33 gives 26.4 and is rounded to 26.
        const int left = int(std::lround(g.x() * f)), top = int(std::lround(g.y() * f));
        if (sizeScales)
            c->setGeometry(left, top, int(std::lround(g.width() * f)), int(std::lround(g.height() * f)));
        else
            c->move(left, top);
    }
}

void FitLabelCaption(QLabel* label, const QString& text)
{
    if (text != QLatin1String("NO STRING HERE") && text != label->text())
        label->setText(text);
    const QFontMetrics fm(label->font());
    int available = label->width();
    if (label->frameShape() != QFrame::NoFrame)
        available -= 2;
    const QString caption = label->text();
    // The text must be narrower than the space: one exactly as wide is shortened too. When it
    // fits, a tool tip left from a longer caption is removed.
    if (fm.horizontalAdvance(caption) < available) {
        if (!label->toolTip().isEmpty())
            label->setToolTip(QString());
        return;
    }
    if (label->toolTip() != caption)
        label->setToolTip(caption);
    QString shorter = caption;
    const QString dots = QStringLiteral("...");
    // One character is dropped before the first measurement, so "Settings" is tried as
    // "Setting...", then "Settin...", until the text with its dots fits.
    while (!shorter.isEmpty()) {
        shorter.chop(1);
        if (fm.horizontalAdvance(shorter + dots) < available)
            break;
    }
    if (shorter.isEmpty())
        return; // too narrow even for "...": the full text stays
    if (label->text() != shorter + dots)
        label->setText(shorter + dots);
}

void DrawShadow(const QWidget* control, QWidget* target)
{
    try {
        // isHidden is False for a child whose window is merely not shown yet, so shadows can be
        // painted while a window is still loading.
        if (!control || !target || control->isHidden())
            return;
        const QWidget* parent = control->parentWidget();
        // mapTo works only towards an ancestor, so a target that does not hold the control is
        // turned away first.
        if (!parent || !target->isAncestorOf(control))
            return;
        const QPoint at = parent == target ? control->pos() : parent->mapTo(target, control->pos());
        cv::ThemeSurface::PaintShadow(target, QRect(at, control->size()));
    } catch (...) {
    }
}

void ShowTaggedControls(QWidget* window, const QString& word, bool visible)
{
    for (QWidget* c : window->findChildren<QWidget*>())
        if (cv::TagHas(c, word))
            c->setVisible(visible);
}

void DisableCloseButton(QWidget* window, bool revert)
{
    if (!window)
        return;
    const bool wasVisible = window->isVisible();
    // Without the customize hint, the window's default title bar buttons would apply and the close
    // button could not be left out.
    window->setWindowFlag(Qt::CustomizeWindowHint, true);
    window->setWindowFlag(Qt::WindowTitleHint, true);
    window->setWindowFlag(Qt::WindowCloseButtonHint, revert);
    if (wasVisible)
        window->show(); // changing the flags hides a window
}

void DebugMessage(const QString& text)
{
    if (!DebugMode)
        return;
    cv::ShowFormBox(text + QStringLiteral("\n\n(To turn off debug messages, do Ctrl-Shift-F12 from the main menu.)"),
        QStringLiteral("Debug Message"), cv::FormBoxIcon::Information);
}

void SelectPlaceholderText(QLineEdit* box)
{
    const QString t = box->text().toUpper();
    if (t == QLatin1String("(NONE)") || t == QLatin1String("(UNTITLED)"))
        box->selectAll();
}

void ShowMegabytes(QLabel* label, bool alreadyMegabytes)
{
    const double n = label->property(kMegabytesProperty).toDouble();
    // A byte count is turned into megabytes and one is added before rounding: 5242880 bytes give 5
    // + 1 and show as "6 MB", and 0 bytes show as "1 MB".
    const double mb = alreadyMegabytes ? n : n / 1024.0 / 1024.0 + 1.0;
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    label->setText(locale.toString(std::round(mb), 'f', 0) + QStringLiteral(" MB"));
}

long ShowFileIcon(const QString& filePath, QLabel* pictureBox, bool)
{
    try {
        const QFileInfo info(filePath);
        if (!info.exists())
            throw std::runtime_error("no such file");
        QString type = QMimeDatabase().mimeTypeForFile(info).comment();
        // The suffix then stands in for the description: "txt" gives "TXT File", and a name
        // without a suffix gives "File".
        if (type.isEmpty()) // no description installed for the type
            type = info.suffix().isEmpty() ? QStringLiteral("File") : info.suffix().toUpper() + QStringLiteral(" File");
        FileTypeName = type.left(80);
        FileDisplayName = info.fileName();
        const QIcon icon = QFileIconProvider().icon(info);
        pictureBox->clear();
        pictureBox->setPixmap(icon.pixmap(32, 32));
    } catch (...) {
        // A missing file arrives here through the throw above. Both names are emptied so that the
        // preview does not go on showing those of the file before.
        FileTypeName.clear();
        FileDisplayName.clear();
        if (pictureBox)
            pictureBox->clear();
    }
    return 0;
}

} // namespace mdlKNVL
