#pragma once

#include "mdlFileFormat.h"

#include <QList>
#include <QString>

// Writing into the open project the way the importers do: records are
// appended to the project's folder list and to each folder's item list, one
// whole record per write, and "reload.txt" is written last.
namespace cv::importers {

// The project's Files folder and its folder list, found whatever the case of
// "Files" and "Folders.knvl" on disk ("Files/Folders.knvl" when missing).
QString FilesFolder(const QString& projectFolder);
QString FolderListPath(const QString& projectFolder);
// A folder directory's "Items.knvl", in whatever case it has.
QString ItemListPath(const QString& folderDirectory);

// A file name from outside made fit to be both the copy's name and its
// record's "filename": characters that cannot stand in a stored bare name
// (separators, ":", control characters) become "_", and the record markers
// are broken apart as the field writer does, so the record holds exactly the
// name on disk. A name that needs none of this comes back unchanged.
QString CleanFileName(const QString& name);

// name when no entry of the folder has it (in any case); else the stem with
// "(1)", "(2)" ... before the extension, the first that is free.
QString UniqueFileName(const QString& folder, const QString& name);

struct RecordField {
    QString name;
    QString value;
    mdlFileFormat::LineMode mode = mdlFileFormat::LineMode::OneLine;
};

// One object at depth 0 with its fields one tab deep, followed by an empty
// line: the form in which records are appended.
QString RecordText(const QString& objectName, const QList<RecordField>& fields);

struct AppendResult {
    bool ok = false;
    int errorNumber = 0; // classic error number (ErrorReport.h)
    QString message;
};

// Appends the text to the file (created when missing) in one write and
// closes it, so the file is complete after every record. A failed write is
// taken back, so the file never ends in half a record. A file stored in the
// older 8-bit encoding is rewritten whole as UTF-8 (safely) before non-ASCII
// text joins it, so that no character of either part is lost.
AppendResult AppendRecordText(const QString& path, const QString& text);

// Writes "reload.txt" into the project: empty content gives a zero-length
// file, any other content is followed by CR LF. An existing one is replaced.
AppendResult WriteReloadFile(const QString& projectFolder, const QString& content);

} // namespace cv::importers
