/*
 * Gives windows shared helpers for placing popups, trimming panels and opening help. The place
 * functions climb from a control through its containers and add up their offsets; ShowRichTextMenu
 * uses the result to open the one menu kept by frmGraphics. That menu serves every text box, so
 * its target and items are set anew on each call.
 */
#include "mdlRaredoWindows.h"

#include "Twips.h"
#include "mdlRaredoErrorLog.h"
#include "frmGraphics.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTextEdit>
#include <QWidget>

namespace mdlRaredo {

namespace {
bool EndsTheWalk(const QWidget* container)
{
    if (container->isWindow())
        return true;
    const QString name = container->objectName();
    return name.startsWith(QLatin1String("frm")) || name.startsWith(QLatin1String("mdi"));
}

// Adds up pixels and converts once at the end. A control at 10 in a panel at 20 in a group at 30
// gives 60 pixels, or 900 twips. The container that ends the walk is not added, so the result is
// relative to it; a null control gives 0.
template<typename Coordinate> int AbsolutePlace(const QWidget* control, int maxContainers, Coordinate coordinate)
{
    if (!control)
        return 0;
    int sum = coordinate(control);
    const QWidget* container = control->parentWidget();
    for (int i = 0; container && i < maxContainers; ++i) {
        if (EndsTheWalk(container))
            break;
        sum += coordinate(container);
        container = container->parentWidget();
    }
    return cv::PixelsToTwips(sum);
}
} // namespace

int GetAbsoluteLeft(const QWidget* control)
{
    return AbsolutePlace(control, 5, [](const QWidget* w) { return w->x(); });
}

int GetAbsoluteTop(const QWidget* control)
{
    return AbsolutePlace(control, 4, [](const QWidget* w) { return w->y(); });
}

void ShowRichTextMenu(QWidget* hostForm, QTextEdit* richTextBox, int button, int shift, float x, float y)
{
    Q_UNUSED(shift);
    if (!richTextBox)
        return;
    frmGraphics& graphics = frmGraphics::Get();
    graphics.rt = richTextBox;
    const bool selected = richTextBox->textCursor().hasSelection();
    if (graphics.mnuCopy)
        graphics.mnuCopy->setEnabled(selected);
    if (graphics.mnuCut)
        graphics.mnuCut->setEnabled(selected);
    if (graphics.mnuDelete)
        graphics.mnuDelete->setEnabled(selected);
    if (graphics.mnuPaste) {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        graphics.mnuPaste->setEnabled(clipboard && !clipboard->text().isEmpty());
    }
    // The target and the items above are set for any button; only the popup needs the right one.
    if (button != 2 || !hostForm || !graphics.mnuRichText)
        return;
    // The sum is relative to where the walk ended, so hostForm must be that container for
    // mapToGlobal to hit the spot. A box at 900 twips and x = 150 give 1050 twips, or 70 pixels.
    const QPoint inWindow(cv::TwipsToPixels(GetAbsoluteLeft(richTextBox) + static_cast<int>(x)),
        cv::TwipsToPixels(GetAbsoluteTop(richTextBox) + static_cast<int>(y)));
    graphics.mnuRichText->popup(hostForm->mapToGlobal(inWindow));
}

void TrimPanelBorder(QWidget* panel, QWidget* hostForm)
{
    if (!panel || !hostForm)
        return;
    constexpr int margin = 8;
    const QList<QWidget*> controls = hostForm->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        // findChildren also returns nested controls, which move along with their parent; moving
        // them too would shift them twice. Windows and menus are not placed relative to the panel.
        if (control->parentWidget() != panel || control->isWindow() || qobject_cast<QMenu*>(control))
            continue;
        control->move(control->x() - margin, control->y() - margin);
    }
    panel->resize(panel->width() - 2 * margin, panel->height() - 2 * margin);
}

bool HelpIconPressed(const QObject* watched, const QWidget* helpIcon, const QEvent* event, qint32 helpContext)
{
    if (watched != helpIcon || event->type() != QEvent::MouseButtonPress)
        return false;
    // The type test above makes the cast valid. Any button other than the right one opens the
    // topic.
    if (static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton)
        ShowHelpID(helpContext);
    else
        ShowHelp(helpContext, kOwnHelpContext);
    return true;
}

} // namespace mdlRaredo
