/*
 * Runs a five-page wizard that gathers choices for a first menu and has it built on the last page.
 * The constructor lays out the pages on top of each other, fits the button captions to the
 * import's source program, shows page 1 and starts the template timer. SetStep is the hub: it
 * shows one page, decides which buttons are live and records WizardStep, which the click and list
 * handlers test before they act. Entering page 5 takes a snapshot of the pages through Choices and
 * hands it to the builder. A normal start closes at once on success, while a start after an import
 * waits for Finish and then opens the designer. StartMenuJumpstart wraps it all in a modal call
 * and answers from JumpstartBuilt.
 */
#include "frmMenuJumpstart.h"

#include "Clock.h"
#include "CommandButton.h"
#include "DesignerOpener.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "ProjectState.h"
#include "Prompt.h"
#include "ThumbnailList.h"
#include "WhiteCaption.h"
#include "frmGraphics.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVL.h"
#include "mdlFileFormat.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoFolders.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace cv::menu {

namespace {
// eventFilter compares the boxes with these exact texts to tell an untouched box from a typed one.
// Neither would pass the checks on page 4: the first has no '@', the second no '.', and both
// contain spaces.
const QString kEmailPlaceholder = QStringLiteral("type e-mail address here");
const QString kWebPlaceholder = QStringLiteral("type web site here");
const QColor kPanel(61, 94, 109);

cv::ThumbnailList* ThumbList(QWidget* parent, const QString& name)
{
    auto* list = new cv::ThumbnailList(parent);
    list->setObjectName(name);
    return list;
}

QLabel* Caption(QWidget* parent, const QString& text, QRect place)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    return label;
}
} // namespace

frmMenuJumpstart::frmMenuJumpstart(const JumpstartArguments& args, QWidget* parent) : QDialog(parent), m_args(args)
{
    setObjectName(QStringLiteral("frmMenuJumpstart"));
    setWindowTitle(QStringLiteral("Menu Jumpstart"));
    // With CustomizeWindowHint only the hints named here apply, so the title bar carries a caption
    // and a close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(500, 482);
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(232, 220, 196));
    setPalette(back);

    // 1: the templates.
    QWidget* p = NewPanel(0, QStringLiteral("Welcome to the Corvanta"), QStringLiteral("Menu Jumpstart Wizard"));
    Caption(p, QStringLiteral("Begin by selecting a menu template you'd like to use."), QRect(16, 70, 377, 20));
    imgList = ThumbList(p, QStringLiteral("imgList"));
    imgList->setGeometry(12, 96, 385, 253);
    pctLoading = new QLabel(p);
    pctLoading->setObjectName(QStringLiteral("pctLoading"));
    pctLoading->setPixmap(frmGraphics::Get().imgLoadingThumb);
    pctLoading->adjustSize();
    // Centres the notice on the list by integer halves: the list's middle is 12 + 192 = 204 across
    // and 96 + 126 = 222 down, less half the notice's own size. As a later sibling the label lies
    // above the list.
    pctLoading->move(12 + 385 / 2 - pctLoading->width() / 2, 96 + 253 / 2 - pctLoading->height() / 2);
    // 2: title and credits.
    p = NewPanel(1, QStringLiteral("Basic Information"));
    Caption(p, QStringLiteral("Menu Title"), QRect(24, 80, 360, 20));
    txtTitle = new QLineEdit(p);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setGeometry(24, 102, 360, 24);
    Caption(p, QStringLiteral("Credits (optional)"), QRect(24, 144, 360, 20));
    txtCredits = new QLineEdit(p);
    txtCredits->setObjectName(QStringLiteral("txtCredits"));
    txtCredits->setGeometry(24, 166, 360, 24);
    // 3: the picture.
    p = NewPanel(2, QStringLiteral("Choose a Picture"));
    Caption(p, QStringLiteral("Select a picture from your project to showcase on your menu."), QRect(16, 50, 377, 36));
    imgListPic = ThumbList(p, QStringLiteral("imgListPic"));
    imgListPic->setGeometry(12, 90, 385, 259);
    pctLoading2 = new QLabel(p);
    pctLoading2->setObjectName(QStringLiteral("pctLoading2"));
    pctLoading2->setPixmap(frmGraphics::Get().imgLoadingThumb);
    pctLoading2->adjustSize();
    pctLoading2->move(12 + 385 / 2 - pctLoading2->width() / 2, 90 + 259 / 2 - pctLoading2->height() / 2);
    pctNoPictures = new QLabel(QStringLiteral("You currently have no pictures in your project.  The menu will look great if "
                                              "you add one later in the menu designer."),
        p);
    pctNoPictures->setObjectName(QStringLiteral("pctNoPictures"));
    pctNoPictures->setWordWrap(true);
    pctNoPictures->setAlignment(Qt::AlignCenter);
    pctNoPictures->setStyleSheet(QStringLiteral("QLabel { background: white; color: rgb(61, 94, 109); padding: 8px; }"));
    pctNoPictures->setGeometry(40, 170, 329, 90);
    // Stays hidden until tmrLoadingPictures_Timer has finished and found no picture at all.
    pctNoPictures->hide();
    // 4: the buttons.
    p = NewPanel(3, QStringLiteral("Buttons"));
    Caption(p,
        QStringLiteral("Select the buttons you wish to have on your menu.  (You can easily change or add things later in "
                       "the menu designer.)"),
        QRect(16, 44, 377, 40));
    // Captures p by value, so the boxes belong to page 4 even though p is pointed at page 5
    // further down. Each box starts 360 wide; the two that share a row with a text field are
    // narrowed afterwards.
    auto check = [p](const QString& name, const QString& text, int top) {
        auto* c = new QCheckBox(text, p);
        c->setObjectName(name);
        c->setGeometry(24, top, 360, 24);
        cv::SetWhiteCaption(c);
        return c;
    };
    chkFTMFile = check(QStringLiteral("chkFTMFile"), QStringLiteral("Launch Raredo Tree Maker file"), 92);
    chkInstallFTM = check(QStringLiteral("chkInstallFTM"), QStringLiteral("Get Raredo Tree Maker"), 120);
    chkScrapbook = check(QStringLiteral("chkScrapbook"), QStringLiteral("Browse Scrapbook Items"), 148);
    chkEmail = check(QStringLiteral("chkEmail"), QStringLiteral("E-mail"), 176);
    txtEmail = new QLineEdit(kEmailPlaceholder, p);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    txtEmail->setGeometry(150, 176, 234, 24);
    txtEmail->setEnabled(false);
    chkWeb = check(QStringLiteral("chkWeb"), QStringLiteral("Web site"), 206);
    // From 24 with a width of 120 the box ends at 144, just short of the text field that starts at
    // 150. The same holds for chkEmail.
    chkWeb->setFixedWidth(120);
    chkEmail->setFixedWidth(120);
    txtWeb = new QLineEdit(kWebPlaceholder, p);
    txtWeb->setObjectName(QStringLiteral("txtWeb"));
    txtWeb->setGeometry(150, 206, 234, 24);
    txtWeb->setEnabled(false);
    chkSearch = check(QStringLiteral("chkSearch"), QStringLiteral("Search"), 236);
    auto* note = new QLabel(
        QStringLiteral("NOTE:  The option to search is also available as the user browses your project files."), p);
    note->setGeometry(24, 270, 360, 40);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("QLabel { color: rgb(192, 192, 192); }"));
    // 5: working.
    p = NewPanel(4, QString());
    Label8 = new QLabel(QStringLiteral("Working..."), p);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(0, 100, 409, 30);
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 12pt; }"));
    Label9 = Caption(p, QStringLiteral("Please wait while your menu is built."), QRect(30, 150, 349, 120));
    Label9->setObjectName(QStringLiteral("Label9"));
    Label9->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    cmdBack = new QPushButton(QStringLiteral("< &Back"), this);
    cmdNext = new QPushButton(QStringLiteral("&Next >"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    int left = 230;
    for (QPushButton* b : {cmdBack, cmdNext, cmdCancel}) {
        // Keeps Enter in a text field from pressing one of these buttons, as a dialog would
        // otherwise do with an auto-default button. The row starts at 230 and steps by 86, giving
        // 230, 316 and 402, so the last button ends at 482 in the 500 wide window.
        b->setAutoDefault(false);
        b->setGeometry(left, 430, 80, 28);
        left += 86;
        cv::StyleCommandButton(b);
    }
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdBack->setEnabled(false);
    cmdNext->setEnabled(false);
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { cmdNext_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(imgList, &cv::ThumbnailList::SelectionChange, this, [this](int) { ListClicked(imgList); });
    connect(imgListPic, &cv::ThumbnailList::SelectionChange, this, [this](int) { ListClicked(imgListPic); });
    // A double click counts as choosing the template and pressing Next. The selection test covers
    // a double click that leaves nothing selected, and the step test keeps it from advancing some
    // other page.
    connect(imgList, &cv::ThumbnailList::ItemDblClick, this, [this] {
        if (imgList->SelectedCount() > 0 && WizardStep == 1)
            cmdNext_Click();
    });
    connect(imgListPic, &cv::ThumbnailList::ItemDblClick, this, [this] {
        if (imgListPic->SelectedCount() > 0 && WizardStep == 3)
            cmdNext_Click();
    });
    // The field is enabled before it gets the focus because a disabled widget cannot take it.
    // Gaining the focus in turn makes eventFilter clear the placeholder, so ticking the box leaves
    // an empty field ready for typing.
    connect(chkEmail, &QCheckBox::toggled, this, [this](bool on) {
        txtEmail->setEnabled(on);
        if (on)
            txtEmail->setFocus();
    });
    connect(chkWeb, &QCheckBox::toggled, this, [this](bool on) {
        txtWeb->setEnabled(on);
        if (on)
            txtWeb->setFocus();
    });
    txtEmail->installEventFilter(this);
    txtWeb->installEventFilter(this);

    // Both timers are used as one-shots: each handler switches its own timer off first. Reading
    // the folders on a tick instead of in the constructor or in SetStep lets the page and its
    // loading notice appear before the slow work. The callbacks capture this, so the timers must
    // not outlive the window; as its members they don't.
    tmrLoadTemplates = cv::CurrentClock().CreateTimer();
    tmrLoadTemplates->SetInterval(10);
    tmrLoadTemplates->OnTick([this] { tmrLoadTemplates_Timer(); });
    tmrLoadingPictures = cv::CurrentClock().CreateTimer();
    tmrLoadingPictures->SetInterval(10);
    tmrLoadingPictures->OnTick([this] { tmrLoadingPictures_Timer(); });

    // Load.
    try {
        // Paired with FormUnloaded in the destructor. An exception further down in this block is
        // reported and the window is still placed and themed.
        mdlKNVL::FormLoaded(this);
        PicturesLoaded = false;
        const QString& source = m_args.sourceProgram;
        // Any other source, such as the "nobody" that StartMenuJumpstart puts in for an empty one,
        // matches no branch and keeps the captions given when the boxes were made.
        if (source == QLatin1String("Brinmoor")) {
            chkFTMFile->setText(QStringLiteral("Launch Brinmoor File"));
            chkInstallFTM->setText(QStringLiteral("Get Brinmoor Software"));
        } else if (source == QLatin1String("WRF")) {
            chkFTMFile->setText(QStringLiteral("Launch Wrenfield File"));
            chkInstallFTM->setText(QStringLiteral("Get Wrenfield Software"));
        } else if (source == QLatin1String("CVImport")) {
            // The description becomes part of a one-line caption, hence the line breaks are
            // dropped. A description of "Acorn" gives "Launch Acorn File" and "Get Acorn
            // Software".
            const QString name = mdlFileFormat::DropLineBreaks(m_args.description);
            chkFTMFile->setText(QStringLiteral("Launch ") + name + QStringLiteral(" File"));
            chkInstallFTM->setText(QStringLiteral("Get ") + name + QStringLiteral(" Software"));
        }
        // The link box only with an address to go to.
        chkInstallFTM->setVisible(!JumpstartSoftwareAddress(m_args).isEmpty());
        // File and folder names are appended directly to this path, so it has to end with a
        // separator.
        const QString files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
        chkFTMFile->setVisible(false);
        const QString data = JumpstartFamilyFileTag(m_args);
        // The launch box appears only if the file really is in the project's files folder.
        // Otherwise m_familyFileTag stays empty and Choices reports the button as not wanted.
        if (!data.isEmpty() && cv::fs::IsFile(files + data)) {
            chkFTMFile->setVisible(true);
            m_familyFileTag = data;
        }
        // Unlike the launch box this one is always offered. Without a scrapbook folder on disk it
        // keeps the wider caption and an empty m_scrapbookTag; with one, both the caption and the
        // tag change together.
        chkScrapbook->setText(QStringLiteral("Browse Entire Project"));
        const QString scrapbook = JumpstartScrapbookTag(m_args);
        if (!scrapbook.isEmpty() && cv::fs::IsFolder(files + scrapbook)) {
            chkScrapbook->setText(
                source == QLatin1String("Brinmoor") ? QStringLiteral("View Multimedia Items") : QStringLiteral("View Scrapbook"));
            m_scrapbookTag = scrapbook;
        }
        mdlRaredo::MakeFolderPath(mdlRaredo::TempFolderKind, CurrentProject);
        txtTitle->setText(ProjectState.ProjectTitle);
        txtCredits->setText(QStringLiteral("Compiled by ") + ProjectState.ProjectAuthor);
        // Takes WizardStep from 0 to 1. Next stays disabled because the template list is still
        // empty; ListClicked enables it once a template is picked.
        SetStep(1);
        tmrLoadTemplates->SetEnabled(true);
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("load"), e);
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmMenuJumpstart::~frmMenuJumpstart()
{
    mdlKNVL::FormUnloaded(this);
}

// Makes one page and stores it at pctPanel[index], where index is the step number less one. All
// pages share the same rectangle and start hidden, so SetStep must show exactly one. The dialog
// owns the panel as its Qt parent.
QWidget* frmMenuJumpstart::NewPanel(int index, const QString& heading, const QString& heading2)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("NeedsShadow"));
    panel->setGeometry(45, 40, 409, 361);
    panel->setAutoFillBackground(true);
    QPalette dark = panel->palette();
    dark.setColor(QPalette::Window, kPanel);
    panel->setPalette(dark);
    int top = 10;
    // Empty headings take no room. With two, the lines sit at 10 and 36 and end at 60, above page
    // 1's caption at 70; page 5 passes an empty one and gets none.
    for (const QString& text : {heading, heading2}) {
        if (text.isEmpty())
            continue;
        auto* label = new QLabel(text, panel);
        label->setGeometry(0, top, 409, 24);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; font-size: 12pt; }"));
        top += 26;
    }
    panel->hide();
    pctPanel[index] = panel;
    return panel;
}

// Fills page 1 with one thumbnail for each folder under the jump-start folder. The item's text is
// the folder's name, and its tag is the folder's path, which Choices later hands to the builder as
// the template.
void frmMenuJumpstart::tmrLoadTemplates_Timer()
{
    tmrLoadTemplates->SetEnabled(false);
    try {
        const QString root = mdlRaredo::GetFolder(mdlRaredo::JumpStartsFolderKind, CurrentProject);
        const cv::fs::Listing listing = cv::fs::List(root, QStringLiteral("*"), cv::fs::ListFlag::Folders);
        imgList->Clear();
        // Hidden while it fills, so the list is not redrawn for each added thumbnail.
        imgList->hide();
        for (const cv::fs::Entry& entry : listing.entries) {
            const QString folder = root + entry.name + QLatin1Char('/');
            // A nonzero answer means the thumbnail was not added. Such a folder is passed over
            // without a message, so a folder lacking a readable FrontPageThumb.jpg is simply not
            // offered as a template.
            if (imgList->AddFromFile(folder + QStringLiteral("FrontPageThumb.jpg"), 32, 0, 1) != 0)
                continue;
            // Relies on a successful add going to the end: with three items the new one is at
            // index 2.
            cv::ThumbnailItem item = imgList->Item(imgList->Count() - 1);
            // The tag ends with '/', so file names can be appended to it directly.
            item.SetText(entry.name);
            item.SetTag(folder);
        }
        imgList->show();
        pctLoading->hide();
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("tmrLoadTemplates"), e);
    }
}

// Fills page 3 once, on the first visit. It looks exactly one level down: at the files inside each
// subfolder of the project's files folder, but not at files lying directly in that folder or in
// deeper ones.
void frmMenuJumpstart::tmrLoadingPictures_Timer()
{
    tmrLoadingPictures->SetEnabled(false);
    const QString files = mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject);
    imgListPic->Clear();
    imgListPic->hide();
    const cv::fs::Listing folders = cv::fs::List(files, QStringLiteral("*"), cv::fs::ListFlag::Folders);
    for (const cv::fs::Entry& f : folders.entries) {
        const QString folder = files + f.name + QLatin1Char('/');
        const cv::fs::Listing entries = cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Files);
        for (const cv::fs::Entry& e : entries.entries) {
            if (mdlKNVL::GetFileClass(e.name) != mdlKNVL::FileClass::Picture)
                continue;
            const QString path = folder + e.name;
            // The small thumbnail's name keeps the picture's own extension: Beach.jpg is looked up
            // as THUMBS/Beach.jpg.KNVL_SmallThumb.jpg. If it isn't there the full picture is
            // loaded instead, which is slower but shows the same thing.
            const QString small = folder + QStringLiteral("THUMBS/") + e.name + QStringLiteral(".KNVL_SmallThumb.jpg");
            // An unreadable picture is reported with its path and skipped, and the loop goes on
            // with the next one.
            if (imgListPic->AddFromFile(cv::fs::IsFile(small) ? small : path, 32, 0, 1) != 0) {
                cv::ReportError(QStringLiteral("tmrLoadingPictures"), cv::ErrFileNotFound,
                    QStringLiteral("The picture could not be read."), QStringLiteral("\r\n") + path);
                continue;
            }
            // The tag is the full picture's path even when the small thumbnail is displayed,
            // because the tag is what Choices passes to the build.
            imgListPic->Item(imgListPic->Count() - 1).SetTag(path);
        }
    }
    imgListPic->show();
    pctLoading2->hide();
    // A project without pictures must not block the wizard, so the note is shown and Next is
    // opened with nothing selected.
    if (imgListPic->Count() == 0) {
        pctNoPictures->show();
        pctNoPictures->raise();
        cmdNext->setEnabled(true);
    }
    // Set only after the fill, so ListClicked ignores selection changes raised while the list is
    // cleared and loaded. From here on SetStep(3) no longer starts the timer, and a picture picked
    // earlier survives Back and Next.
    PicturesLoaded = true;
    // Covers page 3 being on screen already. If the user went Back in the meantime, SetStep(3)
    // reads PicturesLoaded on the next visit.
    if (WizardStep == 3)
        cmdNext->setEnabled(true);
}

// Ties Next to the selection, but only for the list on the page being shown. A change in the other
// list, or in the pictures before loading is done, leaves the button alone.
void frmMenuJumpstart::ListClicked(cv::ThumbnailList* list)
{
    if ((list == imgList && WizardStep == 1) || (list == imgListPic && WizardStep == 3 && PicturesLoaded))
        cmdNext->setEnabled(list->SelectedCount() > 0);
}

// Shows page theStep, from 1 to 5, and sets the buttons for it. The caption is reset to Next each
// time because pages 4 and 5 change it to Finish. Steps 1 to 4 only switch pages; step 5 also runs
// the build before it returns.
void frmMenuJumpstart::SetStep(int theStep)
{
    try {
        for (QWidget* p : pctPanel)
            p->hide();
        cmdNext->setText(QStringLiteral("&Next >"));
        pctPanel[theStep - 1]->show();
        switch (theStep) {
        case 1:
            cmdBack->setEnabled(false);
            // On a return from page 2 the earlier template is still selected, so Next is live
            // straight away.
            cmdNext->setEnabled(imgList->SelectedCount() > 0);
            break;
        case 2:
            cmdBack->setEnabled(true);
            cmdNext->setEnabled(true);
            break;
        case 3:
            cmdBack->setEnabled(true);
            // On the first visit Next waits for tmrLoadingPictures_Timer, which enables it when
            // the list is full.
            cmdNext->setEnabled(PicturesLoaded);
            if (!PicturesLoaded) {
                pctNoPictures->hide();
                tmrLoadingPictures->SetEnabled(true);
            }
            break;
        case 4:
            cmdBack->setEnabled(true);
            cmdNext->setEnabled(true);
            cmdNext->setText(QStringLiteral("&Finish"));
            break;
        default: {
            cmdBack->setEnabled(false);
            cmdNext->setEnabled(false);
            cmdNext->setText(QStringLiteral("&Finish"));
            Label8->setText(QStringLiteral("Working..."));
            // Recorded before the build because the returns below skip the assignment at the end.
            // cmdBack_Click depends on finding 5 here after a failed build.
            WizardStep = theStep;
            // Paints at once. The build runs inside this call, so an ordinary queued repaint would
            // have to wait for the event loop and the Working page might not be seen.
            repaint();
            const bool built = m_builder.JumpstartTheMenu(Choices(), m_args);
            // A normal start is finished here: the flag is set before accept() ends exec(), and
            // StartMenuJumpstart reads it. After an import the code goes on to the Finished page,
            // and the flag is set only when Finish is pressed.
            if (built && !m_args.afterImport) {
                JumpstartBuilt = 1;
                accept();
                return;
            }
            // A failed build stays on Working: only Back and Cancel lead on.
            if (!built) {
                cmdBack->setEnabled(true);
                return;
            }
            Label8->setText(QStringLiteral("Finished!"));
            Label9->setText(QStringLiteral("Your menu has been created.  Click \"Finish\" to exit this wizard and open your "
                                           "new menu in the Menu Designer.\r\n\r\nHere you can add or change things to make "
                                           "your menu just how you like it."));
            cmdCancel->setEnabled(false);
            // The button already reads Finish. Pressing it runs case 5 of cmdNext_Click.
            cmdNext->setEnabled(true);
            break;
        }
        }
        WizardStep = theStep;
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("SetStep"), e);
    }
}

// Takes a fresh snapshot of all the pages. It is used twice: by cmdNext_Click to see if any button
// was ticked, and by SetStep for the build.
JumpstartChoices frmMenuJumpstart::Choices() const
{
    JumpstartChoices c;
    c.templateFolder = imgList->SelectedItemAt(0).Tag();
    c.picturePath = imgListPic->SelectedItemAt(0).Tag();
    c.title = txtTitle->text();
    c.credits = txtCredits->text();
    // Uses isHidden() rather than isVisible() because the build calls this when page 4 is already
    // hidden. isVisible() would then be false for every box on it, while isHidden() is true only
    // for a box that was itself hidden at load.
    c.familyFile = !chkFTMFile->isHidden() && chkFTMFile->isChecked();
    c.familyFileTag = m_familyFileTag;
    c.scrapbook = chkScrapbook->isChecked();
    c.scrapbookTag = m_scrapbookTag;
    c.getSoftware = !chkInstallFTM->isHidden() && chkInstallFTM->isChecked();
    c.email = chkEmail->isChecked();
    c.emailText = txtEmail->text();
    c.web = chkWeb->isChecked();
    c.webText = txtWeb->text();
    c.search = chkSearch->isChecked();
    return c;
}

// Pages 1 to 3 simply move on, since Next is disabled where something is still needed. Page 4
// checks its input first, and page 5 is the Finish after an import.
void frmMenuJumpstart::cmdNext_Click()
{
    try {
        switch (WizardStep) {
        case 1:
        case 2:
        case 3:
            SetStep(WizardStep + 1);
            return;
        case 4: {
            // Written back to the fields, not just to local copies, because Choices reads the
            // fields again for the build.
            txtEmail->setText(txtEmail->text().trimmed());
            txtWeb->setText(txtWeb->text().trimmed());
            const QString mail = txtEmail->text(), web = txtWeb->text();
            // A light test only: "a@b" passes, while "a at b" fails for want of an '@' and for its
            // spaces. An unticked box is not checked, so text left in its field doesn't hold the
            // user up.
            if (chkEmail->isChecked() && (!mail.contains(QLatin1Char('@')) || mail.isEmpty() || mail.contains(QLatin1Char(' ')))) {
                txtEmail->setFocus();
                cv::ShowMessage(QStringLiteral("Please enter a valid e-mail address."), cv::PromptIcon::Exclamation);
                return;
            }
            // Asks for a dot and no spaces; no scheme is required, so "my.site" is enough.
            if (chkWeb->isChecked() && (!web.contains(QLatin1Char('.')) || web.isEmpty() || web.contains(QLatin1Char(' ')))) {
                txtWeb->setFocus();
                cv::ShowMessage(QStringLiteral("Please enter a valid web address."), cv::PromptIcon::Exclamation);
                return;
            }
            const JumpstartChoices c = Choices();
            const bool any = c.familyFile || c.scrapbook || c.getSoftware || c.email || c.web || c.search;
            // The question comes up only if nothing is ticked, as && stops before Ask otherwise.
            // Any answer but Yes stays on page 4.
            if (!any
                && cv::Ask(QStringLiteral("You haven't selected any buttons for your menu.  Are you sure?"),
                       cv::PromptButtons::YesNo, cv::PromptIcon::Question)
                    != cv::PromptAnswer::Yes)
                return;
            SetStep(5);
            return;
        }
        // Reached only after a successful build for an import: SetStep disables Next on entering
        // page 5 and enables it again just in that case.
        case 5:
            JumpstartBuilt = 1;
            // Ends the modal loop but not this function. exec() returns to StartMenuJumpstart only
            // when this handler is done, so the members used below are still alive.
            accept();
            // If the designer window is already loaded, neither it nor the hint is brought up
            // again.
            if (!mdlKNVL::IsFormLoaded(QStringLiteral("mdiFrontPage"))) {
                if (openDesignerOnTemp)
                    openDesignerOnTemp();
                else
                    OpenImageDesigner(0, true);
                cv::ShowMessage(QStringLiteral("Here you can add to, rearrange, or otherwise change your menu.\r\n\r\n"
                                               "When you are satisfied, save and close."),
                    cv::PromptIcon::Information);
            }
            return;
        default:
            return;
        }
    } catch (const std::exception& e) {
        cv::ReportException(QStringLiteral("cmdNext"), e);
    }
}

// Does nothing on page 1. On page 5 the enabled state of Back tells a failed build from a running
// or finished one, since SetStep enables it there only on failure.
void frmMenuJumpstart::cmdBack_Click()
{
    if (WizardStep >= 2 && WizardStep <= 4)
        SetStep(WizardStep - 1);
    else if (WizardStep == 5 && cmdBack->isEnabled())
        SetStep(4); // after a failed build
}

// After a Yes JumpstartBuilt is still 0, so StartMenuJumpstart answers false.
void frmMenuJumpstart::cmdCancel_Click()
{
    if (cv::Ask(QStringLiteral("Are you sure you want to cancel your menu jump start?"), cv::PromptButtons::YesNo,
            cv::PromptIcon::Question)
        == cv::PromptAnswer::Yes)
        reject();
}

void frmMenuJumpstart::keyPressEvent(QKeyEvent* event)
{
    // Without this QDialog would reject at once on Esc, skipping the question.
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Clears a field as it gains the focus, but only if it still holds the placeholder, so typed text
// is kept. The event is then passed on and the field takes the focus as usual.
bool frmMenuJumpstart::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtEmail && txtEmail->text() == kEmailPlaceholder)
            txtEmail->clear();
        if (watched == txtWeb && txtWeb->text() == kWebPlaceholder)
            txtWeb->clear();
    }
    return QDialog::eventFilter(watched, event);
}

// Takes the arguments by value so the default can be filled in without touching the caller's copy.
// The wizard lives on the stack and is still there after exec(), when its flag is read.
bool StartMenuJumpstart(JumpstartArguments args, QWidget* parent)
{
    if (args.sourceProgram.isEmpty())
        args.sourceProgram = QStringLiteral("nobody");
    frmMenuJumpstart wizard(args, parent);
    wizard.exec();
    return wizard.JumpstartBuilt > 0;
}

} // namespace cv::menu
