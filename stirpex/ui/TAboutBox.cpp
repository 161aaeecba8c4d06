/*
 * Builds the About dialog in its constructor and supplies the version and build strings, of which
 * TMainForm also uses the version. A fixed sunken panel carries stacked layouts: the heading grid,
 * a comment, the maker line and a grid of links, parted by sunken lines. The OK button sits
 * outside the panel and ends the dialog with accept().
 */
#include "TAboutBox.h"

#include "LinkLabel.h"
#include "MakerAddresses.h"
#include "ViewerPictures.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sx {
// TMainForm hands this to the update check without the build, while its window caption spells the
// number out separately, so a new version has to be entered in both places.
QString ProgramVersion()
{
    return QStringLiteral("1.09");
}
QString ProgramBuild()
{
    return QStringLiteral("311");
}
} // namespace sx

namespace {
// Returned without a parent: adding it to the panel's layout gives it one.
QFrame* Line()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(295, 346);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setGeometry(8, 8, 279, 294);

    auto* icon = new QLabel;
    icon->setPixmap(sx::ProgramIcon().pixmap(32, 32));
    ProductName = new QLabel(QStringLiteral("Brackwater Stirpex Lite"));
    QFont bold = ProductName->font();
    bold.setBold(true);
    ProductName->setFont(bold);
    // Joined with a dot, so the label reads "Version: 1.09.311".
    Version = new QLabel(QStringLiteral("Version: ") + sx::ProgramVersion() + QLatin1Char('.') + sx::ProgramBuild());
    BuildStamp = new QLabel(QStringLiteral("Built: Tue Aug 12 2003 - 21:46:51"));
    Comments = new QLabel(QString());
    Maker = new QLabel(QStringLiteral("Stirpex Lite is made by Brackwater Software."));
    Maker->setWordWrap(true);

    auto* head = new QGridLayout;
    head->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    head->addWidget(ProductName, 0, 1);
    head->addWidget(Version, 1, 1);
    head->addWidget(BuildStamp, 2, 1);
    head->setColumnStretch(1, 1);

    const QString web = sx::MakerAddressOf(sx::MakerAddress::WebSite);
    const QString support = sx::MakerAddressOf(sx::MakerAddress::SupportEmail);
    const QString suggestions = sx::MakerAddressOf(sx::MakerAddress::SuggestionEmail);
    urlWebSite = new sx::LinkLabel(web, web, panel);
    urlSupport = new sx::LinkLabel(support, sx::MailLink(support), panel);
    urlSuggestions = new sx::LinkLabel(suggestions, sx::MailLink(suggestions), panel);
    // Both list links pass this one word for the last two MailLink arguments.
    const QString subscribe = QStringLiteral("subscribe");
    urlAnnouncements = new sx::LinkLabel(QStringLiteral("Join Mailing List"),
        sx::MailLink(sx::MakerAddressOf(sx::MakerAddress::AnnouncementsList), subscribe, subscribe), panel);
    urlStirpexList = new sx::LinkLabel(QStringLiteral("Join Mailing List"),
        sx::MailLink(sx::MakerAddressOf(sx::MakerAddress::StirpexList), subscribe, subscribe), panel);
    auto* links = new QGridLayout;
    int row = 0;
    // isHidden() is asked instead of isVisible() because the dialog is not on screen yet:
    // isVisible() would be false for every link, and all captions would vanish.
    for (const auto& [caption, link] : {std::pair {"Web Site", urlWebSite}, std::pair {"Questions/Support", urlSupport},
             std::pair {"Suggestions", urlSuggestions}, std::pair {"Announcements Mailing List", urlAnnouncements},
             std::pair {"Stirpex Mailing List", urlStirpexList}}) {
        auto* label = new QLabel(QLatin1String(caption) + QLatin1Char(':'));
        // A row without its address is not shown at all.
        label->setVisible(!link->isHidden());
        links->addWidget(label, row, 0);
        links->addWidget(link, row, 1);
        ++row;
    }
    links->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(panel);
    layout->addLayout(head);
    layout->addWidget(Line());
    layout->addWidget(Comments);
    layout->addWidget(Line());
    layout->addWidget(Maker);
    layout->addWidget(Line());
    layout->addLayout(links);
    layout->addStretch(1);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    // Centred by hand: (295 - 75) / 2 = 110 leaves 110 pixels on either side, and y = 312 starts
    // 10 below the panel's end at 302.
    OKButton->setGeometry((295 - 75) / 2, 312, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}
