/*
 * Shows the given text in a read-only box under a single OK button. The text is taken once, at
 * construction, so showing a different one needs a new dialog or a direct change to txtWhatsNew.
 */
#include "frmWhatsNew.h"

#include "Twips.h"
#include "mdlGeneralTheme.h"

#include <QPlainTextEdit>
#include <QPushButton>

using cv::TwipsToPixels;

frmWhatsNew::frmWhatsNew(const QString& text, QWidget* parent)
        : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWhatsNew"));
    setWindowTitle(QStringLiteral("What's New?"));
    txtWhatsNew = new QPlainTextEdit(this);
    txtWhatsNew->setObjectName(QStringLiteral("txtWhatsNew"));
    txtWhatsNew->setReadOnly(true);
    txtWhatsNew->setGeometry(TwipsToPixels(720), TwipsToPixels(600), TwipsToPixels(7575), TwipsToPixels(3615));
    txtWhatsNew->setProperty("Tag", QStringLiteral("NeedsShadow"));
    // The answer's line ends are CR LF; the box shows them as lines.
    QString shown = text;
    // Only full pairs are replaced: "a\r\nb" becomes "a\nb", while a lone CR stays as it is.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtWhatsNew->setPlainText(shown);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Click here to save your changes."));
    cmdOK->setGeometry(TwipsToPixels(7320), TwipsToPixels(4920), TwipsToPixels(1200), TwipsToPixels(340));
    // Hiding does not delete the dialog, so its creator can show the same object again.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::hide);
    setFixedSize(TwipsToPixels(8970), TwipsToPixels(5475));
    mdlGeneralTheme::ApplyFormTheme(this);
}

// Qt holds back the resize event of a hidden widget until it is shown, so the theme is applied
// again then.
void frmWhatsNew::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}
