/*
 * Builds a tab that presents the features of the full edition: a heading line with a link, and a
 * tab widget whose first page is HTML text, followed by one picture page per row of kPages. The
 * constructor creates the widgets but leaves the HTML page empty until LoadFeatureText is called.
 * Pictures come later still, when FeaturePictureLabel is first shown. Row order in kPages decides
 * both tab order and picture number.
 */
#include "FeaturesPage.h"

#include "LinkLabel.h"
#include "MakerAddresses.h"
#include "ViewerPictures.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace sx {

namespace {

struct FeaturePage {
    const char* caption;
    const char* line;
};

// A row's index plus one is its picture number: Pedigree, row 0, gets picture 1 and Self-Viewing
// File, row 9, gets picture 10. The numbered headings in kFeatureHtml follow the same order, so
// moving a row affects the text and the pictures too.
const FeaturePage kPages[] = {
    {"Pedigree", " The Pedigree tab displays 4 generations of an individual along their with siblings and children"},
    {"Descendants",
        " The Descendants tab displays all of the descendants of an individual.  Over 60 columns can be used for more "
        "information."},
    {"List",
        "The List tab displays all individuals in the genealogy file.  Over 60 columns can be added to display more "
        "information."},
    {"Highlighted",
        " The Highlighted tab displays all individuals that match an highlighting condition.  Below, here are all "
        "individuals born in \"MASS\"."},
    {"Islands",
        " The Islands tab displays groups of individuals that are all related.  Below, each President's relatives "
        "are islands."},
    {"Sources", " The Sources tab displays all of the sources found in the genealogy file."},
    {"Internet",
        " The Internet tab allows you to search the Internet for individuals with just the click of the mouse."},
    {"Searching", " Stirpex allows you to search your computer for individuals"},
    {"Printing",
        " Stirpex has many standard genealogy reports available.  Reports can be saved to PDF, RTF, HTML formats."},
    {"Self-Viewing File", " The Self-Viewing File feature allows you to send your genealogy information to others."},
};

// Read as Latin-1, like the strings above, so keep to ASCII and write other characters as HTML
// entities.
const char* const kFeatureHtml
    = "<html><body bgcolor=\"#FFFFFF\"><font face=\"Arial\" size=\"2\">"
      "<p>Stirpex, the full edition of this viewer, adds these views and tools:</p>"
      "<p><b>1. Pedigree</b><br>Four generations of an individual at a glance, with siblings and children.</p>"
      "<p><b>2. Descendants</b><br>All descendants of an individual, with over 60 columns to choose from.</p>"
      "<p><b>3. List</b><br>Every individual of the file in one sortable list.</p>"
      "<p><b>4. Highlighted</b><br>The individuals that match a highlighting condition.</p>"
      "<p><b>5. Islands</b><br>Groups of individuals who are all related to each other.</p>"
      "<p><b>6. Sources</b><br>All sources of the file with their citations.</p>"
      "<p><b>7. Internet</b><br>Searches of the Internet for an individual with one click.</p>"
      "<p><b>8. Searching</b><br>Searches of your computer for individuals in other files.</p>"
      "<p><b>9. Printing</b><br>Standard genealogy reports, saved as PDF, RTF or HTML.</p>"
      "<p><b>10. Self-Viewing File</b><br>Your genealogy in a file that others can open without a viewer.</p>"
      "</font></body></html>";

// Draws its picture the first time it is shown: the pictures of ten tabs a
// user may never open would otherwise be held from the start.
class FeaturePictureLabel final : public QLabel {
public:
    explicit FeaturePictureLabel(int page) : m_page(page) { }

protected:
    void showEvent(QShowEvent* event) override
    {
        // This runs at every switch to the tab, but a picture once set is kept. A null picture
        // would be asked for again at the next show.
        if (pixmap().isNull())
            setPixmap(FeaturePicture(m_page, QSize(560, 360)));
        QLabel::showEvent(event);
    }

private:
    int m_page;
};

// The page owns what is in it: its layout makes the caption and scroll area its children, and the
// scroll area takes the picture. The page itself has no parent until addTab adopts it.
QWidget* PicturePage(int index, const char* line)
{
    auto* page = new QWidget;
    auto* caption = new QLabel(QLatin1String(line));
    caption->setFrameShape(QFrame::NoFrame);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption->setWordWrap(true);
    auto* picture = new FeaturePictureLabel(index + 1);
    picture->setFrameShape(QFrame::Box);
    picture->setLineWidth(3);
    // A plain box frame is drawn in the WindowText colour, so this turns the frame teal.
    QPalette teal = picture->palette();
    teal.setColor(QPalette::WindowText, QColor(0, 128, 128));
    picture->setPalette(teal);
    // The picture plus the 3-pixel frame on each side: 560 + 6 = 566 and 360 + 6 = 366. Fixing it
    // here gives the scroll area the right size while the label is still empty.
    picture->setFixedSize(566, 366);
    auto* scroll = new QScrollArea;
    scroll->setWidget(picture);
    scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(caption);
    layout->addWidget(scroll, 1);
    return page;
}

} // namespace

FeaturesPage::FeaturesPage(QWidget* parent) : QWidget(parent)
{
    auto* info = new QLabel(QStringLiteral("These views and screens are available in Stirpex."));
    // Given its parent at once, since LinkLabel can show itself in its constructor and would then
    // open as a window of its own.
    urlFeatures = new LinkLabel(QStringLiteral("Stirpex Website"), MakerAddressOf(MakerAddress::WebSite), this);
    auto* top = new QHBoxLayout;
    top->addWidget(info);
    top->addSpacing(12);
    top->addWidget(urlFeatures);
    top->addStretch(1);

    pcFeatures = new QTabWidget;
    htmlGeneral = new QTextBrowser;
    // Keeps a click on a link from replacing the page's text.
    htmlGeneral->setOpenLinks(false);
    QFont times(QStringLiteral("Times New Roman"));
    times.setPointSize(10);
    htmlGeneral->document()->setDefaultFont(times);
    QPalette white = htmlGeneral->palette();
    white.setColor(QPalette::Base, Qt::white);
    htmlGeneral->setPalette(white);
    pcFeatures->addTab(htmlGeneral, QStringLiteral("General"));
    int index = 0;
    for (const FeaturePage& p : kPages)
        pcFeatures->addTab(PicturePage(index++, p.line), QLatin1String(p.caption));
    pcFeatures->setCurrentIndex(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(pcFeatures, 1);
}

void FeaturesPage::LoadFeatureText()
{
    htmlGeneral->setHtml(QLatin1String(kFeatureHtml));
}

} // namespace sx
