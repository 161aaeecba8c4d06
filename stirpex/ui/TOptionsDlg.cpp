/*
 * Builds a fixed-size dialog with four tab pages and moves settings between its controls and
 * WOptions. BindingsOf pairs the check boxes with their options, and both the loading at the end
 * of the constructor and Store walk that one table, so a new check box needs an entry there to be
 * loaded and saved. The three radio buttons are handled apart from it. OK and Cancel only close
 * the dialog; nothing reaches WOptions until Store is called.
 */
#include "TOptionsDlg.h"

#include "WOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <array>

namespace {

// The box is borrowed; its tab page owns it through Qt's parent link.
struct Binding {
    QCheckBox* box;
    int option;
};

// Rows are 16 pixels apart and 16 high, so they touch without overlapping: row 0 starts at 16, and
// row 7 starts at 128 and ends where cbDisplayRIN begins, at 144.
QCheckBox* Box(QWidget* page, const QString& caption, int row)
{
    auto* b = new QCheckBox(caption, page);
    b->move(16, 16 + 16 * row);
    b->adjustSize();
    b->setFixedHeight(16);
    return b;
}

// Each check box and the option it edits.
std::array<Binding, 16> BindingsOf(TOptionsDlg& d)
{
    // Copies the pointers as they are at the call, so every box must exist by then. The array size
    // has to match the number of entries: a size too large would leave null boxes that the loops
    // then dereference.
    return {{{d.cbOpenLastFile, WOpt::OpenLastFile}, {d.cbLoadLastFile, WOpt::LoadLastFile},
        {d.cbAutoSearch, WOpt::AutoSearch}, {d.cbFreshen, WOpt::CheckUpdates}, {d.cbUseLDS, WOpt::UseLDS},
        {d.cbAgeCalc, WOpt::AgeCalcCB}, {d.cbChrBurial, WOpt::FamBirChr}, {d.cbPopUps, WOpt::ShowIndHint},
        {d.CBNameSlash, WOpt::NameSlash}, {d.CBSurnameUpper, WOpt::NameUpper}, {d.cbDisplayPreSuf, WOpt::PreSuf},
        {d.cbChrono, WOpt::Chrono}, {d.cbDisplayRIN, WOpt::FNValueFlag}, {d.cbDisplayTagSentence, WOpt::TMGTagSent},
        {d.cbTMGEngagement, WOpt::TMGEngage}, {d.cbBRNCacheNames, WOpt::BRNCacheNames}}};
}

} // namespace

TOptionsDlg::TOptionsDlg(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(QStringLiteral("Options"));
    setFixedSize(424, 316);
    PageControl = new QTabWidget(this);
    PageControl->setGeometry(8, 8, 409, 273);

    auto* general = new QWidget;
    cbOpenLastFile = Box(general, QStringLiteral("Restore settings at startup"), 0);
    cbLoadLastFile = Box(general, QStringLiteral("Reload last file viewed"), 1);
    cbAutoSearch = Box(general, QStringLiteral("Automatic Search in Find Dialog Box"), 2);
    cbFreshen = Box(general, QStringLiteral("Check for updates (every 30 days)"), 3);
    PageControl->addTab(general, QStringLiteral("General"));

    auto* display = new QWidget;
    cbUseLDS = Box(display, QStringLiteral("Use LDS information"), 0);
    cbAgeCalc = Box(display, QStringLiteral("Use Christening/Burial dates for age calculations"), 1);
    cbChrBurial = Box(display, QStringLiteral("Use Christening/Burial if Birth/Death is missing"), 2);
    cbPopUps = Box(display, QStringLiteral("Display Individual Popups in the Family Tab"), 3);
    CBNameSlash = Box(display, QStringLiteral("Display \"/\" around Surnames"), 4);
    CBSurnameUpper = Box(display, QStringLiteral("Display Surnames in UPPERCASE"), 5);
    cbDisplayPreSuf = Box(display, QStringLiteral("Display Prefix and Suffix"), 6);
    cbChrono = Box(display, QStringLiteral("Display events in chronological order in Individual Tab"), 7);
    RGNameValue = new QGroupBox(display);
    // Its frame line runs through the middle of cbDisplayRIN, its caption.
    RGNameValue->setGeometry(21, 151, 360, 44);
    // Draws nothing; it makes the buttons exclusive and gives them the ids that loading and Store
    // use.
    RGNameValueItems = new QButtonGroup(RGNameValue);
    auto* items = new QHBoxLayout(RGNameValue);
    items->setContentsMargins(8, 14, 8, 4);
    // Ids follow the caption order, 0 to 2, and the stored option is the id plus 1. Reordering the
    // captions would change the meaning of values already saved.
    int id = 0;
    for (const char* caption : {"[RIN]", "(ID)", "{Custom ID}"}) {
        auto* rb = new QRadioButton(QLatin1String(caption), RGNameValue);
        RGNameValueItems->addButton(rb, id++);
        items->addWidget(rb);
    }
    // On the group's caption line.
    cbDisplayRIN = new QCheckBox(QStringLiteral("After an Individual's name, display to following value:"), display);
    cbDisplayRIN->move(26, 144);
    cbDisplayRIN->adjustSize();
    cbDisplayRIN->setFixedHeight(16);
    // The filled background covers the part of the frame line that passes behind the caption, and
    // raising the box keeps it above the group.
    cbDisplayRIN->setAutoFillBackground(true);
    cbDisplayRIN->raise();
    PageControl->addTab(display, QStringLiteral("Display"));

    auto* tmg = new QWidget;
    cbDisplayTagSentence = Box(tmg, QStringLiteral("Display Tag Sentence Construction Rules in Individual Tab"), 0);
    cbTMGEngagement = Box(tmg, QStringLiteral("When contructing marriages, include the Engagement Tag"), 1);
    auto* note = new QLabel(QStringLiteral("(The TMG database must be re-loaded when changed)"), tmg);
    // Row 1 ends at 48, so the note at 56 leaves a gap of 8 pixels under it.
    note->move(16, 16 + 16 * 2 + 8);
    note->adjustSize();
    PageControl->addTab(tmg, QStringLiteral("TMG"));

    auto* brinmoor = new QWidget;
    cbBRNCacheNames = Box(brinmoor, QStringLiteral("Cache Names of Individuals for faster displaying"), 0);
    auto* caching = new QLabel(QStringLiteral("Caching individual names causes slower loading time, but speeds up the "
                                              "displaying of information.  However, it requires more memory for "
                                              "this option."),
        brinmoor);
    caching->setWordWrap(true);
    caching->setGeometry(34, 40, 340, 60);
    PageControl->addTab(brinmoor, QStringLiteral("Brinmoor"));

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setGeometry(258, 286, 75, 25);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setGeometry(341, 286, 75, 25);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Runs after all four pages are built, because the table reads every box pointer.
    for (const Binding& b : BindingsOf(*this))
        b.box->setChecked(WOptions::GetBool(b.option));
    // Stored values 1 to 3 select buttons 0 to 2, so 3 checks "{Custom ID}". Anything else, such
    // as 0 or 7, falls back to the first button, so one is checked from the start.
    const int value = WOptions::GetInt(WOpt::FNValue);
    if (QAbstractButton* rb = RGNameValueItems->button(value >= 1 && value <= 3 ? value - 1 : 0))
        rb->setChecked(true);
    // Set once by hand because the signal is connected only after the boxes were loaded.
    // cbDisplayRIN is a sibling of the group and not its child, so it stays usable while the group
    // is disabled.
    RGNameValue->setEnabled(cbDisplayRIN->isChecked());
    connect(cbDisplayRIN, &QCheckBox::toggled, RGNameValue, &QWidget::setEnabled);
}

void TOptionsDlg::Store()
{
    for (const Binding& b : BindingsOf(*this))
        WOptions::SetBool(b.option, b.box->isChecked());
    // checkedId gives -1 when no button is checked; max turns that into 0, which is stored as 1.
    // The choice is saved even when cbDisplayRIN is off, so it is still there when the box is
    // ticked again.
    WOptions::SetInt(WOpt::FNValue, std::max(RGNameValueItems->checkedId(), 0) + 1);
}
