#pragma once

#include <QString>

#include <memory>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

// A Fennick database, read-only, behind the questions the importer asks:
// who is in it, a person's parents, own family, children and partner, the
// events of people and families, and the media linked to each of them.
// Every question is a fixed statement; ids reach the back end as bound
// values, never as SQL text.
namespace cv::importers::fennick {

// What a failed connection, question or column raises; what() and Text()
// carry the description the caller shows after its own prefix.
// Number(): the error's number in the classic numbering (5 when the
// condition has none of its own).
class FennickError : public std::runtime_error {
public:
    explicit FennickError(const QString& text, int number = 5);
    QString Text() const { return m_text; }
    int Number() const { return m_number; }

private:
    QString m_text;
    int m_number;
};

// One row of the people question; texts as stored (the caller trims them).
struct FennickPersonRow {
    qint32 personId = 0;
    QString surname;
    QString given;
    QString prefix;
    QString suffix;
    QString nickname;
};

struct FennickCouple {
    qint32 father = 0;
    qint32 mother = 0;
};

// Media kinds.
enum FennickMediaKind { MediaPicture = 1, MediaOtherFile = 5, MediaSound = 7, MediaVideo = 9 };

// One media row: the kind, the file text (newer: path and file name joined;
// older: the details text with its form feed), caption, date and owner.
struct FennickMediaRow {
    qint32 kind = 0;
    QString text;
    QString caption;
    QString date;
    // The newer files' own description column; the older ones keep it in
    // the file text behind a form feed.
    QString description;
    // P person, F family, E event, S source, C, L place; 0 for an owner
    // type outside the table.
    char ownerLetter = 0;
};

// The path and the description of a media row's file text: without a form
// feed the whole text, as it stands, is the path; with one the path is the
// text before the first form feed and the description the rest, both
// trimmed.
struct FennickMediaFile {
    QString path;
    QString description;
};
FennickMediaFile SplitMediaText(const QString& text);

// The owner letter of a newer owner-type number (0 person, 1 family,
// 2 event, 3 source, 4 C, 5 place); 0 for any other number.
char OwnerLetter(qint64 ownerType);

class FennickDatabase {
public:
    virtual ~FennickDatabase() = default;

    // True for the newer generation (one SQLite file).
    virtual bool IsSQLite() const = 0;

    // Everyone with a primary name, in the order the rows come, one row at a
    // time; a failure part way leaves the rows handed over so far with the
    // caller.
    virtual void WalkPeople(const std::function<void(const FennickPersonRow&)>& each) = 0;
    std::vector<FennickPersonRow> People();
    // How far the older generation's walk of the people came (0 before its
    // question and throughout the newer generation's): 1 question opened,
    // 2 columns taken, 3 on the first row, 4 to 7 before reading surname,
    // given names, suffix and nickname, 8 before the id and the hand-over,
    // 9 before and 10 after moving to the next row.
    int peopleStep = 0;
    // The family in which the person is a child (0: none).
    virtual qint32 ParentFamily(qint32 personId) = 0;
    // The parents of a family (0 for each when the family has no row).
    virtual FennickCouple Parents(qint32 family) = 0;
    // The family in which the person is a partner (0: none).
    virtual qint32 OwnFamily(qint32 personId) = 0;
    // The children of a family in their order.
    virtual std::vector<qint32> Children(qint32 family) = 0;
    // The first row of the person's partner family, if any.
    virtual std::optional<FennickCouple> Partner(qint32 personId) = 0;
    // The person's own media in their order.
    virtual std::vector<FennickMediaRow> PersonMedia(qint32 personId) = 0;
    // The events of a person, and those of all families.
    virtual std::vector<qint32> PersonEvents(qint32 personId) = 0;
    virtual std::vector<qint32> FamilyEvents() = 0;
    // The media of an event.
    virtual std::vector<FennickMediaRow> EventMedia(qint32 eventId) = 0;
    // All media of owner type 1 (families), 3 (sources) or 5 (places), by
    // owner and order.
    virtual std::vector<FennickMediaRow> MediaByType(int ownerType) = 0;
};

// Where a chosen file leads: the generation told by its extension (".fnkc"
// newer, ".fnk" older, in any case), its folder and the older tables'
// prefix (the file name less its extension).
struct FennickFileChoice {
    bool isSQLite = false;
    QString dataFolder;
    QString tablePrefix;
};
// Raises FennickError "Invalid file." for a name shorter than 5 characters
// or with another extension.
FennickFileChoice ChooseFennickFile(const QString& path);

// Opens the chosen file with the back end of its generation; raises
// FennickError ("Invalid file." for another extension).
std::unique_ptr<FennickDatabase> OpenFennickDatabase(const QString& path);

// The newer back end alone.
std::unique_ptr<FennickDatabase> OpenFennickSQLite(const QString& path);
// The older back end alone: the tables tablePrefix + "_I" ... "_M" (".dbf",
// memos in ".fpt") in dataFolder (ending in a separator); raises
// FennickError when the people table is missing.
std::unique_ptr<FennickDatabase> OpenFennickFoxPro(const QString& dataFolder, const QString& tablePrefix);

} // namespace cv::importers::fennick
