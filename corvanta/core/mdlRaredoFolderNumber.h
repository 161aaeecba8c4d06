#pragma once

#include <QString>

// The number of every new folder directory of a project ("FILES" and eight
// digits), shared by the organizer and the importers.
namespace mdlRaredo {

// Where the counter lives: application and section "Corvanta", key "FILES";
// it holds the last number handed out, for all projects of the user.
inline const QString kFolderCounterApplication = QStringLiteral("Corvanta");
inline const QString kFolderCounterSection = QStringLiteral("Corvanta");
inline const QString kFolderCounterKey = QStringLiteral("FILES");

struct FolderNumber {
    bool ok = false;
    qint64 number = 0; // the new folder's number, when ok
    int errorNumber = 0; // classic error number, when not ok
    QString description;
};

// The counter plus one (a missing value counts as 0), raised while an entry
// of that name (a folder or a file, in any case) exists in filesFolder; the
// counter then holds the number. The disk decides, so a number is never
// handed out twice within a project. A stored value that is not a whole
// number, a missing Files folder, a counter past eight digits or a store
// that cannot be written fails and stores nothing.
FolderNumber NextFolderNumber(const QString& filesFolder);

// "FILES" and the number in eight digits.
QString FolderKey(qint64 number);

} // namespace mdlRaredo
