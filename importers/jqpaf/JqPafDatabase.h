#pragma once

#include "WPAFRecordMap.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class WPAFBlockArray;
class WPAFMMF;

// A Lindmark or PAF database as the two import programs read it: the
// header fields they use, the map counts and map blocks, and one current
// record of each kind. Positions are 64-bit and every one is checked
// against the file; a record that cannot be found leaves the current record
// of its kind as it was.
namespace cv::importers {

enum class JqPafBuild { Lindmark, Paf };

struct JqPafIndiv {
    qint32 nameOffset = 0; // PAF: the first name record
    qint32 nameParts[4] = {0, 0, 0, 0}; // Lindmark: text records
    qint32 marriageLink = 0;
    qint32 childLink = 0;
    qint32 firstMedia = 0;
    qint32 deletedCheck1 = 0;
    qint32 deletedCheck2 = 0;
};

struct JqPafMarriage {
    qint32 husband = 0;
    qint32 wife = 0;
    qint32 firstChildLink = 0;
};

struct JqPafFamLink {
    qint32 raredo = 0;
    qint32 nextChildLink = 0;
    qint32 child = 0;
};

struct JqPafIndex {
    qint32 greater = 0;
    qint32 lesser = 0;
    qint32 parent = 0;
};

struct JqPafMedia {
    qint32 nextMedia = 0;
    qint32 previousMedia = 0;
    qint32 fileNameOffset = 0;
    qint32 titleOffset = 0;
    qint32 descriptionOffset = 0;
    char kindLetter = 0;
};

struct JqPafNameRec {
    qint32 nextName = 0;
    quint8 nameType = 0;
    qint16 nameLength = 0;
    QByteArray nameText;
};

// Record type, spacing and records per block of one kind.
struct JqPafKind {
    quint8 type;
    int spacing;
    int perBlock;
};

class JqPafDatabase {
public:
    enum class OpenResult { Opened, CannotOpen, WrongSignature, TooOld, MapBlocksFailed, DbMapFailed };

    explicit JqPafDatabase(JqPafBuild build);
    ~JqPafDatabase();

    JqPafBuild Build() const { return m_build; }
    bool IsLindmark() const { return m_build == JqPafBuild::Lindmark; }
    const WPAFLayout& Layout() const { return m_layout; }

    // Opens the file, checks its signature (and Lindmark's version), then
    // loads the map blocks and the map counts.
    OpenResult Open(const QString& path);
    void Close();
    bool IsOpen() const { return m_map != nullptr; }
    // Opens the same file again after Close (the copy of the database).
    bool Reopen();
    const QString& Path() const { return m_path; }

    // Header fields.
    qint32 individualCount = 0; // Lindmark
    qint32 clusterCount = 0;
    qint32 indexRoot = 0; // PAF
    qint64 nameLow = 0; // PAF
    qint64 nameHigh = 0; // PAF
    QByteArray version; // Lindmark
    bool olderLayout = false; // Lindmark

    bool LoadAllMapBlocks();
    // 1 loaded, -2 its first byte is not the map block's type (or it is not
    // in the file).
    int LoadMapBlock(int n);
    int LoadDBMap();
    // The last lookup.
    const WPAFLookup& LastLookup() const { return m_found; }
    // 1-based position of the record, 0 when it cannot be found.
    qint64 FindRecordPosition(qint32 rin, quint8 type, int spacing, int perBlock);
    bool LoadStructFromDatabase(int size, qint32 recNum, quint8 type, int perBlock);

    // How many records of the kind the file can hold at most: a count read
    // from a damaged header is bounded by it.
    qint64 MaxRecords(const JqPafKind& kind) const;
    JqPafKind IndividualKind() const;
    JqPafKind MarriageKind() const;
    JqPafKind FamLinkKind() const;
    JqPafKind MediaKind() const;
    static constexpr JqPafKind IndexKind {10, 16, 512};

    bool LoadIndiv(qint32 rin);
    bool LoadMarriage(qint32 rin);
    bool LoadFamLink(qint32 rin);
    bool LoadIndivIndex(qint32 rin);
    bool LoadMedia(qint32 rin);

    // In name order: the next and the previous individual, 0 at the ends
    // (and where the index's links run in a circle).
    qint32 GetGreaterIARin(qint32 rin);
    qint32 GetLesserIARin(qint32 rin);

    // The text of the text record at a 0-based offset (0: none), up to its
    // first zero byte.
    QByteArray TextBytes(qint64 offset) const;
    QString LoadNameKNVL(qint64 offset, bool stripCrLf = false) const;
    // Lindmark: one name part in display form.
    QString GetName(qint64 offset);
    bool LoadIndivNameRec(qint64 offset);
    // PAF: the person's name of the type, from the chain at start.
    bool GetIndivNameByType(qint64 start, quint8 type);
    // The display name of the current individual: PAF its type-1 name (empty
    // without one), Lindmark its four name parts.
    QString DisplayName();
    // Lindmark: the current individual is a deleted record.
    bool IsDeleted() const;

    // Where the text of a text record starts, and how long it may be.
    int TextStart() const;
    int TextMax() const;

    JqPafIndiv currentIndiv;
    JqPafMarriage currentMarriage;
    JqPafFamLink currentFamLink;
    JqPafIndex currentIndex;
    JqPafMedia currentMedia;
    JqPafNameRec currentNameRec;

    // Told the procedure name of every error the reader meets.
    std::function<void(const QString& procName)> reportError;

private:
    qint32 IndexNeighbour(qint32 rin, qint32 JqPafIndex::*near, qint32 JqPafIndex::*far);
    void Report(const QString& procName) const;

    JqPafBuild m_build;
    WPAFLayout m_layout;
    QString m_path;
    std::unique_ptr<WPAFMMF> m_map;
    std::unique_ptr<WPAFBlockArray> m_blocks;
    std::vector<qint16> m_counts;
    WPAFLookup m_found;
};

// "Given /Surname/ rest" becomes "Surname, Given"; a text without exactly
// two slashes is returned as it is.
QString SplitSlashName(const QString& text);
QString NullsToBlanks(QString text);

} // namespace cv::importers
