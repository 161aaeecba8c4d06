/*
 * Collects plain records and writes them as a project: a short text file, dBASE tables and memo
 * files. The Add calls only queue records, and nothing reaches the disk until Write. Write fills
 * each table row by row; long texts go into a memo writer for that table, while the row keeps
 * their block number. The table file names come from the base name, cut to seven characters as in
 * Prefix.
 */
#include "TmgProjectWriter.h"

#include "DbaseTableWriter.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace sx::testing {

using dbase::testing::FieldDef;
using dbase::testing::MemoWriter;
using dbase::testing::TableWriter;

namespace {

QByteArray Digits(int value, int width)
{
    // Digits(6, 2) gives "06"; a longer number is cut to its first digits, so Digits(12345, 4)
    // gives "1234".
    return QByteArray::number(value).rightJustified(width, '0', true);
}

QByteArray Num(qint32 v)
{
    return QByteArray::number(v);
}

QByteArray Flag(bool v)
{
    return v ? "T" : "F";
}

QByteArray MemoRef(MemoWriter& memo, const QByteArray& text)
{
    const qint32 block = memo.Add(text);
    // For block 0 the column is left blank instead of holding a 0.
    return block == 0 ? QByteArray() : Num(block);
}

} // namespace

QByteArray TmgDateCode(int year, int month, int day, char qualifier, int year2, int month2, int day2)
{
    // TmgDateCode(1850, 6, 1) joins "1", "1850", "06", "01", "0", the default qualifier "3" and
    // eight zeros for the second date: 19 characters, which the next step fills up to 30 with
    // zeros.
    QByteArray code = "1" + Digits(year, 4) + Digits(month, 2) + Digits(day, 2) + "0" + QByteArray(1, qualifier)
        + Digits(year2, 4) + Digits(month2, 2) + Digits(day2, 2);
    return code.leftJustified(30, '0');
}

QByteArray TmgTextDate(const QByteArray& text)
{
    // Not padded to the column width, unlike the structured code.
    return "0" + text;
}

TmgProjectWriter::TmgProjectWriter(QString folder, QString baseName)
        : m_folder(std::move(folder)), m_baseName(std::move(baseName))
{
}

qint32 TmgProjectWriter::Add(Name n)
{
    if (n.recno == 0)
        n.recno = m_nextName;
    // Keeps the counter above the numbers seen so far: after an explicit 10 the next automatic
    // number is 11, and a lower explicit number does not move it back.
    m_nextName = std::max(m_nextName, n.recno + 1);
    m_names.append(n);
    return n.recno;
}

qint32 TmgProjectWriter::Add(Event e)
{
    if (e.recno == 0)
        e.recno = m_nextEvent;
    // Events are numbered apart from names, by the same rule. The caller needs the returned number
    // to attach citations and witnesses.
    m_nextEvent = std::max(m_nextEvent, e.recno + 1);
    m_events.append(e);
    return e.recno;
}

void TmgProjectWriter::AddStandardTags()
{
    // Groups 2 and 3 hold the father and mother types. The order here becomes the row order of the
    // table, which group lookups return.
    const Tag tags[] = {
        {2, "Birth", 1, "[P] was born <[D]> <[L]>"},
        {3, "Death", 4, "[P] died <[D]> <[L]>"},
        {4, "Marriage", 5, "[P] married [PO] <[D]> <[L]>"},
        {6, "Burial", 6, "[P] was buried <[D]> <[L]>"},
        {16, "Baptism-LDS", 8, ""},
        {20, "Christening", 1, "[P] was christened <[D]> <[L]>"},
        {23, "Engagement", 5, "[P] was engaged to [PO] <[D]>"},
        {24, "Endowment", 8, ""},
        {26, "Marriage-Civil", 5, ""},
        {27, "Marriage-Rel", 5, ""},
        {28, "Partnership", 5, ""},
        {32, "Sealing-Parents", 8, ""},
        {33, "Sealing-Spouse", 8, ""},
        {40, "Residence", 9, "[P] lived <[L]> <[D]>"},
        {70, "Father-Biological", 2, ""},
        {71, "Mother-Biological", 3, ""},
        {72, "Father-Adopted", 2, ""},
        {73, "Mother-Adopted", 3, ""},
    };
    for (const Tag& t : tags)
        Add(t);
}

QString TmgProjectWriter::ProjectPath() const
{
    return m_folder + QLatin1Char('/') + m_baseName + QStringLiteral(".tmg");
}

QString TmgProjectWriter::Prefix() const
{
    // "abcde__xyz" is cut to "abcde__" and then loses its trailing underscores, giving "abcde"; an
    // underscore inside, as in "Abc_defghij", stays and gives "Abc_def".
    QString p = m_baseName.left(7);
    while (p.endsWith(QLatin1Char('_')))
        p.chop(1);
    return p;
}

QString TmgProjectWriter::Write() const
{
    // Pads the prefix back to seven characters, so "family" gives "family_" and the names table
    // becomes family_N.dbf.
    const QString stemStart = m_folder + QLatin1Char('/') + QString(Prefix() + QStringLiteral("_______")).left(7);
    auto tablePath
        = [&](char letter, const char* ext) -> QString { return stemStart + QLatin1Char(letter) + QLatin1String(ext); };
    auto save = [&](char letter, const TableWriter& t) {
        // Only the table is left out; its memo file is still written.
        if (!skipTables.contains(QLatin1Char(letter)))
            t.Save(tablePath(letter, ".dbf"));
    };
    auto saveMemo = [&](char letter, const MemoWriter& m) { m.Save(tablePath(letter, ".fpt")); };

    {
        QFile f(ProjectPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write the project file");
        f.write(firstLine + "\r\nwritten for a test\r\n");
    }

    MemoWriter memoN, memoG, memoS, memoE, memoM, memoP, memoT, memoA;

    TableWriter people({{"PER_NO", 'N', 8}, {"SEX", 'C', 1}, {"LIVING", 'C', 1}, {"PBIRTH", 'C', 30},
        {"PDEATH", 'C', 30}, {"REFERENCE", 'C', 25}, {"LAST_EDIT", 'D', 8}, {"FATHER", 'N', 8}, {"MOTHER", 'N', 8}});
    // Values must follow the order of the columns declared above; the same holds for the tables
    // below.
    for (const Person& p : m_people)
        people.Add({Num(p.id), QByteArray(1, p.sex), p.living, p.birth, p.death, p.reference, p.lastEdit, Num(p.father),
                       Num(p.mother)},
            p.deleted);
    save('$', people);

    TableWriter names({{"RECNO", 'N', 8}, {"NPER", 'N', 8}, {"ALTYPE", 'N', 5}, {"PRIMARY", 'L', 1}, {"NDATE", 'C', 30},
        {"NAME", 'M', 10}, {"NNOTE", 'M', 10}, {"SENTENCE", 'M', 10}});
    for (const Name& n : m_names) {
        // Surname Abbot with given name John becomes "Abbot$!&$!&John$!&": empty pieces keep their
        // separators, so each piece stays at its place.
        const QByteArray memo
            = n.rawName.isEmpty() ? n.surname + "$!&" + n.prefix + "$!&" + n.given + "$!&" + n.suffix : n.rawName;
        // All three texts share one memo file, told apart by block number.
        names.Add({Num(n.recno), Num(n.person), Num(n.tagType), Flag(n.primary), n.date, MemoRef(memoN, memo),
            MemoRef(memoN, n.note), MemoRef(memoN, n.sentence)});
    }
    save('N', names);

    TableWriter relations({{"CHILD", 'N', 8}, {"PARENT", 'N', 8}, {"PTYPE", 'N', 5}});
    for (const Relation& r : m_relations)
        relations.Add({Num(r.child), Num(r.parent), Num(r.type)});
    save('F', relations);

    TableWriter events({{"RECNO", 'N', 8}, {"ETYPE", 'N', 5}, {"PER1", 'N', 8}, {"PER2", 'N', 8}, {"EDATE", 'C', 30},
        {"SRTDATE", 'C', 30}, {"PLACENUM", 'N', 8}, {"EFOOT", 'M', 10}});
    for (const Event& e : m_events)
        events.Add({Num(e.recno), Num(e.type), Num(e.per1), Num(e.per2), e.date,
                       e.sortDate.isEmpty() ? e.date : e.sortDate, Num(e.place), MemoRef(memoG, e.memo)},
            e.deleted);
    save('G', events);

    TableWriter citations({{"STYPE", 'C', 1}, {"REFREC", 'N', 8}, {"MAJSOURCE", 'N', 8}, {"SUBSOURCE", 'M', 10}});
    for (const Citation& c : m_citations)
        citations.Add({QByteArray(1, c.kind), Num(c.cited), Num(c.source), MemoRef(memoS, c.detail)});
    save('S', citations);

    TableWriter sources({{"MAJNUM", 'N', 8}, {"TYPE", 'N', 5}, {"INFO", 'M', 10}, {"FFORM", 'M', 10},
        {"TITLE", 'M', 10}, {"TEXT", 'M', 10}, {"ABBREV", 'C', 20}});
    for (const Source& s : m_sources)
        sources.Add({Num(s.id), Num(s.type), MemoRef(memoM, s.info), MemoRef(memoM, s.form), MemoRef(memoM, s.title),
            MemoRef(memoM, s.text), s.abbrev});
    save('M', sources);

    TableWriter places({{"RECNO", 'N', 8}, {"PLACE", 'M', 10}});
    for (const Place& p : m_places)
        places.Add({Num(p.id), MemoRef(memoP, p.memo)});
    save('P', places);

    TableWriter witnesses({{"EPER", 'N', 8}, {"GNUM", 'N', 8}, {"PRIMARY", 'L', 1}, {"WSENTENCE", 'M', 10}});
    for (const Witness& w : m_witnesses)
        witnesses.Add({Num(w.person), Num(w.event), Flag(w.primary), MemoRef(memoE, w.sentence)});
    save('E', witnesses);

    TableWriter tags({{"ETYPENUM", 'N', 5}, {"ETYPENAME", 'C', 20}, {"ADMIN", 'N', 3}, {"TSENTENCE", 'M', 10}});
    for (const Tag& t : m_tags)
        tags.Add({Num(t.id), t.name, Num(t.group), MemoRef(memoT, t.sentence)});
    save('T', tags);

    TableWriter types({{"SOURTYPE", 'N', 5}, {"FOOT", 'M', 10}});
    for (const SourceType& t : m_sourceTypes)
        types.Add({Num(t.type), MemoRef(memoA, t.footnote)});
    save('A', types);

    TableWriter elements({{"ELEMENT", 'C', 30}, {"GROUPNUM", 'N', 5}});
    for (const Element& e : m_elements)
        elements.Add({e.element, Num(e.group)});
    save('U', elements);

    // These two tables hold no rows but are written all the same, as a load fails when a table
    // such as W is missing.
    TableWriter empty({{"DSID", 'N', 5}});
    save('R', empty);
    save('W', empty);

    // The memo files come last because the rows above were still adding blocks to them.
    saveMemo('N', memoN);
    saveMemo('G', memoG);
    saveMemo('S', memoS);
    saveMemo('E', memoE);
    saveMemo('M', memoM);
    saveMemo('P', memoP);
    saveMemo('T', memoT);
    saveMemo('A', memoA);
    return ProjectPath();
}

} // namespace sx::testing
