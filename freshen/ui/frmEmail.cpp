/*
 * Builds the e-mail dialog in code at fixed positions and stores the answer. OK validates the
 * input, hands the address to the owning Form1 and writes it to the settings; No Thanks stores no
 * address. Either button can also save the "don't ask" choice. The dialog keeps a reference to its
 * Form1, which must therefore outlive it.
 */
#include "frmEmail.h"

#include "Form1.h"
#include "Prompt.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "WhatsNew.h"
#include "mdlGeneralTheme.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

using cv::TwipsToPixels;

namespace {
const QString kApp = QStringLiteral("Corvanta");
const QString kSection = QStringLiteral("Update");

// Tops are in twips and the height is a fixed 615, so the text at 780 ends at 1395, clear of the
// next one at 1500. The parent owns the label, so callers may drop the returned pointer.
QLabel* Text(const QString& text, int top, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    label->setGeometry(TwipsToPixels(1800), TwipsToPixels(top), TwipsToPixels(5070), TwipsToPixels(615));
    return label;
}
} // namespace

frmEmail::frmEmail(Form1& owner, QWidget* parent)
        : QDialog(parent)
        , m_owner(owner)
{
    setObjectName(QStringLiteral("frmEmail"));
    setWindowTitle(QStringLiteral("e-mail"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgPicture"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    picture->setGeometry(TwipsToPixels(600), TwipsToPixels(840), 48, 48);
    Text(QStringLiteral("If you would like e-mail notifications of major updates and new versions of this software, "
                        "enter your e-mail address below."),
        780, this);
    Text(QStringLiteral("(We won't give out your e-mail address to anyone else.)"), 1500, this);
    txtEmail = new QLineEdit(this);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    // The extra 4 is added after the conversion, so it is pixels, not twips.
    txtEmail->setGeometry(TwipsToPixels(2040), TwipsToPixels(2040), TwipsToPixels(3015), TwipsToPixels(285) + 4);
    Check1 = new QCheckBox(QStringLiteral("Don't ask me again"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->move(TwipsToPixels(720), TwipsToPixels(2760));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Click here to save your changes."));
    cmdOK->setGeometry(TwipsToPixels(3960), TwipsToPixels(3720), TwipsToPixels(1200), TwipsToPixels(340));
    cmdCancel = new QPushButton(QStringLiteral("&No Thanks"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(TwipsToPixels(5280), TwipsToPixels(3720), TwipsToPixels(1200), TwipsToPixels(340));
    connect(cmdOK, &QPushButton::clicked, this, &frmEmail::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmEmail::cmdCancel_Click);
    setFixedSize(TwipsToPixels(6990), TwipsToPixels(4275));
    mdlGeneralTheme::ApplyFormTheme(this);
    // Set as soon as the dialog is built, so it holds whichever way the user closes it.
    m_owner.FirstTimeEnteringEmail = true;
}

void frmEmail::cmdOK_Click()
{
    QString address;
    // On invalid input the dialog stays open and nothing is stored, not even a ticked check box.
    // On success the address filled in by the check is used, not the raw text of the box.
    if (!freshen::IsValidEmail(txtEmail->text(), &address)) {
        cv::CurrentPrompt().Ask({QStringLiteral("You haven't entered a valid e-mail address."), QString(),
            cv::PromptButtons::Ok, cv::PromptIcon::Exclamation});
        return;
    }
    m_owner.email = address;
    cv::Settings().write(kApp, kSection, QStringLiteral("email"), address);
    // Written only when ticked; leaving the box clear does not erase a value saved earlier.
    if (Check1->isChecked())
        cv::Settings().write(kApp, kSection, QStringLiteral("emailDontAsk"), QStringLiteral("true"));
    accept();
}

void frmEmail::cmdCancel_Click()
{
    // Refusing keeps the choice too, so a user can decline for good without giving an address.
    if (Check1->isChecked())
        cv::Settings().write(kApp, kSection, QStringLiteral("emailDontAsk"), QStringLiteral("true"));
    reject();
}

void frmEmail::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}
