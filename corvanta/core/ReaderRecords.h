#pragma once

#include <QList>
#include <QString>

class QWidget;

// The reader programs that discs can carry, as the settings window edits
// them: the list file "readers.knvl" in the Readers folder, and the choices
// of the reader dialog. A reader's file name counts only as a bare name, so
// no reader path ever leaves the Readers folder.
namespace mdlRaredo {

// One "Reader" object of readers.knvl.
struct ReaderRecord {
    QString filename;
    QString extensions;
    QString shortDescription;
    QString use; // "1" when the program goes onto discs

    bool operator==(const ReaderRecord&) const = default;
};

inline const QString kBrowseForReader = QStringLiteral("Click to browse for reader program");

// The Readers folder (ending with "/").
QString ReadersFolder();
// Every object named exactly "Reader", in file order; other objects and other
// fields are not kept. A missing description reads "(no description)".
QList<ReaderRecord> ParseReaderList(const QString& text);
// The blocks of every reader, back to back (the file adds its last CR LF).
QString ReaderListText(const QList<ReaderRecord>& readers);
// Creates the Readers folder when missing; an empty list without the file.
QList<ReaderRecord> LoadReaderList();
// Replaces readers.knvl; False when it could not be written (logged).
bool SaveReaderList(const QList<ReaderRecord>& readers);

// The program's path in the Readers folder, or "" when the name is not a
// bare name or no such file is there.
QString ReaderProgramPath(const QString& fileName);

// What the reader dialog's fields show.
struct ReaderFields {
    QString program = kBrowseForReader; // txtProjectsFolder
    QString size = QStringLiteral("-");
    QString date = QStringLiteral("-");
    QString description;
    QString extensions;
    bool include = true;
};
// The size and date of a program file as the dialog shows them.
QString ReaderDateText(const QString& path);
ReaderFields FieldsForNewReader();
// A reader whose program is missing from the Readers folder shows the
// browse prompt and "-".
ReaderFields FieldsForReader(const ReaderRecord& reader);
ReaderRecord RecordFromFields(const ReaderFields& fields);

// The browse step of the reader dialog: asks the file chooser, asks before
// replacing a program of the same name, copies the program into the Readers
// folder and puts its name, size and date into the fields. False (fields
// unchanged) when cancelled, refused or failed.
bool ChooseReaderProgram(QWidget* owner, ReaderFields& fields);
inline const QString kReaderChooserTitle = QStringLiteral("Select File Reader");
// Programs here carry no extension, so every file comes first.
inline const QString kReaderChooserFilter = QStringLiteral("All files (*);;Applications (*.exe)");

// OK of the reader dialog: the first problem, in the order they are checked.
enum class ReaderProblem { None, NoProgram, NoDescription, NoExtensions };
ReaderProblem CheckReaderFields(const ReaderFields& fields);
// The warning of a problem ("" for None).
QString ReaderProblemText(ReaderProblem problem);

// Remove: a reader whose program is in the Readers folder asks first, and
// Yes deletes the program. False when the user answered No (keep the row).
bool RemoveReaderProgram(const ReaderRecord& reader);

} // namespace mdlRaredo
