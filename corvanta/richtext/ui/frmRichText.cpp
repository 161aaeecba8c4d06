/*
 * Edits one rich text in a dialog, taken from the file named by theFile or, when that is empty,
 * from the shared RichTextBuffer. theFile has to be set before Form_Load, which fills the box;
 * after that the selection sets the tools and the tools format the selection. OK and a Yes on
 * closing both go through Save, which writes back to where the text came from. m_updating keeps
 * the size box from acting while the tools are being set, and m_closedByOK keeps closeEvent from
 * asking after an OK. RichTextWindow installs itself for the callers and runs a new dialog for
 * each Show.
 */
#include "frmRichText.h"

#include "AtomicFile.h"
#include "ColorChooser.h"
#include "ErrorReport.h"
#include "Prompt.h"
#include "RichTextBox.h"
#include "TextCodec.h"
#include "frmFonts.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoWindows.h"
#include "HelpKey.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace {

constexpr int kHelpContext = 1450;
// The trailing values hold the same bytes in blue, green, red order.
const QColor kBack(0xE8, 0xDC, 0xC4);  // &H00C4DCE8&
const QColor kPanel(0x3D, 0x5E, 0x6D); // &H006D5E3D&
// At 15 twips to the pixel: 10170 / 15 = 678 and 6855 / 15 = 457.
const QSize kFirstSize(678, 457);      // 10170 x 6855 twips

// Built on first use with the real font dialog, which stays until SetFontChooser puts another
// function in its place.
frmRichText::FontChooser& Chooser()
{
    static frmRichText::FontChooser chooser = [](const QString& current, QWidget* owner) {
        return frmFonts::Choose(current, owner);
    };
    return chooser;
}

void PaintBack(QWidget* w, const QColor& back)
{
    // Without this a child widget does not paint its palette's Window colour.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    w->setPalette(p);
}

QToolButton* ToolButton(QWidget* parent, const QString& name, const QString& text, const QString& tip, bool checkable)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(tip);
    b->setCheckable(checkable);
    b->setFixedSize(26, 26);
    return b;
}

// Settings keep colours as red + 256 * green + 65536 * blue.
qint32 ToSetting(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }
// The reverse of ToSetting. Red 255, green 128, blue 0 is stored as 255 + 256 * 128 = 33023; the
// lowest byte gives back 255, the next 128 and the third 0.
QColor FromSetting(qint32 v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

} // namespace

void frmRichText::SetFontChooser(FontChooser chooser)
{
    // An empty function means the real dialog again; stored as it is, it would make the call in
    // cmdFont_Click throw.
    Chooser() = chooser ? std::move(chooser) : [](const QString& current, QWidget* owner) {
        return frmFonts::Choose(current, owner);
    };
}

frmRichText::frmRichText(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRichText"));
    setWindowTitle(QStringLiteral("Text Editor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    PaintBack(this, kBack);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    PaintBack(Picture1, kPanel);

    Picture2 = new QWidget(Picture1);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setGeometry(10, 8, 170, 26);
    PaintBack(Picture2, Qt::white);
    Picture2->setToolTip(QStringLiteral("Click the button on the right to select a font."));
    lblFont = new QLabel(QStringLiteral("Arial"), Picture2);
    lblFont->setObjectName(QStringLiteral("lblFont"));
    lblFont->setGeometry(4, 0, 164, 26);
    lblFont->setToolTip(Picture2->toolTip());
    cmdFont = ToolButton(Picture1, QStringLiteral("cmdFont"), QStringLiteral("..."), Picture2->toolTip(), false);
    cmdFont->move(182, 8);

    cboFontSize = new QComboBox(Picture1);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setEditable(true);
    // A typed size applies to the text but is not added to the list.
    cboFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (const char* s : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72", "100"})
        cboFontSize->addItem(QString::fromLatin1(s));
    // No signal is connected yet, which matters because richText does not exist at this point and
    // cboFontSize_Change would write to it.
    cboFontSize->setEditText(QStringLiteral("10"));
    cboFontSize->setToolTip(QStringLiteral("Click to select a text size."));
    cboFontSize->setGeometry(216, 8, 60, 26);

    pctColor = new QLabel(Picture1);
    pctColor->setObjectName(QStringLiteral("pctColor"));
    pctColor->setGeometry(284, 8, 26, 26);
    pctColor->setToolTip(QStringLiteral(" Click here to select the color. "));
    pctColor->setCursor(Qt::PointingHandCursor);
    // Also fills m_swatch, the colour the chooser starts from until a selection reports its own.
    SetSwatch(QColor(0x40, 0x40, 0x40));

    chkBold = ToolButton(Picture1, QStringLiteral("chkBold"), QStringLiteral("B"), QStringLiteral("Bold"), true);
    chkItalic = ToolButton(Picture1, QStringLiteral("chkItalic"), QStringLiteral("I"), QStringLiteral("Italic"), true);
    chkUnderline
        = ToolButton(Picture1, QStringLiteral("chkUnderline"), QStringLiteral("U"), QStringLiteral("Underline"), true);
    {
        QFont f = chkBold->font();
        f.setBold(true);
        chkBold->setFont(f);
        f = chkItalic->font();
        f.setItalic(true);
        chkItalic->setFont(f);
        f = chkUnderline->font();
        f.setUnderline(true);
        chkUnderline->setFont(f);
    }
    const char* justifyTips[3] = {"Left Justify (if more than one line of text)", "Center (if more than one line of text)",
        "Right Justify (if more than one line of text)"};
    const char* justifyText[3] = {"\u2261L", "\u2261C", "\u2261R"};
    // The index means left, centre, right, in the same order as in optJustify_Click and
    // richText_SelChange.
    for (int i = 0; i < 3; ++i)
        optJustify[static_cast<size_t>(i)] = ToolButton(Picture1, QStringLiteral("optJustify_%1").arg(i),
            QString::fromUtf8(justifyText[i]), QString::fromLatin1(justifyTips[i]), true);
    chkBullet = ToolButton(Picture1, QStringLiteral("chkBullet"), QString::fromUtf8("\u2022"), QStringLiteral("Bullets"), true);
    // Buttons are 26 wide and set 28 apart, with 8 more between groups: styles at 320, 348 and
    // 376, alignment at 412, 440 and 468, bullets at 504.
    int x = 320;
    for (QToolButton* b : {chkBold, chkItalic, chkUnderline}) {
        b->move(x, 8);
        x += 28;
    }
    x += 8;
    for (QToolButton* b : optJustify) {
        b->move(x, 8);
        x += 28;
    }
    x += 8;
    chkBullet->move(x, 8);

    richText = new cv::RichTextBox(Picture1);
    richText->setObjectName(QStringLiteral("richText"));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Click here to save your changes."));
    // QDialog lets Enter press an auto-default button, so Enter in the size box could otherwise
    // close the window.
    cmdOK->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setToolTip(QStringLiteral("Click here to cancel your changes."));
    cmdCancel->setAutoDefault(false);
    imgHelpSmall = new QLabel(this);
    imgHelpSmall->setObjectName(QStringLiteral("imgHelpSmall"));
    imgHelpSmall->setPixmap(QPixmap(QStringLiteral(":/pictures/theme/help.png")));
    imgHelpSmall->setCursor(Qt::PointingHandCursor);

    connect(richText, &cv::RichTextBox::SelChange, this, [this] { richText_SelChange(); });
    // setChecked does not emit clicked, so richText_SelChange can tick these buttons without
    // starting a command. The numbers are the cases in chkStyle_Click.
    connect(chkBold, &QToolButton::clicked, this, [this] { chkStyle_Click(0); });
    connect(chkItalic, &QToolButton::clicked, this, [this] { chkStyle_Click(1); });
    connect(chkUnderline, &QToolButton::clicked, this, [this] { chkStyle_Click(2); });
    connect(chkBullet, &QToolButton::clicked, this, [this] { chkStyle_Click(3); });
    for (int i = 0; i < 3; ++i)
        connect(optJustify[static_cast<size_t>(i)], &QToolButton::clicked, this, [this, i] { optJustify_Click(i); });
    connect(cboFontSize, &QComboBox::editTextChanged, this, [this](const QString& t) { cboFontSize_Change(t); });
    // Picking the entry already shown does not change the edit text, so only this signal applies
    // it, for example to a selection of mixed sizes, for which the box still shows an earlier
    // number.
    connect(cboFontSize, &QComboBox::textActivated, this, [this](const QString& t) {
        cboFontSize_Change(t);
        richText->setFocus();
    });
    connect(cmdFont, &QToolButton::clicked, this, [this] { cmdFont_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Labels and plain widgets have no clicked signal, and the text box gets its mouse events on
    // its viewport, so eventFilter watches them all.
    for (QWidget* w : {static_cast<QWidget*>(lblFont), Picture2, static_cast<QWidget*>(pctColor),
             static_cast<QWidget*>(imgHelpSmall), richText->viewport()})
        w->installEventFilter(this);
    mdlRaredo::AddHelpKey(this, kHelpContext);

    // Its first size is also its smallest.
    resize(kFirstSize);
    setMinimumSize(kFirstSize);
    // A hidden widget gets its resize event only when it is shown, so the controls are placed once
    // by hand.
    Layout();
}

frmRichText::~frmRichText() = default;

// Buffer mode has no path and so is never plain text. Case is ignored: NOTES.TXT counts as well.
bool frmRichText::IsPlainTextFile() const
{
    return !theFile.isEmpty() && mdlKNVL::GetExtension(theFile).compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
}

void frmRichText::Form_Load()
{
    m_closedByOK = false;
    try {
        if (!theFile.isEmpty()) {
            QFile f(theFile);
            if (!f.open(QIODevice::ReadOnly))
                throw std::runtime_error(f.errorString().toStdString());
            const QByteArray bytes = f.readAll();
            // readAll returns what it has even after an error, so without this check a cut-off
            // document would be loaded as if it were whole.
            if (f.error() != QFileDevice::NoError)
                throw std::runtime_error(f.errorString().toStdString());
            // A text file stays text: its content is never taken for markup.
            if (IsPlainTextFile())
                richText->SetText(cv::TextCodec::DecodeStored(bytes));
            else
                richText->SetTextRTF(cv::TextCodec::DecodeStored(bytes));
        } else {
            richText->SetTextRTF(RichTextEditor::RichTextBuffer);
        }
        richText->document()->setModified(false);
    } catch (const std::exception& e) {
        cv::ReportError(QStringLiteral("Form_Load"), cv::ErrPathFileAccess, QString::fromUtf8(e.what()), QString());
    }
    // Runs after a failed load too, so the tools match whatever the box holds.
    richText_SelChange();
}

void frmRichText::SetSwatch(const QColor& colour)
{
    m_swatch = colour;
    pctColor->setStyleSheet(QStringLiteral("background: %1; border: 1px solid white;").arg(colour.name()));
}

// Copies the selection's formatting to the tools. Where the selection is mixed the box gives no
// value: the style and bullet buttons then show unticked, while colour, font, size and alignment
// keep what they showed before.
void frmRichText::richText_SelChange()
{
    // setEditText below fires editTextChanged; without the flag cboFontSize_Change would write the
    // size back into the text.
    m_updating = true;
    chkBold->setChecked(richText->SelBold().value_or(false));
    chkItalic->setChecked(richText->SelItalic().value_or(false));
    chkUnderline->setChecked(richText->SelUnderline().value_or(false));
    if (const std::optional<QColor> c = richText->SelColor())
        SetSwatch(*c);
    if (const std::optional<QString> f = richText->SelFontName())
        lblFont->setText(*f);
    // A whole size shows without a fraction: 24.0 becomes 24, while 10.5 stays 10.5.
    if (const std::optional<double> s = richText->SelFontSize())
        cboFontSize->setEditText(QString::number(*s));
    chkBullet->setChecked(richText->SelBullet().value_or(false));
    if (const std::optional<cv::RichTextBox::Alignment> a = richText->SelAlignment()) {
        // Whatever is neither left nor centre counts as right.
        const int index = *a == cv::RichTextBox::AlignLeft ? 0 : *a == cv::RichTextBox::AlignCentre ? 1 : 2;
        for (int i = 0; i < 3; ++i)
            optJustify[static_cast<size_t>(i)]->setChecked(i == index);
    }
    m_updating = false;
}

void frmRichText::chkStyle_Click(int which)
{
    if (m_updating)
        return;
    // The opposite of what the box reports, not the button's own state; a
    // mixed selection is left alone.
    std::optional<bool> now;
    switch (which) {
    case 0: now = richText->SelBold(); break;
    case 1: now = richText->SelItalic(); break;
    case 2: now = richText->SelUnderline(); break;
    default: now = richText->SelBullet(); break;
    }
    if (now) {
        switch (which) {
        case 0: richText->SetSelBold(!*now); break;
        case 1: richText->SetSelItalic(!*now); break;
        case 2: richText->SetSelUnderline(!*now); break;
        default: richText->SetSelBullet(!*now); break;
        }
    }
    // The click has already flipped the button, so its state is read back from the box; after a
    // mixed selection, where nothing was set, this unticks it again.
    richText_SelChange();
    richText->setFocus();
}

void frmRichText::optJustify_Click(int index)
{
    if (m_updating)
        return;
    static const cv::RichTextBox::Alignment kAlign[3]
        = {cv::RichTextBox::AlignLeft, cv::RichTextBox::AlignCentre, cv::RichTextBox::AlignRight};
    richText->SetSelAlignment(kAlign[index]);
    richText_SelChange();
    richText->setFocus();
}

// Runs on each change of the edit text, so typing 24 applies 2 first and then 24.
void frmRichText::cboFontSize_Change(const QString& text)
{
    if (m_updating)
        return;
    bool ok = false;
    const double points = text.trimmed().toDouble(&ok);
    // Text that does not convert, zero, negative numbers and values above 1638 leave the selection
    // alone, so a half-typed entry raises no message.
    if (!ok || points <= 0 || points > 1638)
        return;
    richText->SetSelFontSize(points);
}

void frmRichText::cmdFont_Click()
{
    const std::optional<QString> chosen = Chooser()(lblFont->text(), this);
    // No value means the chooser was cancelled. Choosing the name already shown also leaves the
    // text untouched.
    if (chosen && *chosen != lblFont->text()) {
        lblFont->setText(*chosen);
        richText->SetSelFontName(*chosen);
    }
    richText->setFocus();
}

void frmRichText::pctColor_Click()
{
    const std::optional<qint32> chosen = cv::CurrentColorChooser().ChooseColor(this, ToSetting(m_swatch));
    if (chosen) {
        // SetSwatch stores the colour in m_swatch, so it has to run before SetSelColor reads it.
        SetSwatch(FromSetting(*chosen));
        richText->SetSelColor(m_swatch);
    }
    richText->setFocus();
}

// Writes the box back to its source. False means the user refused to lose content or the write
// failed, and both callers then keep the window open.
bool frmRichText::Save()
{
    // Buffer mode does not test the length here; cmdOK_Click does so before it calls.
    if (theFile.isEmpty()) {
        RichTextEditor::RichTextBuffer = richText->TextRTF();
        return true;
    }
    // The box left this content out when it read the file. The file still has it, and writing
    // would remove it there too, hence the question.
    const QStringList dropped = richText->LastReadReport().dropped;
    if (!dropped.isEmpty()
        && cv::Ask(QStringLiteral("Some of this document's content cannot be kept by this editor (")
                + dropped.join(QStringLiteral(", "))
                + QStringLiteral(") and will be lost when it is saved.  Save anyway?"),
               cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation)
            != cv::PromptAnswer::Yes)
        return false;
    // Comes after the question, so a No leaves the file's attributes as they were.
    mdlKNVL::ClearReadOnly(theFile);
    // The new content replaces the file only once it is complete.
    const cv::WriteResult written = richText->SaveFile(theFile, !IsPlainTextFile());
    if (!written.ok) {
        // m_closedByOK tells which route led here. An error number of 0 is replaced by the general
        // path and file error.
        cv::ReportError(m_closedByOK ? QStringLiteral("cmdOK_Click") : QStringLiteral("Form_QueryUnload"),
            written.errorNumber ? written.errorNumber : cv::ErrPathFileAccess, written.message,
            QStringLiteral("The document was not saved: ") + theFile);
        return false;
    }
    return true;
}

void frmRichText::cmdOK_Click()
{
    // The limit holds in buffer mode only. Exactly 20000 characters pass; one more brings the
    // message, and the window stays open so the text can be cut.
    if (theFile.isEmpty() && RichTextEditor::IsDescriptionTooLarge(richText->TextRTF())) {
        cv::ShowMessage(RichTextEditor::DescriptionTooLargeText(), cv::PromptIcon::Exclamation);
        return;
    }
    // Set before Save, which uses it to name the route in an error report, and left set on
    // success.
    m_closedByOK = true;
    if (!Save()) {
        // Left at true, it would make the next close skip the question and lose the edits.
        m_closedByOK = false;
        return;
    }
    done(QDialog::Accepted);
}

void frmRichText::cmdCancel_Click() { close(); }

// QDialog calls this for Escape; going through close() makes Escape ask the same question as the
// close box.
void frmRichText::reject() { close(); }

// Cancel, Escape and the close box meet here. Yes saves and closes, and No closes with the buffer
// or file untouched.
void frmRichText::closeEvent(QCloseEvent* event)
{
    if (!m_closedByOK) {
        switch (cv::Ask(QStringLiteral("Save changes before closing?"), cv::PromptButtons::YesNoCancel,
            cv::PromptIcon::Question)) {
        case cv::PromptAnswer::Yes:
            if (!Save()) {
                event->ignore();
                return;
            }
            break;
        case cv::PromptAnswer::No:
            break;
        // An answer other than Yes or No counts as Cancel and keeps the window open, so the edits
        // stay in the box.
        default:
            event->ignore();
            return;
        }
    }
    event->accept();
    // The result is Rejected even after a Yes. RichTextWindow ignores it; the outcome is in the
    // buffer or the file.
    done(QDialog::Rejected);
}

// The tools keep fixed places; the panel, the text box and the bottom row follow the window. At
// 678 x 457 the panel is 662 x 401 and the text box 642 x 349.
void frmRichText::Layout()
{
    const int w = width();
    const int h = height();
    Picture1->setGeometry(8, 8, w - 16, h - 56);
    richText->setGeometry(10, 42, Picture1->width() - 20, Picture1->height() - 52);
    cmdCancel->setGeometry(w - 104, h - 38, 96, 28);
    cmdOK->setGeometry(w - 208, h - 38, 96, 28);
    imgHelpSmall->setGeometry(w - 238, h - 35, 22, 22);
}

void frmRichText::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Layout();
    mdlGeneralTheme::ApplyFormTheme(this);
}

bool frmRichText::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(event);
        if ((watched == lblFont || watched == Picture2) && m->button() == Qt::LeftButton) {
            cmdFont_Click();
            return true;
        }
        if (watched == pctColor && m->button() == Qt::LeftButton) {
            pctColor_Click();
            return true;
        }
        // The button goes out as 2 for right and 1 for others, the position in twips: 40 pixels
        // become 600. There is no return here, so the release still passes on to the text box.
        if (watched == richText->viewport())
            mdlRaredo::ShowRichTextMenu(this, richText, m->button() == Qt::RightButton ? 2 : 1, 0,
                static_cast<float>(m->position().x() * 15), static_cast<float>(m->position().y() * 15));
    }
    // Help reacts to the press, while the font and colour fields wait for the release.
    if (watched == imgHelpSmall && event->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m->button() == Qt::RightButton)
            mdlRaredo::ShowHelpID(kHelpContext);
        else
            mdlRaredo::ShowHelp(kHelpContext, kHelpContext);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// --- The callers' window --------------------------------------------------------------

RichTextWindow::RichTextWindow() { RichTextEditor::SetWindow(this); }

RichTextWindow::~RichTextWindow()
{
    // A window installed after this one stays in place.
    if (RichTextEditor::CurrentWindow() == this)
        RichTextEditor::SetWindow(nullptr);
}

// exec blocks until the dialog closes, so the buffer or file has its final content on return. A
// new dialog for each call carries no state over from the last.
void RichTextWindow::Show(QWidget* owner, const QString& theFile)
{
    frmRichText editor(owner);
    editor.theFile = theFile;
    editor.Form_Load();
    editor.exec();
}
