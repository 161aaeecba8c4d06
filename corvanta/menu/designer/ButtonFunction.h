#pragma once

#include "PageRecords.h"
#include "ReaderRecords.h"

#include <QList>
#include <QString>

// What a presentation-menu button does, as the function dialog edits it,
// without the window: the nine function rows, their help texts, when OK may
// be pressed, and what OK writes into the button.
namespace cv::menu {

struct FunctionRow {
    QString key; // icon and help key ("EntireProject", ...)
    QString caption; // shown in the list
    qint32 code; // the button's function
};

// In list order: Entire Project, Folder, Single Item, Search, Install
// Reader, Toggle Music, Web Site, E-mail, Exit.
const QList<FunctionRow>& FunctionRows();
// The row shown current for a stored function; -1 for none (0, 9 and unknown
// codes).
int RowForFunction(qint32 code);
QString HelpText(const QString& key);

// What the input area of the dialog holds.
struct FunctionInput {
    QString target; // the folder or item the organizer set (its caption)
    QString web;
    QString email;
    int readerRow = -1; // the current row of the readers list, -1 for none
};

// "@" at the second character or later, a "." somewhere after it, at least
// five characters, no blank.
bool IsEmailAddress(const QString& text);
// At least five characters, the first "." at the third character or later,
// no blank, and no scheme but http or https.
bool IsWebAddress(const QString& text);

// Whether OK may be pressed with row current (-1: none).
bool FunctionOkEnabled(int row, const FunctionInput& input);

// One listed reader.
struct ReaderRow {
    QString filename;
    QString description;
};
// The readers of readers.knvl that can be listed: those whose file name is a
// bare name; in file order.
QList<ReaderRow> ListedReaders(const QList<mdlRaredo::ReaderRecord>& records);
// The row of the reader named fileName in any letter case, -1 for none.
int ReaderRowFor(const QList<ReaderRow>& readers, const QString& fileName);

// The function, info and caption OK writes for row over the button's present
// values (Folder and Single Item keep what the organizer wrote).
struct FunctionValues {
    qint32 function = 0;
    QString info;
    QString caption;
    bool operator==(const FunctionValues&) const = default;
};
FunctionValues ValuesOf(const ButtonInfo& button);
void WriteValues(ButtonInfo& button, const FunctionValues& values);
FunctionValues FunctionOkValues(
    int row, const FunctionInput& input, const QList<ReaderRow>& readers, const FunctionValues& present);

// What the dialog shows for a button when it loads it: the current row and
// the input area.
struct FunctionLoad {
    int row = -1;
    FunctionInput input;
};
FunctionLoad LoadFunction(const ButtonInfo& button, const QList<ReaderRow>& readers);

// The text of the box that Select shows before the organizer comes up.
QString SelectTargetText(bool folder);

} // namespace cv::menu
