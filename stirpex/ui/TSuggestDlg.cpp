/*
 * Builds a small fixed dialog with two mail links and a link to the manual, all in the
 * constructor. The addresses come from MakerAddressOf, and both mail links share one body text
 * that carries the program version and build. After construction the dialog's own code only
 * handles OK, which accepts it.
 */
#include "TSuggestDlg.h"

#include "LinkLabel.h"
#include "MakerAddresses.h"
#include "TAboutBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSuggestDlg::TSuggestDlg(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Have a Suggestion?"));
    setFixedSize(370, 206);
    auto* heading = new QLabel(QStringLiteral("Have a Suggestion?"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    heading->setFont(big);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* sentence
        = new QLabel(QStringLiteral("Please let us know of any suggestions/problems/questions that you have."));
    sentence->setWordWrap(true);

    // Joins version and build with a dot inside the brackets, giving the form "Stirpex Lite
    // (version.build)".
    const QString body = QStringLiteral("Stirpex Lite (") + sx::ProgramVersion() + QLatin1Char('.') + sx::ProgramBuild()
        + QLatin1Char(')');
    const QString suggestions = sx::MakerAddressOf(sx::MakerAddress::SuggestionEmail);
    const QString support = sx::MakerAddressOf(sx::MakerAddress::SupportEmail);
    const QString manual = sx::MakerAddressOf(sx::MakerAddress::UserManual);
    auto* box = new QGroupBox;
    urlSuggestion = new sx::LinkLabel(suggestions, sx::MailLink(suggestions, QStringLiteral("Suggestion"), body), box);
    urlSupport = new sx::LinkLabel(support, sx::MailLink(support, QStringLiteral("Service"), body), box);
    urlManual = new sx::LinkLabel(QStringLiteral("User Manual Link"), manual, box);
    auto* rows = new QGridLayout(box);
    int row = 0;
    // Each caption travels with its link so that a hidden link takes its caption with it. The
    // state asked for is isHidden, because isVisible is false for every child while the dialog is
    // not yet on screen.
    for (const auto& [caption, link] : {std::pair {"Suggestions:", urlSuggestion},
             std::pair {"Questions/Problems:", urlSupport}, std::pair {"User Manual:", urlManual}}) {
        auto* label = new QLabel(QLatin1String(caption));
        label->setVisible(!link->isHidden());
        rows->addWidget(label, row, 0);
        rows->addWidget(link, row, 1);
        ++row;
    }
    // Spare width goes to the links; the captions keep their natural width.
    rows->setColumnStretch(1, 1);

    OKButton = new QPushButton(QStringLiteral("OK"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    // The widgets above were made without a parent; adding them to this layout makes the dialog
    // their owner.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(line);
    layout->addWidget(sentence);
    layout->addWidget(box, 1);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
}
