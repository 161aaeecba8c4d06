/*
 * Decides what a menu button can do and turns a dialog's input into the three fields stored on the
 * button. LoadFunction takes a stored button to a list row and input fields, FunctionOkEnabled
 * checks that input, and FunctionOkValues builds the new function, info and caption, which
 * WriteValues copies into the record. No state is kept apart from constant tables built on first
 * use. Rows are positions in the function list, while buttons store codes, so RowForFunction
 * translates on loading. The readers list passed to loading and to OK must be the same one,
 * because the reader is held as an index into it.
 */
#include "ButtonFunction.h"

#include "FileSystem.h"

#include <QHash>
#include <QRegularExpression>

namespace cv::menu {

namespace {
// These values are used as indexes into FunctionRows(), so their order must match the order of
// that list. Moving an entry in one place only would pair a row with another function's code and
// checks.
enum Row { EntireProject, Folder, SingleItem, Search, InstallReader, ToggleMusic, WebSite, Email, Exit };

// Counts any Unicode white space, so a tab or a line break fails the address checks just as a
// space does.
bool HasBlank(const QString& text)
{
    for (const QChar c : text) {
        if (c.isSpace())
            return true;
    }
    return false;
}
} // namespace

const QList<FunctionRow>& FunctionRows()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const QList<FunctionRow> rows {
        {QStringLiteral("EntireProject"), QStringLiteral("Entire Project"), FunctionEntireProject},
        {QStringLiteral("Folder"), QStringLiteral("Folder in Project"), FunctionFolder},
        {QStringLiteral("SingleItem"), QStringLiteral("Single Item in Project"), FunctionSingleItem},
        {QStringLiteral("Search"), QStringLiteral("Search Project"), FunctionSearch},
        {QStringLiteral("InstallReader"), QStringLiteral("Install Reader"), FunctionInstallReader},
        {QStringLiteral("ToggleMusic"), QStringLiteral("Toggle Music"), FunctionToggleMusic},
        {QStringLiteral("WebSite"), QStringLiteral("Web Site"), FunctionWebSite},
        {QStringLiteral("Email"), QStringLiteral("E-mail"), FunctionEmail},
        {QStringLiteral("Exit"), QStringLiteral("Exit"), FunctionExit},
    };
    return rows;
}

// Turns a stored code into a list position by a linear search; the codes need not be in row order
// or contiguous.
int RowForFunction(qint32 code)
{
    const QList<FunctionRow>& rows = FunctionRows();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].code == code)
            return i;
    }
    return -1;
}

QString HelpText(const QString& key)
{
    // Keyed by the same strings as FunctionRow::key, so a renamed key has to change in both
    // tables. An unknown key gives an empty string.
    static const QHash<QString, QString> texts {
        {QStringLiteral("EntireProject"),
            QStringLiteral("When people click on this button, a window will open up, displaying all the folders and "
                           "files of your project.  They will be able to see all your titles, descriptions, and "
                           "anything else to do with the files in your project.  This window has a built-in image "
                           "viewer, and can play sounds as well.  They will have convenient options of an automatic "
                           "slideshow, a search option, and more.")},
        {QStringLiteral("Folder"),
            QStringLiteral("This button will take you directly to a specific folder in your project, and display the "
                           "same convenient file viewer as the \"Entire Project\" function has.  This function is "
                           "essentially the same thing as \"Entire Project\", except only the selected folder (and "
                           "any subfolders under it) will be shown.")},
        {QStringLiteral("SingleItem"),
            QStringLiteral("When clicked, your button will launch the desired file directly, without any file-viewing "
                           "window appearing.  For instance, if the chosen file was a video file, the video would "
                           "start playing immediately after this button was pressed.")},
        {QStringLiteral("InstallReader"),
            QStringLiteral("When clicked, your button will launch the selected reader installation program.  You can "
                           "add to or modify this list from the Settings window.")},
        {QStringLiteral("Search"),
            QStringLiteral("This will bring up a search box where the person can type in word(s) or phrase(s) to "
                           "search for.  (This option is actually already built into the file viewer for the "
                           "\"Entire Project\" and \"Single Folder\" button functions.)")},
        {QStringLiteral("ToggleMusic"),
            QStringLiteral("If you have background music, this button will allow people to turn it on or off if "
                           "desired.  (The sound is always on by default at first.")},
        {QStringLiteral("WebSite"),
            QStringLiteral("Clicking this button will launch a web browser and take you directly to the desired web "
                           "site.")},
        {QStringLiteral("Email"),
            QStringLiteral("This button will open the default e-mail program and start an e-mail already addressed to "
                           "the desired recipient.")},
        {QStringLiteral("Exit"),
            QStringLiteral("Every menu needs an exit button!  This is how they close your project down when they're "
                           "finished using it.")},
    };
    return texts.value(key);
}

bool IsEmailAddress(const QString& text)
{
    if (text.size() < 5 || HasBlank(text))
        return false;
    // Searches from the left, so the first "@" counts. The test below rejects both a missing one
    // (-1) and one with nothing before it (0).
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at < 1)
        return false;
    const qsizetype dot = text.indexOf(QLatin1Char('.'), at + 1);
    return dot > at + 1 && dot < text.size() - 1;
}

bool IsWebAddress(const QString& text)
{
    if (text.size() < 5 || HasBlank(text))
        return false;
    // Also catches a missing dot, which gives -1. "a.com" has its dot at 1 and is refused, while
    // "ab.co" has it at 2 and goes on.
    if (text.indexOf(QLatin1Char('.')) < 2)
        return false;
    // A scheme ("name:" not followed by a port number) must be http or https.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d)"));
    // "example.com:8080" does not match, because a digit follows the colon, and is accepted as an
    // address without a scheme. "mailto:a.bc" matches and is refused by its name.
    const QRegularExpressionMatch m = scheme.match(text);
    if (m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        if (name != QLatin1String("http") && name != QLatin1String("https"))
            return false;
        if (!text.mid(m.capturedLength()).startsWith(QLatin1String("//")))
            return false;
    }
    return true;
}

bool FunctionOkEnabled(int row, const FunctionInput& input)
{
    switch (row) {
    case EntireProject:
    case Search:
    case ToggleMusic:
    case Exit:
        return true;
    case Folder:
    case SingleItem:
        // A caption made only of blanks counts as no target.
        return !input.target.trimmed().isEmpty();
    case InstallReader:
        return input.readerRow >= 0;
    case WebSite:
        return IsWebAddress(input.web);
    case Email:
        return IsEmailAddress(input.email);
    default:
        return false;
    }
}

// Skipped records leave no gap, so a reader row is an index into this result and not into records.
// If the second of three records is skipped, the third becomes row 1.
QList<ReaderRow> ListedReaders(const QList<mdlRaredo::ReaderRecord>& records)
{
    QList<ReaderRow> rows;
    for (const mdlRaredo::ReaderRecord& r : records) {
        if (cv::fs::IsBareName(r.filename))
            rows.append({r.filename, r.shortDescription});
    }
    return rows;
}

int ReaderRowFor(const QList<ReaderRow>& readers, const QString& fileName)
{
    // When names differ only in letter case, the first one listed wins.
    for (int i = 0; i < readers.size(); ++i) {
        if (readers[i].filename.toUpper() == fileName.toUpper())
            return i;
    }
    return -1;
}

FunctionValues ValuesOf(const ButtonInfo& button)
{
    return {button.function, button.functionInfo, button.functionInfoCaption};
}

void WriteValues(ButtonInfo& button, const FunctionValues& values)
{
    button.function = values.function;
    button.functionInfo = values.info;
    button.functionInfoCaption = values.caption;
}

// Builds the result without touching the button. A row outside the list returns the present values
// unchanged, which also protects the index into FunctionRows() below.
FunctionValues FunctionOkValues(
    int row, const FunctionInput& input, const QList<ReaderRow>& readers, const FunctionValues& present)
{
    if (row < 0 || row >= FunctionRows().size())
        return present;
    // Info and caption start empty, so Search, Toggle Music and Exit clear whatever an earlier
    // function left there.
    FunctionValues v {FunctionRows()[row].code, QString(), QString()};
    switch (row) {
    case EntireProject:
        v.info = QStringLiteral("Entire Project");
        break;
    case Folder:
    case SingleItem:
        // The target does not come from the input area; it is already in the button's present
        // values, so it is carried over.
        v.info = present.info;
        v.caption = present.caption;
        break;
    case InstallReader:
        // With no valid reader row, the stored reader is kept instead of being overwritten with
        // empty text.
        if (input.readerRow >= 0 && input.readerRow < readers.size()) {
            v.info = readers[input.readerRow].filename;
            v.caption = readers[input.readerRow].description;
        } else {
            v.info = present.info;
            v.caption = present.caption;
        }
        break;
    case WebSite:
        v.info = v.caption = input.web;
        break;
    case Email:
        v.info = v.caption = input.email;
        break;
    default:
        break;
    }
    return v;
}

// Switches on the stored code, not the row. An unknown code gives row -1 and an empty input area,
// for which FunctionOkEnabled returns false.
FunctionLoad LoadFunction(const ButtonInfo& button, const QList<ReaderRow>& readers)
{
    FunctionLoad load;
    load.row = RowForFunction(button.function);
    switch (button.function) {
    case FunctionFolder:
    case FunctionSingleItem:
        load.input.target = button.functionInfoCaption;
        break;
    case FunctionWebSite:
        load.input.web = button.functionInfoCaption;
        break;
    case FunctionEmail:
        load.input.email = button.functionInfo;
        break;
    case FunctionInstallReader:
        load.input.target = button.functionInfoCaption;
        // Stays -1 when the stored file name is not among the listed readers, which keeps OK
        // disabled until one is chosen.
        load.input.readerRow = ReaderRowFor(readers, button.functionInfo);
        break;
    default:
        break;
    }
    return load;
}

QString SelectTargetText(bool folder)
{
    return QStringLiteral("After you click \"OK\", your Project Builder will appear.  Simply right-click \n")
        + (folder ? QStringLiteral("on the desired folder and select the option to set that folder as this button's "
                                   "function.")
                  : QStringLiteral("on the desired item and select the option to set that folder as this button's "
                                   "function."));
}

} // namespace cv::menu
