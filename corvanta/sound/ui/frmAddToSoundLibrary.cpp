/*
 * Asks for a category and a short description and copies theSoundFile into the sound library under
 * them. The constructor builds the controls and lists the existing categories, and CheckEnables
 * then keeps the boxes and the OK button in step with the answers. cmdOK_Click relies on that
 * state, checks the names, makes a new category's folder and copies the file. A refused name or a
 * raised error leaves the window open with the answers still in it.
 */
#include "frmAddToSoundLibrary.h"

#include "FileSystem.h"
#include "Prompt.h"
#include "RaisedError.h"
#include "SoundLibrary.h"
#include "Twips.h"
#include "mdlGeneralTheme.h"
#include "mdlKNVL.h"
#include "mdlKNVLForms.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoLookup.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {
const QString kUntitled = QStringLiteral("(untitled)");

// Tells a real answer from an empty box or the placeholder. Outer blanks and capitals do not
// matter, so " (Untitled) " counts as not typed, just like "".
bool Typed(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t.compare(kUntitled, Qt::CaseInsensitive) != 0;
}

void SayBadName(const QString& what)
{
    cv::ShowMessage(QStringLiteral("Please type a ") + what
            + QStringLiteral(" that can be a file name: without \\ / : * ? \" < > |, not \".\" or \"..\", "
                             "and not ending in a dot."),
        cv::PromptIcon::Exclamation);
}
} // namespace

frmAddToSoundLibrary::frmAddToSoundLibrary(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAddToSoundLibrary"));
    setWindowTitle(QStringLiteral("Add to sound library"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(cv::TwipsToPixels(5400), cv::TwipsToPixels(4700));

    optExisting = new QRadioButton(QStringLiteral("Use &existing category"), this);
    optExisting->setObjectName(QStringLiteral("optExisting"));
    optExisting->setGeometry(cv::TwipsToRect(240, 180, 4800, 300));
    optExisting->setChecked(true);
    lstCategories = new QListWidget(this);
    lstCategories->setObjectName(QStringLiteral("lstCategories"));
    lstCategories->setGeometry(cv::TwipsToRect(540, 510, 4560, 1500));
    optNew = new QRadioButton(QStringLiteral("Create &new category"), this);
    optNew->setObjectName(QStringLiteral("optNew"));
    optNew->setGeometry(cv::TwipsToRect(240, 2100, 4800, 300));
    txtNewCategory = new QLineEdit(kUntitled, this);
    txtNewCategory->setObjectName(QStringLiteral("txtNewCategory"));
    txtNewCategory->setGeometry(cv::TwipsToRect(540, 2430, 4560, 330));
    txtNewCategory->setEnabled(false);
    lblDescription = new QLabel(QStringLiteral("Short &Description"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setGeometry(cv::TwipsToRect(240, 2940, 4800, 270));
    txtDescription = new QLineEdit(kUntitled, this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    txtDescription->setGeometry(cv::TwipsToRect(540, 3240, 4560, 330));
    lblDescription->setBuddy(txtDescription);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(cv::TwipsToRect(2640, 3960, 1155, 375));
    cmdOK->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(cv::TwipsToRect(3945, 3960, 1155, 375));

    connect(lstCategories, &QListWidget::itemSelectionChanged, this, &frmAddToSoundLibrary::CheckEnables);
    // clicked comes from the user's choice and not from setChecked, so the constructor can preset
    // an option without moving the focus.
    connect(optExisting, &QRadioButton::clicked, this, [this] {
        CheckEnables();
        lstCategories->setFocus();
    });
    connect(optNew, &QRadioButton::clicked, this, [this] {
        CheckEnables();
        txtNewCategory->setFocus();
    });
    for (QLineEdit* box : {txtNewCategory, txtDescription}) {
        connect(box, &QLineEdit::textChanged, this, &frmAddToSoundLibrary::CheckEnables);
        box->installEventFilter(this);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmAddToSoundLibrary::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAddToSoundLibrary::cmdCancel_Click);

    mdlKNVL::FormLoaded(this);
    for (const QString& name : SoundLibrary::Categories(SoundLibrary::LibraryFolder()))
        lstCategories->addItem(name);
    // With no category to offer, the list shows a placeholder row and the choice is fixed on a new
    // category. Disabling optExisting matters beyond its look: CheckEnables reads it and keeps the
    // list disabled, so "(empty)" cannot be taken for a category name.
    if (lstCategories->count() == 0) {
        lstCategories->addItem(QStringLiteral("(empty)"));
        lstCategories->setEnabled(false);
        optNew->setChecked(true);
        optExisting->setEnabled(false);
    }
    // setChecked sends no clicked signal, so the boxes are brought in line with the preset option
    // by hand.
    CheckEnables();
    mdlGeneralTheme::ApplyFormTheme(this);
}

frmAddToSoundLibrary::~frmAddToSoundLibrary()
{
    // Pairs with FormLoaded in the constructor.
    mdlKNVL::FormUnloaded(this);
}

void frmAddToSoundLibrary::CheckEnables()
{
    const bool useNew = optNew->isChecked();
    txtNewCategory->setEnabled(useNew);
    lstCategories->setEnabled(!useNew && optExisting->isEnabled());
    // A description is needed in both modes; a new category must also be typed, an existing one
    // selected. With "Bell" as the description and no row selected, OK stays grey.
    bool ok = Typed(txtDescription->text());
    if (useNew)
        ok = ok && Typed(txtNewCategory->text());
    else
        ok = ok && optExisting->isEnabled() && !lstCategories->selectedItems().isEmpty();
    cmdOK->setEnabled(ok);
}

void frmAddToSoundLibrary::cmdOK_Click()
{
    // The Enter key and outside callers come here without a click on the button, so its state is
    // tested again. The code below counts on it: with an existing category, an enabled OK means
    // that a row is selected.
    if (!cmdOK->isEnabled())
        return;
    try {
        const QString library = SoundLibrary::LibraryFolder();
        QString category;
        if (optNew->isChecked()) {
            category = txtNewCategory->text().trimmed();
            if (!SoundLibrary::IsAcceptableName(category)) {
                SayBadName(QStringLiteral("category name"));
                return;
            }
        } else {
            // value(0) would be a null pointer for an empty selection; the test at the top rules
            // that out.
            category = lstCategories->selectedItems().value(0)->text();
        }
        const QString description = txtDescription->text().trimmed();
        if (!SoundLibrary::IsAcceptableName(description)) {
            SayBadName(QStringLiteral("description"));
            return;
        }
        // An empty path means that no target could be formed from these names, and it is answered
        // like a bad description.
        const QString target = SoundLibrary::TargetFor(library, category, description, theSoundFile);
        if (target.isEmpty()) {
            SayBadName(QStringLiteral("description"));
            return;
        }
        // The folder is made after both names have passed, so a refused description leaves no
        // empty category behind. The path is joined without a separator and relies on the library
        // folder ending with one.
        if (optNew->isChecked()) {
            // A category that exists already (in any capitals) is used as it is.
            const cv::fs::Result made = cv::fs::MakeFolders(library + category);
            if (!made.ok)
                throw cv::RaisedError(made.errorNumber, QStringLiteral("SoundLibraryOK"), made.message + QStringLiteral(": ") + made.path);
        }
        // This has to be asked before the copy: afterwards, a file at the target could be either
        // the old one or the new one.
        const bool existed = cv::fs::IsFile(target);
        const bool copied = mdlRaredo::CopyFileWithRetry(theSoundFile, target);
        // A replacement the user declined is no failure; anything else is said.
        if (!copied && !(existed && cv::fs::IsFile(target)))
            cv::ShowMessage(QStringLiteral("The sound could not be added to the sound library:\r\n") + target,
                cv::PromptIcon::Exclamation);
        // This is reached after a failed copy too, so Accepted does not tell the caller that the
        // sound was added.
        done(QDialog::Accepted);
    } catch (const cv::RaisedError& e) {
        mdlRaredo::LogError(qint32(e.number()), e.description(), QStringLiteral("SoundLibraryOK"), QString(), false);
    } catch (const std::exception& e) {
        mdlRaredo::LogError(5, QString::fromUtf8(e.what()), QStringLiteral("SoundLibraryOK"), QString(), false);
    }
}

void frmAddToSoundLibrary::cmdCancel_Click()
{
    done(QDialog::Rejected);
}

bool frmAddToSoundLibrary::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    // The selection waits for the next turn of the event loop, because a mouse press that brings
    // the focus goes on to place the cursor and would undo it at once. With the box as context,
    // the call is dropped if the box is destroyed first.
    if (box && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    // When trimming changes the text, textChanged runs CheckEnables again.
    if (box && event->type() == QEvent::FocusOut)
        box->setText(box->text().trimmed());
    return QDialog::eventFilter(watched, event);
}

void frmAddToSoundLibrary::keyPressEvent(QKeyEvent* event)
{
    // Enter is used up even while OK is grey, so QDialog's own handling, which clicks its default
    // button, does not see it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (cmdOK->isEnabled())
            cmdOK_Click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAddToSoundLibrary::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    mdlGeneralTheme::ApplyFormTheme(this);
}
