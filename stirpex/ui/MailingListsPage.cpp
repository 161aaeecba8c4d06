/*
 * Lays out a page of three paragraphs above two boxes side by side, one per mailing list. Each box
 * holds a link whose mail address is built from the list's address and the word "subscribe", so
 * joining is left to the user's mail program and the page itself sends nothing.
 */
#include "MailingListsPage.h"

#include "LinkLabel.h"
#include "MakerAddresses.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace sx {

namespace {
QLabel* Paragraph(const QString& text)
{
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

// The box's layout takes over the link, which was created as a child of the page; the page's
// pointer to it stays valid as long as the box lives.
QGroupBox* ListBox(const QString& title, const QString& description, const QString& frequency, LinkLabel* link)
{
    auto* box = new QGroupBox(title);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(Paragraph(description));
    layout->addWidget(new QLabel(frequency));
    layout->addWidget(link);
    layout->addStretch(1);
    return box;
}
} // namespace

MailingListsPage::MailingListsPage(QWidget* parent) : QWidget(parent)
{
    const QString subscribe = QStringLiteral("subscribe");
    // Parented to the page from the start, because a LinkLabel can show itself while it is being
    // built. It hides itself if the finished address is not usable.
    urlAnnouncements = new LinkLabel(QStringLiteral("Join Mailing List"),
        MailLink(MakerAddressOf(MakerAddress::AnnouncementsList), subscribe, subscribe), this);
    urlStirpexList = new LinkLabel(QStringLiteral("Join Mailing List"),
        MailLink(MakerAddressOf(MakerAddress::StirpexList), subscribe, subscribe), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(Paragraph(QStringLiteral(
        "Welcome to the Stirpex mailing lists.  Join them to hear about new versions of Stirpex and Stirpex Lite "
        "and to share tips and questions with other users.")));
    layout->addWidget(Paragraph(QStringLiteral(
        "Your privacy matters: your e-mail address is used for these lists only and is never given to anyone "
        "else.  You can leave a list at any time.")));
    layout->addWidget(Paragraph(QStringLiteral(
        "To join a list, click its \"Join Mailing List\" link.  A new e-mail to the list's address opens; send it "
        "as it is.")));
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(ListBox(QStringLiteral("Announcements"),
        QStringLiteral("News of new versions, updates and offers from Brackwater Software."),
        QStringLiteral("(1 or 2 emails a month)"), urlAnnouncements));
    boxes->addWidget(
        ListBox(QStringLiteral("Stirpex"), QStringLiteral("A discussion list where users of Stirpex help each other."),
            QStringLiteral("(3 or 6 emails a week)"), urlStirpexList));
    layout->addLayout(boxes);
    layout->addStretch(1);
}

} // namespace sx
