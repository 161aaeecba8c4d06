#pragma once

#include <QString>

// Whether a file is a Raredo Tree Maker file and whole, by the checks Pull
// Raredo Tree Maker makes before it reads one; the genealogy viewer makes the
// same checks before it shows one. A compound file whose directory libgsf
// reads, holding the database streams GENERAL.DB (the file information),
// IND.DB (the people, 128 bytes each) and AUX.DB (families and scrapbooks),
// whose person count (GENERAL.DB, offset 620) the people records hold.
// QtCore alone, so that the viewer's readers can link it.
namespace ftw {

enum class Verdict { Whole, NotRaredoTreeMaker, Damaged };

// Where the damage was found.
enum class Damage { None, Layout, FileInformation, People, PeopleCount, FamiliesAndScrapbooks };

struct FileCheck {
    Verdict verdict = Verdict::Whole;
    Damage damage = Damage::None;
    // GENERAL.DB's person count, when the file is whole.
    qint32 personCount = 0;
};

// The file at a path as this machine names it (no lock test: the importer
// makes its own).
FileCheck CheckFile(const QString& localPath);

// "The Raredo Tree Maker file <name> is damaged: <what was found>." in
// words a user can act on; the callers add what follows from it.
QString DamagedText(const QString& fileName, Damage damage);

} // namespace ftw
