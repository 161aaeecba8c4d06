// The older Fennick generation: FoxPro free tables "<prefix>_I", "_F", "_C",
// "_E" and "_M" beside the chosen file, read through the dBase reader. Each
// question scans its table in record order and sorts where the question has
// an order, so the answers come as the database's own queries give them.
#include "FennickDatabase.h"

#include "DbaseError.h"
#include "ErrorReport.h"
#include "TableFileName.h"
#include "WDBFFile.h"
#include "WFPTFile.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace cv::importers::fennick {

namespace {

QString Latin1(const QByteArray& bytes)
{
    // Each byte becomes one character, so no byte value can make the decoding fail.
    return QString::fromLatin1(bytes);
}

// One table with its columns found by name in any case.
class Table {
public:
    // Opens the table and its memo file together. A table that cannot be opened is raised again as
    // FennickError, the type the rest of the importer reports by its own text, here with the
    // file-not-found number.
    Table(const QString& folder, const QString& prefix, const char* suffix)
    {
        const QString path = dbase::ExistingFileIgnoringCase(folder + prefix + QLatin1String(suffix) + ".dbf");
        try {
            m_dbf = std::make_unique<WDBFFile>(path);
        } catch (const dbase::OpenError&) {
            throw FennickError("File not found: " + path, cv::ErrFileNotFound);
        }
        const QString memo = dbase::ExistingFileIgnoringCase(folder + prefix + QLatin1String(suffix) + ".fpt");
        m_fpt = std::make_unique<WFPTFile>(memo);
    }

    // Records are numbered from 1 to Rows(), and deleted ones are still among them, so each scan
    // has to ask Live before it uses a row.
    qint64 Rows() const { return m_dbf->RecordCount(); }
    bool Live(qint64 row) const { return !m_dbf->IsDeleted(row); }

    qint32 Column(const char* name) const
    {
        // Index 0 means no such field. The questions look up their columns before scanning, so a
        // missing column raises even when the table has no rows.
        const qint32 index = m_dbf->FieldIndexIgnoringCase(QByteArrayView(name));
        if (index == 0)
            throw FennickError(QString("Column not found: ") + name);
        return index;
    }

    qint32 Int(qint64 row, qint32 column) const { return m_dbf->FieldWholeNumber(row, column); }

    // A text column with its padding; a memo column's text from the memo
    // file, in that file's own blocks.
    QString Text(qint64 row, qint32 column) const
    {
        // The column's type decides where the text lies: a memo field holds only a block number,
        // which is then followed into the memo file.
        const WDBFFile::FieldEntry* f = m_dbf->Field(column);
        if (f && f->Type == 'M')
            return Latin1(m_fpt->MemoText(m_dbf->FieldMemoBlock(row, column)));
        return Latin1(m_dbf->FieldValue(row, column));
    }

    // A padded character column without its trailing blanks.
    QString Trimmed(qint64 row, qint32 column) const
    {
        // Only blanks at the end go; leading ones stay for the caller to trim.
        QString t = Text(row, column);
        while (!t.isEmpty() && t.back() == ' ')
            t.chop(1);
        return t;
    }

private:
    std::unique_ptr<WDBFFile> m_dbf;
    std::unique_ptr<WFPTFile> m_fpt;
};

// Answers each question by a linear scan, with no index in between. Tables open on first use and
// stay open for the object's life, so a missing one other than "_I" raises only when a question
// needs it.
class FoxProDatabase final : public FennickDatabase {
public:
    FoxProDatabase(QString folder, QString prefix) : m_folder(std::move(folder)), m_prefix(std::move(prefix))
    {
        Tab("_I"); // the people table must be there
    }

    bool IsSQLite() const override { return false; }

    void WalkPeople(const std::function<void(const FennickPersonRow&)>& each) override
    {
        // The step is raised before each action, not after it, so when an exception leaves this
        // method the number names the read that failed.
        peopleStep = 0;
        const Table& t = Tab("_I");
        peopleStep = 1;
        const qint32 id = t.Column("PERSONID"), surname = t.Column("SURNAME"), given = t.Column("GIVEN"),
                     suffix = t.Column("SUFFIX"), nickname = t.Column("NICKNAME");
        peopleStep = 2;
        for (qint64 r = 1; r <= t.Rows(); ++r) {
            // With three rows the step goes 3 to 9, then 10, 4 to 9 twice. A deleted row passes
            // straight to 9.
            peopleStep = r == 1 ? 3 : 10;
            if (t.Live(r)) {
                FennickPersonRow row;
                peopleStep = 4;
                row.surname = t.Trimmed(r, surname);
                peopleStep = 5;
                row.given = t.Trimmed(r, given);
                peopleStep = 6;
                row.suffix = t.Trimmed(r, suffix);
                peopleStep = 7;
                row.nickname = t.Trimmed(r, nickname);
                peopleStep = 8;
                row.personId = t.Int(r, id);
                // The callback runs while the step is still 8, so an exception thrown by it is
                // reported under that number.
                each(row);
            }
            peopleStep = 9;
        }
    }

    qint32 ParentFamily(qint32 personId) override { return PersonColumn(personId, "PARENTID"); }
    qint32 OwnFamily(qint32 personId) override { return PersonColumn(personId, "SPOUSEID"); }

    FennickCouple Parents(qint32 family) override
    {
        const Table& t = Tab("_F");
        const qint32 id = t.Column("FAMILYID"), father = t.Column("FATHERID"), mother = t.Column("MOTHERID");
        // No match leaves both at 0. The scan does not stop at a match, so among several live rows
        // with this number the last one counts.
        FennickCouple couple;
        for (qint64 r = 1; r <= t.Rows(); ++r) {
            if (t.Live(r) && t.Int(r, id) == family)
                couple = {t.Int(r, father), t.Int(r, mother)};
        }
        return couple;
    }

    std::vector<qint32> Children(qint32 family) override
    {
        const Table& t = Tab("_C");
        const qint32 id = t.Column("FAMILYID"), child = t.Column("CHILDID"), order = t.Column("CHILDORDER");
        std::vector<std::pair<qint32, qint32>> rows;
        for (qint64 r = 1; r <= t.Rows(); ++r) {
            if (t.Live(r) && t.Int(r, id) == family)
                rows.push_back({t.Int(r, order), t.Int(r, child)});
        }
        // Stable, so children with equal order keep their record order: orders 2, 1, 1 for
        // children 7, 8, 9 give 8, 9, 7.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<qint32> ids;
        for (const auto& row : rows)
            ids.push_back(row.second);
        return ids;
    }

    std::optional<FennickCouple> Partner(qint32 personId) override
    {
        const Table& people = Tab("_I");
        const qint32 pid = people.Column("PERSONID"), spouse = people.Column("SPOUSEID");
        const Table& families = Tab("_F");
        const qint32 fid = families.Column("FAMILYID"), father = families.Column("FATHERID"),
                     mother = families.Column("MOTHERID");
        // Joins the two tables by hand. A person row whose family is not in "_F" does not end the
        // search; a later row of the same person may still match. The couple returned can include
        // the person asked about, so the caller has to pick the other one.
        for (qint64 r = 1; r <= people.Rows(); ++r) {
            if (!people.Live(r) || people.Int(r, pid) != personId)
                continue;
            const qint32 family = people.Int(r, spouse);
            for (qint64 f = 1; f <= families.Rows(); ++f) {
                if (families.Live(f) && families.Int(f, fid) == family)
                    return FennickCouple {families.Int(f, father), families.Int(f, mother)};
            }
        }
        return std::nullopt;
    }

    std::vector<FennickMediaRow> PersonMedia(qint32 personId) override { return Media('P', &personId, true, false); }

    std::vector<qint32> PersonEvents(qint32 personId) override { return Events('P', &personId); }
    std::vector<qint32> FamilyEvents() override { return Events('F', nullptr); }

    std::vector<FennickMediaRow> EventMedia(qint32 eventId) override { return Media('E', &eventId, false, false); }

    std::vector<FennickMediaRow> MediaByType(int ownerType) override
    {
        // Converts the newer files' owner number to the letter this table stores: 1 to F, 3 to S,
        // 5 to L. A number without a letter yields no rows.
        const char letter = OwnerLetter(ownerType);
        if (letter == 0)
            return {};
        return Media(letter, nullptr, true, true);
    }

private:
    const Table& Tab(const char* suffix)
    {
        // The map holds pointers, so a reference handed out stays valid while further tables are
        // added; Partner relies on this with two tables at once. If opening throws, nothing is
        // stored and the next call tries again.
        auto it = m_tables.find(suffix);
        if (it == m_tables.end())
            it = m_tables.emplace(suffix, std::make_unique<Table>(m_folder, m_prefix, suffix)).first;
        return *it->second;
    }

    qint32 PersonColumn(qint32 personId, const char* column)
    {
        const Table& t = Tab("_I");
        const qint32 id = t.Column("PERSONID"), value = t.Column(column);
        // As in Parents, the last live match wins, and 0 stands for no row.
        qint32 last = 0;
        for (qint64 r = 1; r <= t.Rows(); ++r) {
            if (t.Live(r) && t.Int(r, id) == personId)
                last = t.Int(r, value);
        }
        return last;
    }

    static bool IsOwner(const Table& t, qint64 row, qint32 column, char letter)
    {
        // The column must hold exactly this letter once its padding is gone; case counts.
        const QString v = t.Text(row, column).trimmed();
        return v.size() == 1 && v[0] == QLatin1Char(letter);
    }

    std::vector<qint32> Events(char letter, const qint32* owner)
    {
        const Table& t = Tab("_E");
        const qint32 id = t.Column("EVENTID"), type = t.Column("OWNERTYPE"), ownerId = t.Column("OWNERID");
        std::vector<qint32> ids;
        for (qint64 r = 1; r <= t.Rows(); ++r) {
            // A null owner takes the rows of every owner with this letter, as FamilyEvents needs.
            if (t.Live(r) && IsOwner(t, r, type, letter) && (!owner || t.Int(r, ownerId) == *owner))
                ids.push_back(t.Int(r, id));
        }
        return ids;
    }

    // The media rows of an owner letter (and owner), in record order, or by
    // sort order (and first by owner).
    std::vector<FennickMediaRow> Media(char letter, const qint32* owner, bool bySortOrder, bool byOwner)
    {
        const Table& t = Tab("_M");
        const qint32 type = t.Column("OWNERTYPE"), ownerId = t.Column("OWNERID"), sort = t.Column("SORTORDER"),
                     kind = t.Column("MEDIATYPE"), details = t.Column("DETAILS"), caption = t.Column("CAPTION"),
                     date = t.Column("DATE");
        // The sort keys travel beside the media row because FennickMediaRow has no place for them.
        struct Row {
            qint32 owner, sort;
            FennickMediaRow media;
        };
        std::vector<Row> rows;
        for (qint64 r = 1; r <= t.Rows(); ++r) {
            if (!t.Live(r) || !IsOwner(t, r, type, letter))
                continue;
            const qint32 o = t.Int(r, ownerId);
            if (owner && o != *owner)
                continue;
            FennickMediaRow m;
            m.kind = t.Int(r, kind);
            // Kept untrimmed with its form feed, since SplitMediaText later finds the path and
            // description there; the description field therefore stays empty for this generation.
            m.text = t.Text(r, details);
            m.caption = t.Trimmed(r, caption);
            m.date = t.Trimmed(r, date);
            m.ownerLetter = letter;
            rows.push_back({o, t.Int(r, sort), std::move(m)});
        }
        if (bySortOrder) {
            // Rows with owner and sort (4,1), (2,2), (2,1) come out as (2,1), (2,2), (4,1) when
            // byOwner is set. Ties keep record order. Without bySortOrder the byOwner flag has no
            // effect.
            std::stable_sort(rows.begin(), rows.end(), [byOwner](const Row& a, const Row& b) {
                if (byOwner && a.owner != b.owner)
                    return a.owner < b.owner;
                return a.sort < b.sort;
            });
        }
        std::vector<FennickMediaRow> out;
        for (Row& r : rows)
            out.push_back(std::move(r.media));
        return out;
    }

    QString m_folder;
    QString m_prefix;
    // Keyed by suffix, as std::string so that the characters are compared and not the literals'
    // addresses.
    std::map<std::string, std::unique_ptr<Table>> m_tables;
};

} // namespace

std::unique_ptr<FennickDatabase> OpenFennickFoxPro(const QString& dataFolder, const QString& tablePrefix)
{
    // The prefix comes from the chosen file's own name: a bare name, so the
    // tables are looked for in that folder only.
    if (tablePrefix.isEmpty() || tablePrefix.contains('/') || tablePrefix == "." || tablePrefix == "..")
        throw FennickError("Invalid file.");
    return std::make_unique<FoxProDatabase>(dataFolder, tablePrefix);
}

} // namespace cv::importers::fennick
