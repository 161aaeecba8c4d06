/*
 * Builds the sentence of a project event from a template and the event's data. The constructor
 * looks up the two principals and picks the template; Text has BuildSections split it into
 * labelled sections, passes them to Expand and joins the results. VariableValue hands a variable's
 * name to PrincipalValue, which finds its meaning through KeyOf and words it with the helpers for
 * dates, ages, memos, parents and places. The finished text is kept and not built again.
 */
#include "WTMGEventSent.h"

#include "TmgText.h"
#include "WABSMarriage.h"
#include "WABSVitEvent.h"
#include "WDateDiff.h"
#include "WTMGCollection.h"
#include "WTMGDate.h"
#include "WTMGIndividual.h"
#include "WTMGPlace.h"
#include "WTMGTabE.h"
#include "WTMGTabG.h"
#include "WTMGTabP.h"
#include "WTMGTabT.h"

#include <QHash>

namespace {

// A 1 or 2 at the end tells which principal of the event the value is about.
enum class Var {
    None,
    Age1,
    Age2,
    ExactAge1,
    ExactAge2,
    Date,
    Location,
    Memo,
    Name1,
    Name2,
    First1,
    First2,
    Given1,
    Given2,
    Possessive1,
    Possessive2,
    FirstPossessive1,
    FirstPossessive2,
    GivenPossessive1,
    GivenPossessive2,
    His,
    Him,
    Parents1,
    Parents2,
    Father,
    Mother,
    PlacePiece,
    Witness,
};

struct VarKey {
    Var var = Var::None;
    int n = 0; // memo part or place piece
};

// A variable is known by the first four characters of its name (padded
// with blanks); COUNTY and COUNTRY only by their whole names.
VarKey KeyOf(const QString& name)
{
    // Built once, on the first call. Short names are stored with their padding blanks, so a lookup
    // has to pad in the same way.
    static const QHash<QString, VarKey> table = [] {
        QHash<QString, VarKey> t;
        auto add = [&t](std::initializer_list<const char*> names, Var v, int n = 0) {
            for (const char* s : names)
                t.insert(QString::fromLatin1(s), VarKey {v, n});
        };
        add({"A   ", "A1  "}, Var::Age1);
        add({"A2  ", "AO  "}, Var::Age2);
        add({"AE  ", "A1E "}, Var::ExactAge1);
        add({"A2E ", "AOE "}, Var::ExactAge2);
        add({"D   ", "DD  "}, Var::Date);
        add({"L   "}, Var::Location);
        add({"M   "}, Var::Memo);
        // M1 to M9 pick one part of the memo, while plain M keeps part 0, which MemoValue takes as
        // the whole memo.
        for (int i = 1; i <= 9; ++i)
            t.insert(QStringLiteral("M%1  ").arg(i), VarKey {Var::Memo, i});
        add({"P   ", "P1  "}, Var::Name1);
        add({"P2  ", "PO  "}, Var::Name2);
        add({"PF  ", "P1F "}, Var::First1);
        add({"P2F ", "POF "}, Var::First2);
        add({"PG  ", "P1G "}, Var::Given1);
        add({"P2G ", "POG "}, Var::Given2);
        add({"PS  ", "P1S "}, Var::Possessive1);
        add({"P2S ", "POS "}, Var::Possessive2);
        add({"PFS ", "P1FS"}, Var::FirstPossessive1);
        add({"P2FS", "POFS"}, Var::FirstPossessive2);
        add({"PGS ", "P1GS"}, Var::GivenPossessive1);
        add({"P2GS", "POGS"}, Var::GivenPossessive2);
        add({"PP  "}, Var::His);
        add({"OBJ "}, Var::Him);
        add({"PAR ", "PAR1"}, Var::Parents1);
        add({"PAR0", "PAR2"}, Var::Parents2);
        add({"FATH"}, Var::Father);
        add({"MOTH"}, Var::Mother);
        // The number is the 1-based place of the piece within the place memo, as PlacePiece uses
        // it: CITY asks for piece 3.
        add({"LA  ", "ADDR"}, Var::PlacePiece, 1);
        add({"LD  ", "DETA"}, Var::PlacePiece, 2);
        add({"LCI ", "CITY"}, Var::PlacePiece, 3);
        add({"LCN ", "COUNTY"}, Var::PlacePiece, 4);
        add({"LS  ", "STAT"}, Var::PlacePiece, 5);
        add({"LCR ", "COUNTRY"}, Var::PlacePiece, 6);
        add({"LZ  ", "ZIP "}, Var::PlacePiece, 7);
        add({"LP  ", "PHON"}, Var::PlacePiece, 8);
        add({"LL  ", "LATL"}, Var::PlacePiece, 9);
        add({"W   ", "WO  "}, Var::Witness);
        return t;
    }();
    // Cut to four characters, both would be COUN and could not be told apart. Other names are cut
    // or padded: FATHER becomes FATH and M3 gets two blanks. A name that is not in the table gives
    // Var::None.
    const bool whole = name == QLatin1String("COUNTY") || name == QLatin1String("COUNTRY");
    return table.value(whole ? name : name.left(4).leftJustified(4, u' '));
}

QString FirstWord(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

QString PossessiveOf(const QString& name)
{
    // An empty name stays empty instead of turning into a bare 's.
    return name.isEmpty() ? name : name + QStringLiteral("'s");
}

} // namespace

WTMGEventSent::WTMGEventSent(WTMGCollection* collection) : m_tmg(collection) { }

WTMGEventSent::WTMGEventSent(WTMGCollection* collection, qint32 eventPosition, qint32 tagType)
        : m_tmg(collection), m_event(eventPosition)
{
    const WTMGTabG* g = collection->TabG();
    if (!g)
        return;
    const WTMGEventRow row = g->Event(eventPosition);
    m_principal1Id = row.Principal1;
    m_principal2Id = row.Principal2;
    // A person id without a record gives number 0 and so a null principal, which the methods below
    // test for.
    m_principal1 = collection->TmgIndividual(collection->IndividualOfPerson(m_principal1Id));
    m_principal2 = collection->TmgIndividual(collection->IndividualOfPerson(m_principal2Id));
    // A sentence stored for the first principal in this very event wins over the general one of
    // the tag type, which is read only when there is none.
    const qint32 own = collection->TabE()->WitnessSentence(m_principal1Id, g->RecNo(eventPosition));
    if (own > 0)
        m_template = collection->MemoText('E', own);
    else if (tagType > 0)
        m_template = collection->MemoText('T', collection->TabT()->SentenceMemo(tagType));
}

WTMGEventSent::~WTMGEventSent() = default;

// False without a first principal. Naming the base class in the call switches off virtual
// dispatch, so an override cannot answer instead.
bool WTMGEventSent::UseSecondAlternative()
{
    // The age test of the data model, not the project's living flag.
    return m_principal1 && m_principal1->WABSIndividual::IsLiving(110);
}

QChar WTMGEventSent::SexLetter()
{
    return m_principal1 ? m_principal1->Sex() : QChar(u'U');
}

int WTMGEventSent::PrincipalCount()
{
    return (m_principal1 ? 1 : 0) + (m_principal2 ? 1 : 0);
}

QString WTMGEventSent::DateValue(const WDate* date, bool optional, bool alone)
{
    // An absent or invalid date is worded only when the variable is not optional; an optional one
    // simply vanishes from the sentence.
    if (!date || !date->IsValid())
        return optional ? QString() : QStringLiteral("on an unknown date");
    const QString text = date->DisplayText();
    if (!alone)
        return text;
    // Only a date that stands alone gets a preposition: "in" when the day is not known, "on" when
    // it is.
    return (date->Day() == 0 ? QStringLiteral("in ") : QStringLiteral("on ")) + text;
}

QString WTMGEventSent::MemoValue(const QString& memo, int part, bool optional)
{
    if (memo.isEmpty())
        return optional ? QString() : QStringLiteral("(an unknown value)");
    if (part == 0)
        return memo;
    // Parts are counted from 1: for a||b||c part 2 is b, and part 4 gives an empty text even when
    // the variable is not optional.
    const QStringList parts = memo.split(QStringLiteral("||"));
    return part <= parts.size() ? parts[part - 1] : QString();
}

QString WTMGEventSent::AgeValue(WTMGIndividual* principal, bool exact, bool optional, bool alone)
{
    // An exact age that cannot be worked out is empty even when not optional; only the plain age
    // has a wording for the unknown.
    const QString unknown = exact || optional ? QString() : QStringLiteral("at an unknown age");
    if (!principal || !m_tmg->TabG())
        return unknown;
    std::unique_ptr<WABSVitEvent> birth = principal->Event(1, 1);
    const WDate* born = birth ? birth->Date() : nullptr;
    // The age runs from the principal's birth event to the date of this event, so both dates must
    // be valid before Compute is tried.
    const WTMGDate at(m_tmg->TabG()->DateCode(m_event));
    WDateDiff age;
    if (!born || !born->IsValid() || !at.IsValid() || !age.Compute(born, &at))
        return unknown;
    if (exact)
        return QStringLiteral("%1 years, %2 months and %3 days").arg(age.Years()).arg(age.Months()).arg(age.Days());
    // An age of 30 reads "at age 30" when it stands alone and "30" inside other text. The exact
    // form above takes no notice of alone.
    const QString years = QString::number(age.Years());
    return alone ? QStringLiteral("at age ") + years : years;
}

QString WTMGEventSent::ParentsValue(WTMGIndividual* principal, bool optional)
{
    const QString unknown = optional ? QString() : QStringLiteral("whose parents are unknown");
    if (!principal)
        return unknown;
    // The first parent family with a husband or a wife is used; families with neither are passed
    // over, and if none is left the unknown wording applies.
    for (qint32 i = 1; i <= principal->ParentRaredoCount(); ++i) {
        std::unique_ptr<WABSMarriage> family = m_tmg->Raredo(principal->ParentRaredo(i));
        if (!family || (family->HusbandNumber() == 0 && family->WifeNumber() == 0))
            continue;
        const QChar sex = principal->Sex();
        QString s = sex == u'M' ? QStringLiteral("son")
            : sex == u'F'       ? QStringLiteral("daughter")
                                : QStringLiteral("child");
        s += QStringLiteral(" of ") + m_tmg->NameTextOf(family->HusbandNumber());
        // The joining word appears only when both parents are known, so a lone parent reads as
        // "son of" and one name.
        if (family->HusbandNumber() != 0 && family->WifeNumber() != 0)
            s += QStringLiteral(" and ");
        s += m_tmg->NameTextOf(family->WifeNumber());
        return s;
    }
    return unknown;
}

QString WTMGEventSent::PlacePiece(int piece)
{
    const WTMGTabG* g = m_tmg->TabG();
    const WTMGTabP* p = m_tmg->TabP();
    if (!g || !p)
        return {};
    // The event holds a place id, which is turned into a position in the place table, then into
    // that place's memo, whose pieces are counted from 1. A piece beyond the end is empty.
    const qint32 position = p->NumberOfId(g->PlaceId(m_event));
    const QStringList pieces = sx::TmgPieces(m_tmg->MemoText('P', p->PlaceMemo(position)));
    return piece <= pieces.size() ? pieces[piece - 1] : QString();
}

QString WTMGEventSent::PrincipalValue(const QString& name, bool optional, bool alone)
{
    WTMGIndividual* p1 = m_principal1.get();
    WTMGIndividual* p2 = m_principal2.get();
    // Without a first principal every variable is empty, even the date, the place and those about
    // the second principal.
    if (!p1)
        return {};
    const QChar sex = p1->Sex();
    const VarKey key = KeyOf(name);
    switch (key.var) {
    case Var::Age1:
        return AgeValue(p1, false, optional, alone);
    case Var::Age2:
        return AgeValue(p2, false, optional, alone);
    case Var::ExactAge1:
        return AgeValue(p1, true, optional, alone);
    case Var::ExactAge2:
        return AgeValue(p2, true, optional, alone);
    case Var::Date: {
        if (!m_tmg->TabG())
            return {};
        const WTMGDate date(m_tmg->TabG()->DateCode(m_event));
        return DateValue(&date, optional, alone);
    }
    case Var::Location: {
        const WTMGTabG* g = m_tmg->TabG();
        const qint32 place = g ? g->PlaceId(m_event) : 0;
        const QString text = place > 0 ? WTMGPlace(m_tmg, place).PlaceText() : QString();
        // The preposition is added only to a place that has a text, so an unknown place leaves no
        // stray "in" behind.
        return text.isEmpty() ? QString() : QStringLiteral("in ") + text;
    }
    case Var::Memo: {
        const WTMGTabG* g = m_tmg->TabG();
        return MemoValue(g ? m_tmg->MemoText('G', g->MemoBlock(m_event)) : QString(), key.n, optional);
    }
    case Var::Name1:
        return p1->NameText(true);
    case Var::Name2:
        // This is the one value of an absent second principal's name that gets a wording; the
        // first-name, given-name and possessive forms are just empty.
        return p2 ? p2->NameText(true) : optional ? QString() : QStringLiteral("an unknown person");
    case Var::First1:
        return FirstWord(p1->GivenNames());
    case Var::First2:
        return p2 ? FirstWord(p2->GivenNames()) : QString();
    case Var::Given1:
        return p1->GivenNames();
    case Var::Given2:
        return p2 ? p2->GivenNames() : QString();
    case Var::Possessive1:
        return PossessiveOf(p1->NameText(true));
    case Var::Possessive2:
        return p2 ? PossessiveOf(p2->NameText(true)) : QString();
    case Var::FirstPossessive1:
        return FirstWord(p1->GivenNames()) + QStringLiteral("'s");
    case Var::FirstPossessive2:
        return p2 ? FirstWord(p2->GivenNames()) + QStringLiteral("'s") : QString();
    case Var::GivenPossessive1:
        return p1->GivenNames() + QStringLiteral("'s");
    case Var::GivenPossessive2:
        return p2 ? p2->GivenNames() + QStringLiteral("'s") : QString();
    case Var::His:
        return sex == u'M' ? QStringLiteral("his") : sex == u'F' ? QStringLiteral("her") : QStringLiteral("their");
    case Var::Him:
        return sex == u'M' ? QStringLiteral("him") : sex == u'F' ? QStringLiteral("her") : QStringLiteral("their");
    case Var::Parents1:
        return ParentsValue(p1, optional);
    case Var::Parents2:
        return ParentsValue(p2, optional);
    case Var::Father:
        return m_tmg->NameTextOf(m_tmg->FatherOf(p1->RecordNumber()));
    case Var::Mother:
        return m_tmg->NameTextOf(m_tmg->MotherOf(p1->RecordNumber()));
    case Var::PlacePiece:
        return PlacePiece(key.n);
    // A witness variable and an unknown name both leave nothing in the sentence.
    case Var::Witness:
    case Var::None:
        return {};
    }
    return {};
}

QString WTMGEventSent::VariableValue(const QString& name, bool optional, bool alone)
{
    return PrincipalValue(name, optional, alone);
}

void WTMGEventSent::BuildSections()
{
    // The two lists grow together, so a section and its label share an index. Both start with one
    // empty entry, which takes the text before the first label.
    m_sections = QStringList {QString()};
    m_labels = QStringList {QString()};
    const QString& t = m_template;
    // The loop has no step of its own: a plain character moves i by one, and a bracketed item
    // moves it past the closing bracket.
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] != u'[') {
            m_sections.last() += t[i++];
            continue;
        }
        const qsizetype close = t.indexOf(u']', i + 1);
        if (close < 0) {
            // Kept as written; the expansion drops what is left open.
            m_sections.last() += t.mid(i);
            break;
        }
        const QString inner = t.mid(i + 1, close - i - 1);
        const QString item = t.mid(i, close - i + 1);
        i = close + 1;
        if (inner.startsWith(QLatin1String("R="), Qt::CaseInsensitive)) {
            // A label opens a new section only when the current one has text; otherwise it names
            // the current one. From [R=Groom][P] wed[R=Bride]x come the sections "[P] wed" and "x"
            // with the labels Groom and Bride.
            if (!m_sections.last().isEmpty()) {
                m_sections.append(QString());
                m_labels.append(QString());
            }
            m_labels.last() = inner.mid(2);
        } else if (inner.size() < 3 || inner[1] != u'=') {
            m_sections.last() += item;
        }
    }
}

QString WTMGEventSent::Text()
{
    // The sections are built and expanded on the first call only; later calls reuse m_text.
    if (!m_built) {
        m_built = true;
        BuildSections();
        QStringList lines;
        for (qsizetype s = 0; s < m_sections.size(); ++s) {
            const QString& label = m_labels[s];
            // A label goes in front with a colon, and a section without one starts directly with
            // its text.
            lines.append((label.isEmpty() ? QString() : label + QStringLiteral(": ")) + Expand(m_sections[s]));
        }
        m_text = lines.join(QStringLiteral("\r\n"));
    }
    // The raw template comes first, then a blank line, then the expanded sentence.
    return m_template + QStringLiteral("\r\n\r\n") + m_text;
}
