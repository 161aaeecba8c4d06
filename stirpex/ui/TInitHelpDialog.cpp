/*
 * Lays out a help box with fixed coordinates: title, description, an optional list of links, a
 * notice and a check box. The constructor does all the work; afterwards the check box updates a
 * flag, which the caller reads through StopFlag() once the dialog has closed.
 */
#include "TInitHelpDialog.h"

#include "LinkLabel.h"
#include "MakerAddresses.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>

namespace {
QFrame* Line(QWidget* parent, int y)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, y, 507, 2);
    return line;
}
} // namespace

TInitHelpDialog::TInitHelpDialog(QWidget* owner, const QString& links, const QString& description, const QString& title)
        : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Quick Help"));
    setFixedSize(523, 413);
    // Window colours the dialog itself and Base the text field, so both are set to give one even
    // background.
    QPalette tip = palette();
    tip.setColor(QPalette::Window, palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Base, palette().color(QPalette::ToolTipBase));
    setPalette(tip);
    setAutoFillBackground(true);

    lblTitle = new QLabel(title, this);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    titleFont.setItalic(true);
    lblTitle->setFont(titleFont);
    lblTitle->setGeometry(8, 6, 507, 30);
    Line(this, 40);

    QFont bold = font();
    bold.setBold(true);
    lblDescription = new QLabel(QStringLiteral("Description"), this);
    lblDescription->setFont(bold);
    lblDescription->setGeometry(8, 46, 200, 16);
    memDescription = new QTextEdit(this);
    memDescription->setReadOnly(true);
    memDescription->setFrameShape(QFrame::NoFrame);
    memDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont body(QStringLiteral("Arial"));
    body.setPointSize(12);
    memDescription->setFont(body);
    // replace() works in place, so it runs on a copy of the const argument.
    memDescription->setPlainText(QString(description).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    memDescription->setGeometry(8, 64, 507, 210);

    lineLinks = Line(this, 280);
    lblLinks = new QLabel(QStringLiteral("User Manual Links"), this);
    lblLinks->setFont(bold);
    lblLinks->setGeometry(8, 284, 200, 16);
    sbLinks = new QScrollArea(this);
    sbLinks->setGeometry(8, 302, 507, 40);
    sbLinks->setFrameShape(QFrame::NoFrame);
    auto* holder = new QWidget;
    sbLinks->setWidget(holder);

    Line(this, 346);
    lblNotice = new QLabel(
        QStringLiteral("This help dialog box for \"") + title + QStringLiteral("\" is only displayed once."), this);
    lblNotice->setGeometry(8, 352, 507, 16);
    cbStop = new QCheckBox(QStringLiteral("Stop displaying these help dialog boxes"), this);
    cbStop->setGeometry(8, 378, 330, 20);
    // m_stop follows the box at once, so StopFlag() holds whether the dialog ends by Close or by
    // its window button.
    connect(cbStop, &QCheckBox::toggled, this, [this](bool on) { m_stop = on; });
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setGeometry(440, 376, 75, 25);
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    // With links the description ends at 64 + 210 = 274, above the line at 280; without them it
    // ends at 344, just above the line at 346.
    if (links.isEmpty()) {
        lineLinks->hide();
        lblLinks->hide();
        sbLinks->hide();
        // The description takes the room of the links.
        memDescription->setGeometry(8, 64, 507, 280);
        return;
    }
    const QStringList parts = links.split(QLatin1Char(';'));
    // Rows are 15 pixels apart but 17 high, hence the extra 2: three parts give 47, the end of the
    // last row at 30 + 17. The 20 pixels off the width leave room for a scroll bar.
    holder->resize(sbLinks->width() - 20, 15 * static_cast<int>(parts.size()) + 2);
    // The viewer's help is its user manual on the web.
    const QString manual = sx::MakerAddressOf(sx::MakerAddress::UserManual);
    for (int k = 0; k < parts.size(); ++k) {
        // Only the caption before the "|" is used; a part without one is shown whole, and each
        // link opens the same manual address.
        auto* link = new sx::LinkLabel(parts[k].section(QLatin1Char('|'), 0, 0), manual, holder);
        link->setGeometry(1, 15 * k, sbLinks->width() - 20, 17);
        LinkLabels.append(link);
    }
}
