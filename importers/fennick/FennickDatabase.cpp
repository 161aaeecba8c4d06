/*
 * Reads people, families, events and media links from a Fennick file through one database
 * interface. OpenFennickDatabase picks the reader by file extension; the SQLite reader here
 * prepares a statement per question, binds the id, steps through the rows and copies them into
 * plain structures. Failures reported by SQLite while opening, preparing, binding or stepping
 * become a FennickError carrying SQLite's message. The connection lives as long as the reader
 * object, while each statement ends with the method that made it.
 */
#include "FennickDatabase.h"

#include "ErrorReport.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <limits>

namespace cv::importers::fennick {

FennickError::FennickError(const QString& text, int number)
        : std::runtime_error(text.toStdString()), m_text(text), m_number(number)
{
}

// Gathers the rows of WalkPeople in memory, so an implementation has to supply only the walk.
std::vector<FennickPersonRow> FennickDatabase::People()
{
    std::vector<FennickPersonRow> rows;
    WalkPeople([&rows](const FennickPersonRow& row) { rows.push_back(row); });
    return rows;
}

FennickMediaFile SplitMediaText(const QString& text)
{
    // Splits at the first form feed and trims both halves: " a.jpg", the feed and " Wedding " give
    // "a.jpg" and "Wedding". A text without a feed comes back untrimmed with an empty second part;
    // further feeds stay in the second part.
    const qsizetype feed = text.indexOf(QChar(12));
    if (feed < 0)
        return {text, QString()};
    return {text.left(feed).trimmed(), text.mid(feed + 1).trimmed()};
}

char OwnerLetter(qint64 ownerType)
{
    // The owner type is the index: 0 gives 'P', 2 gives 'E', the same numbers the queries for
    // persons and events use. Outside 0 to 5 the answer is the zero character, not the digit '0'.
    static constexpr char letters[] = {'P', 'F', 'E', 'S', 'C', 'L'};
    if (ownerType < 0 || ownerType > 5)
        return 0;
    return letters[ownerType];
}

FennickFileChoice ChooseFennickFile(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString upper = name.toUpper();
    // Five characters is the least that leaves one in front of ".FNK". The comparison is made in
    // upper case, so "tree.fnk" passes too.
    if (name.size() < 5 || !(upper.endsWith(".FNK") || upper.endsWith(".FNKC")))
        throw FennickError("Invalid file.");
    FennickFileChoice choice;
    choice.isSQLite = upper.endsWith(".FNKC");
    choice.dataFolder = info.absolutePath() + '/';
    // The name less its last four characters: "tree" for "tree.fnk".
    choice.tablePrefix = name.left(name.size() - 4);
    return choice;
}

namespace {

// One prepared statement, finalised on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : m_db(db)
    {
        // A constructor that throws never reaches its destructor, so the statement is finalised
        // here. The message is copied first because later SQLite calls may overwrite it.
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            const QString text = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw FennickError(text);
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while the columns read by Int, Int64 and Text count from 0.
    Statement& Bind(int index, qint64 value)
    {
        if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
            throw FennickError(QString::fromUtf8(sqlite3_errmsg(m_db)));
        return *this;
    }

    // Moves to the next row; false at the end.
    bool Step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        // An error part way through the rows throws, so a broken read is not taken for the end of
        // a shorter list.
        throw FennickError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }

    // A whole number read as 32 bits; an empty value reads 0, a value that
    // does not fit is an error rather than a wrapped id.
    qint32 Int(int column) const
    {
        if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL)
            return 0;
        // Fetched as 64 bits so that the range can be checked: 2147483647 passes, 2147483648
        // throws.
        const qint64 v = sqlite3_column_int64(m_stmt, column);
        if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
            throw FennickError("Overflow", cv::ErrOverflow);
        return static_cast<qint32>(v);
    }
    // No range check here: an odd owner type goes on to OwnerLetter, which answers 0, instead of
    // ending the read with an overflow.
    qint64 Int64(int column) const { return sqlite3_column_int64(m_stmt, column); }
    QString Text(int column) const
    {
        // The text must be fetched before its byte count, because fetching may convert the value
        // and change its length. A NULL column gives a null pointer and so an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
        return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)) : QString();
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
};

// The media columns every media question reads, the link joined to its
// media row.
#define FNK_MEDIA_COLUMNS                                                                                              \
    "SELECT m.MediaType, m.MediaPath, m.MediaFile, m.Caption, m.Date, m.Description, l.OwnerType "                     \
    "FROM MediaLinkTable l, MultimediaTable m WHERE l.MediaID = m.MediaID AND "

class SQLiteDatabase final : public FennickDatabase {
public:
    explicit SQLiteDatabase(const QString& path)
    {
        // Read-only, no URI names: the chosen file is opened as it is named.
        const QByteArray name = QFile::encodeName(path);
        const int rc = sqlite3_open_v2(name.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
        // SQLite usually hands back a connection even when opening fails, and it must be closed
        // here since the destructor will not run. Without one, as when memory runs out, the
        // message comes from the result code.
        if (rc != SQLITE_OK) {
            const QString text = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(m_db);
            m_db = nullptr;
            throw FennickError(text);
        }
    }
    // sqlite3_close refuses while statements are open. Each method keeps its Statement local, so
    // none is left by this point.
    ~SQLiteDatabase() override { sqlite3_close(m_db); }

    bool IsSQLite() const override { return true; }

    void WalkPeople(const std::function<void(const FennickPersonRow&)>& each) override
    {
        peopleStep = 0;
        // The join leaves out a person without a primary name and repeats one who has several. No
        // order is asked for, so callers cannot count on one.
        Statement q(m_db,
            "SELECT p.PersonID, n.Surname, n.Given, n.Prefix, n.Suffix, n.Nickname FROM PersonTable p, NameTable n "
            "WHERE n.IsPrimary=1 AND p.PersonID = n.OwnerID");
        while (q.Step())
            each({q.Int(0), q.Text(1), q.Text(2), q.Text(3), q.Text(4), q.Text(5)});
    }

    qint32 ParentFamily(qint32 personId) override
    {
        // The number is a family, not a person; 0 means that the person is missing or has no value
        // there.
        return LastInt("SELECT ParentID FROM PersonTable WHERE PersonID=?", personId);
    }

    FennickCouple Parents(qint32 family) override
    {
        Statement q(m_db, "SELECT FatherID, MotherID FROM FamilyTable WHERE FamilyID=?");
        q.Bind(1, family);
        FennickCouple couple;
        // With several rows the last one wins; with none the couple stays as it was constructed.
        while (q.Step())
            couple = {q.Int(0), q.Int(1)};
        return couple;
    }

    qint32 OwnFamily(qint32 personId) override
    {
        // Despite its name, SpouseID holds a family number: Partner matches it against FamilyID.
        return LastInt("SELECT SpouseID FROM PersonTable WHERE PersonID=?", personId);
    }

    std::vector<qint32> Children(qint32 family) override
    {
        return Ints("SELECT ChildID FROM ChildTable WHERE FamilyID=? ORDER BY ChildOrder", family);
    }

    std::optional<FennickCouple> Partner(qint32 personId) override
    {
        Statement q(m_db,
            "SELECT F.FatherID, F.MotherID FROM FamilyTable F, PersonTable I WHERE I.PersonID=? "
            "AND F.FamilyID = I.SpouseID");
        q.Bind(1, personId);
        // Only the first row is read. The couple holds both members, the person asked about
        // included, so the caller has to pick out the other.
        if (!q.Step())
            return std::nullopt;
        return FennickCouple {q.Int(0), q.Int(1)};
    }

    std::vector<FennickMediaRow> PersonMedia(qint32 personId) override
    {
        // The column list is a macro because only string literals join at compile time. It ends in
        // "AND ", so a condition must follow, with one parameter for Media to bind.
        return Media(FNK_MEDIA_COLUMNS "l.OwnerType=0 AND l.OwnerID=? ORDER BY l.SortOrder", personId);
    }

    std::vector<qint32> PersonEvents(qint32 personId) override
    {
        return Ints("SELECT EventID FROM EventTable WHERE OwnerType=0 AND OwnerID=?", personId);
    }

    std::vector<qint32> FamilyEvents() override
    {
        Statement q(m_db, "SELECT EventID FROM EventTable WHERE OwnerType=1");
        std::vector<qint32> ids;
        while (q.Step())
            ids.push_back(q.Int(0));
        return ids;
    }

    std::vector<FennickMediaRow> EventMedia(qint32 eventId) override
    {
        return Media(FNK_MEDIA_COLUMNS "l.OwnerType=2 AND l.OwnerID=?", eventId);
    }

    std::vector<FennickMediaRow> MediaByType(int ownerType) override
    {
        // Here the bound value is the owner type, not an owner's id. Sorting by OwnerID first
        // keeps each owner's media together.
        return Media(FNK_MEDIA_COLUMNS "l.OwnerType=? ORDER BY l.OwnerID, l.SortOrder", ownerType);
    }

private:
    qint32 LastInt(const char* sql, qint64 value)
    {
        Statement q(m_db, sql);
        q.Bind(1, value);
        // Stays 0 when no row matches, and a NULL in the last row also gives 0, so callers cannot
        // tell the two apart.
        qint32 last = 0;
        while (q.Step())
            last = q.Int(0);
        return last;
    }

    std::vector<qint32> Ints(const char* sql, qint64 value)
    {
        Statement q(m_db, sql);
        q.Bind(1, value);
        std::vector<qint32> ids;
        while (q.Step())
            ids.push_back(q.Int(0));
        return ids;
    }

    std::vector<FennickMediaRow> Media(const char* sql, qint64 value)
    {
        Statement q(m_db, sql);
        q.Bind(1, value);
        std::vector<FennickMediaRow> rows;
        // The column numbers below follow the order in FNK_MEDIA_COLUMNS; a change to that list
        // has to be matched here.
        while (q.Step()) {
            FennickMediaRow row;
            row.kind = q.Int(0);
            // Path and file name joined as stored, no separator added.
            row.text = q.Text(1) + q.Text(2);
            row.caption = q.Text(3);
            row.date = q.Text(4);
            row.description = q.Text(5);
            row.ownerLetter = OwnerLetter(q.Int64(6));
            rows.push_back(std::move(row));
        }
        return rows;
    }

    sqlite3* m_db = nullptr;
};

} // namespace

std::unique_ptr<FennickDatabase> OpenFennickSQLite(const QString& path)
{
    return std::make_unique<SQLiteDatabase>(path);
}

std::unique_ptr<FennickDatabase> OpenFennickDatabase(const QString& path)
{
    // The name is checked before anything is opened, so a wrong extension throws at once.
    // OpenFennickSQLite, called directly, makes no such check.
    const FennickFileChoice choice = ChooseFennickFile(path);
    if (choice.isSQLite)
        return OpenFennickSQLite(path);
    return OpenFennickFoxPro(choice.dataFolder, choice.tablePrefix);
}

} // namespace cv::importers::fennick
