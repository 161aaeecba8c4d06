#pragma once

#include "ParsedRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

class QIODevice;

// The tagged record text format in which every data file of the system is
// written and read, and the file pack that stores several files in one.
namespace mdlFileFormat {

// The writer's nesting depth: tabs written before each line. One record text
// is built at a time.
inline int RecordDepth = 0;

enum class LineMode { MultiLine, OneLine };

void ResetDepth();
QString BeginObject(const QString& name);
QString EndObject(const QString& name);
// The value goes through NeutraliseMarkers; OneLine also drops CR and LF.
QString FieldLine(const QString& name, const QString& value, LineMode mode = LineMode::MultiLine);
QString FolderRecordText(const QString& name, const QString& title, const QString& parent,
                         bool defaultOpened, bool free);

// The one place where a value is made safe to store: the four markers are
// broken apart with a blank, so that a value can never end early or open an
// object. A value without markers comes back unchanged.
QString NeutraliseMarkers(const QString& value);
QString DropLineBreaks(const QString& value);

// Replaces the file with text + CR LF; the old file stays whole until the new
// one is complete. False (and the failure logged) when it could not be saved.
bool SaveFile(const QString& path, const QString& text);
// The whole file, or "" when it cannot be read (failure logged).
QString LoadFile(const QString& path);
QString LoadFileBinary(const QString& path);
// The file's bytes as LoadFile reads them; false (failure logged) when it
// cannot be read.
bool ReadFileBytes(const QString& path, QByteArray& bytes);

ParsedRecord ParseRecord(const QString& text);
ParsedRecord ParseRecord(QStringView text);
// How a record text read object by object ended. damaged: a line outside
// every field and object, or a field or object still open at the end (a cut
// file), as IsDamagedRecordText says, except that a text of blanks alone is
// an empty list, not damage. openObject and openBody: the object a cut left
// open and what of its body the text holds ("" when none).
struct ObjectsEnd {
    bool damaged = false;
    QString openObject;
    QString openBody;
};

// The top-level objects of a record text, in the order ParseRecord lists them,
// without copying their bodies: a long list (a folder's items) is read one
// object at a time. The body is valid during the call only. end (when given)
// tells how the text ended.
void ForEachObject(QStringView text, const std::function<void(const QString& name, QStringView body)>& visit,
                   ObjectsEnd* end = nullptr);
// The same for a record file, read as LoadFile reads it; a large plain file
// is taken `window` characters at a time instead of as one text (0: the
// usual size). False (failure logged) when it cannot be read.
bool ForEachObjectInFile(const QString& path,
                         const std::function<void(const QString& name, QStringView body)>& visit,
                         qsizetype window = 0, ObjectsEnd* end = nullptr);
// The same for a file's bytes already read.
void ForEachObjectInBytes(QByteArray bytes, const std::function<void(const QString& name, QStringView body)>& visit,
                          qsizetype window = 0, ObjectsEnd* end = nullptr);

// A record text no writer of the system leaves behind: nothing but blanks, a
// field or object still open at the end (a cut file), or lines outside every
// field and object (junk).
bool IsDamagedRecordText(const QString& text);
// What can be read of a damaged text: the fields and objects ParseRecord
// finds, and a field or object left open at the end with what it holds.
ParsedRecord ParseReadablePart(const QString& text);
// What can be read of the body of an object a cut left open: its fields, the
// last one with what reached the disk, and its whole sub-objects only (a
// sub-object's body is written back as it stands, so a cut one would carry
// its damage into every later save).
ParsedRecord ReadableCutBody(const QString& body);

// A record file that is read in order to be rewritten.
struct RecordFileReading {
    bool found = false;    // a regular file was there and could be read
    bool damaged = false;  // IsDamagedRecordText
    ParsedRecord record;   // what can be read
    QByteArray bytes;      // the file as it was
};
RecordFileReading ReadRecordFile(const QString& path);
// Keeps the bytes of a damaged file beside it, as "<name>.damaged" (or
// "<name>.damaged.1", ... when that is taken), before the file is rewritten.
// The name kept, or "" (the failure logged) when it could not be written:
// then the file must not be rewritten.
QString KeepDamagedCopy(const QString& path, const QByteArray& bytes);
// What the user is told once about a damaged file ("<what> was damaged:",
// its path, and whether it was kept beside as keptPath; "" when it could not
// be).
QString DamagedFileMessage(const QString& what, const QString& path, const QString& keptPath);
QString GetField(const ParsedRecord& record, const QString& name, const QString& defaultValue);
ParsedRecord GetSubRecord(const ParsedRecord& record, const QString& name);
bool ParseBool(const QString& text);

QString GetSearchableText(const ParsedRecord& record);
QString GetFolderSignature(const QString& folderPath);

QString TrimWS(const QString& text);
qint32 CountOccurrences(const QString& text, const QString& find);

// --- File pack ---------------------------------------------------------------

// The text between the last two separators ("\" or "/") of the path.
QString GetParentFolderName(const QString& path);

// Replaces the pack with the listed files ("~!~"-joined full paths). False
// when the pack could not be written or when a listed file was left out;
// the left-out paths are given in notAdded.
bool PackFiles(const QString& fileList, const QString& packPath, bool keepFolderNames,
               QStringList* notAdded = nullptr);
// Appends one entry at the pack's current position; False when the source
// cannot be read (nothing written then).
bool AddFileToPack(const QString& sourcePath, const QString& entryName, QIODevice& pack,
                   const QString& folderPrefix);
// The 45 + n header bytes of one entry.
QByteArray PackEntryHeader(const QByteArray& name, qint64 dataPosition, qint64 length);

struct PackEntry {
    QString name;  // as stored, "FOLDER\file" where folder names were kept
    QByteArray data;
};

struct PackReadResult {
    bool ok = false;
    QList<PackEntry> entries;  // the entries before any fault
    QString error;
};

enum class PackNames { Bare, WithFolder };

// Reads every entry, checking each header and length against the data; a
// name with "/", "..", a drive or (for Bare) a "\" is refused.
PackReadResult ReadPack(const QByteArray& bytes, PackNames names = PackNames::Bare);
PackReadResult ReadPackFile(const QString& path, PackNames names = PackNames::Bare);

}  // namespace mdlFileFormat
