/*
 * Holds the program's settings as text, one slot for each row of a fixed table, shared by the
 * whole process. The first GetString of a position fills its slot from the ini file, with the
 * table's default passed along; the typed getters and setters convert to and from that text.
 * Setters change memory only, and nothing reaches the ini file until SaveChanged writes the
 * touched slots. Forget empties the slots, so the next reads go to the file again.
 */
#include "WOptions.h"

#include "IniFile.h"
#include "TextHelpers.h"

#include <array>

namespace {

struct OptionEntry {
    const char* section;
    const char* key;
    const char* defaultValue;
};

// An option's position is its row here counted from 1: UseLDS is 1, File1 is 27 and File10 is 36.
// Inserting, removing or moving a row shifts the meaning of the positions after it. The File rows
// must stay together, because RemoveRecentFile steps through them by number. SrcCol9 to SrcCol11
// stand near the end, so their positions do not follow on from SrcCol8. The number of rows has to
// match Count: extra rows do not compile, while missing ones leave null text pointers at the end.
constexpr OptionEntry kTable[WOptions::Count] = {
    {"General", "UseLDS", "F"},
    {"General", "notused1", "T"},
    {"General", "MailingList", "T"},
    {"General", "GEDAssoc", "T"},
    {"Printing", "Ped_Single", "T"},
    {"Printing", "List_Grey", "F"},
    {"Printing", "List_Divider", "F"},
    {"Printing", "List_HL", "F"},
    {"Printing", "HL_Grey", "F"},
    {"Printing", "HL_Divider", "F"},
    {"Printing", "Island_Grey", "F"},
    {"Printing", "Island_Divider", "F"},
    {"General", "FindDlg", "3"},
    {"General", "FindInList", "F"},
    {"General", "Finddir", ""},
    {"Internet", "YearRange", "0"},
    {"Internet", "UseYear", "T"},
    {"Internet", "MatchAll", "T"},
    {"General", "SrcCol1", "40"},
    {"General", "SrcCol2", "12"},
    {"General", "SrcCol3", "12"},
    {"General", "SrcCol4", "12"},
    {"General", "SrcCol5", "150"},
    {"General", "SrcCol6", "150"},
    {"General", "SrcCol7", "150"},
    {"General", "SrcCol8", "150"},
    {"General", "File1", ""},
    {"General", "File2", ""},
    {"General", "File3", ""},
    {"General", "File4", ""},
    {"General", "File5", ""},
    {"General", "File6", ""},
    {"General", "File7", ""},
    {"General", "File8", ""},
    {"General", "File9", ""},
    {"General", "File10", ""},
    {"General", "OpenLastFile", "T"},
    {"General", "LastTab", "0"},
    {"General", "LastID", "1"},
    {"General", "LastPanel", "0"},
    {"General", "LastPanelWidth", "150"},
    {"General", "LastPanelState", "T"},
    {"General", "LastDrive", ""},
    {"General", "LastDir", ""},
    {"General", "HLManual", "F"},
    {"SelfExtract", "Name", ""},
    {"SelfExtract", "Email", ""},
    {"SelfExtract", "Addr1", ""},
    {"SelfExtract", "Addr2", ""},
    {"SelfExtract", "Addr3", ""},
    {"SelfExtract", "BNRadio", "0"},
    {"SelfExtract", "sendmsg", "sendmsg.txt"},
    {"SelfExtract", "Title", ""},
    {"SelfExtract", "Phone", ""},
    {"SelfExtract", "AllowExtract", "F"},
    {"SelfExtract", "Dir", ""},
    {"SelfExtract", "Web", ""},
    {"General", "FamCol1", "10"},
    {"General", "FamCol2", "200"},
    {"General", "FamCol3", "25"},
    {"General", "FamCol4", "75"},
    {"General", "FamCol5", "75"},
    {"General", "FamCol6", "200"},
    {"General", "FontSize", "8"},
    {"General", "GridHeight", "14"},
    {"General", "HLText", "T"},
    {"General", "KNVOpen", "T"},
    {"General", "AutoSearch", "T"},
    {"General", "DesColumns", "65,67,19,59,60"},
    {"General", "DesNameCol", "400"},
    {"General", "DesGenLimit", "32"},
    {"General", "DesShowLines", "T"},
    {"General", "DesRepDups", "F"},
    {"General", "DesIndent", "8"},
    {"Printing", "DesColW", "36"},
    {"Printing", "DesPC", "T"},
    {"Printing", "DesDLines", "F"},
    {"General", "CheckUpdates", "T"},
    {"General", "LastUpdate", ""},
    {"General", "UpdatePeriod", "30"},
    {"General", "AgeCalcCB", "T"},
    {"General", "ShowHlPanel", "T"},
    {"General", "ShowIndHint", "F"},
    {"General", "LoadLastFile", "T"},
    {"General", "BRNCacheNames", "F"},
    {"General", "SortFirstColumn", "T"},
    {"Printing", "SaveToFileDir", ""},
    {"General", "IslandColumns", "1,2,7,65,67,19,18,54,55"},
    {"General", "FNValueFlag", "T"},
    {"General", "FNValue", "1"},
    {"Printing", "IndNotes", "T"},
    {"General", "OpenDir", ""},
    {"Printing", "ViewSaved", "T"},
    {"Help", "DispInitHelp", "T"},
    {"Help", "IH1", "T"},
    {"Help", "IH2", "T"},
    {"Help", "IH3", "T"},
    {"Help", "IH4", "T"},
    {"Help", "IH5", "T"},
    {"Help", "IH6", "T"},
    {"Help", "IH7", "T"},
    {"Help", "IH8", "T"},
    {"Help", "IH9", "T"},
    {"Help", "IH10", "T"},
    {"Help", "IH11", "T"},
    {"Help", "IH12", "T"},
    {"Help", "IH13", "T"},
    {"Help", "IH14", "T"},
    {"Help", "IH15", "T"},
    {"Help", "IH16", "T"},
    {"Help", "IH17", "T"},
    {"Help", "IH18", "T"},
    {"Help", "IH19", "T"},
    {"Help", "IH20", "T"},
    {"Help", "IH21", "T"},
    {"Help", "IH22", "T"},
    {"Help", "IH23", "T"},
    {"Help", "IH24", "T"},
    {"Help", "IH25", "T"},
    {"General", "CalcIslands", "T"},
    {"General", "HLCol", "65535"},
    {"General", "HLTCol", "0"},
    {"General", "NameSlash", "T"},
    {"General", "NameUpper", "F"},
    {"General", "PreSuf", "T"},
    {"TMG", "TMGTagSent", "T"},
    {"TMG", "TMGEngage", "F"},
    {"General", "Chrono", "T"},
    {"General", "IslandWit", "T"},
    {"General", "SrcCol9", "150"},
    {"General", "SrcCol10", "150"},
    {"General", "SrcCol11", "150"},
    {"General", "IndMod", "T"},
    {"General", "QFind", "1"},
    {"General", "SortChildren", "T"},
    {"General", "PlaceCommas", "T"},
    {"General", "FamBirChr", "T"},
    {"General", "ShowSplash", "T"},
};

struct OptionValue {
    QString value;
    // True once the slot holds a value, whether it was loaded or set; it does not say that the
    // value differs from the file.
    bool touched = false;
};

std::array<OptionValue, WOptions::Count>& Values()
{
    // Created at the first call, so it is ready even for code that runs while other static objects
    // are being set up.
    static std::array<OptionValue, WOptions::Count> values;
    return values;
}

// Positions start at 1, so this has to be checked before position - 1 is used as an array index.
bool Valid(int position)
{
    return position >= 1 && position <= WOptions::Count;
}

} // namespace

QString WOptions::Section(int position)
{
    return Valid(position) ? QLatin1String(kTable[position - 1].section) : QString();
}
QString WOptions::Key(int position)
{
    return Valid(position) ? QLatin1String(kTable[position - 1].key) : QString();
}
QString WOptions::Default(int position)
{
    return Valid(position) ? QLatin1String(kTable[position - 1].defaultValue) : QString();
}

bool WOptions::IsTouched(int position)
{
    return Valid(position) && Values()[position - 1].touched;
}

void WOptions::LoadEntry(int position)
{
    if (!Valid(position))
        return;
    OptionValue& v = Values()[position - 1];
    // Reads again even when the slot is already touched, so a direct call replaces a value that
    // was set but not yet saved. GetString calls it only for untouched slots.
    v.value = sx::IniReadString(Section(position), Key(position), Default(position));
    v.touched = true;
}

QString WOptions::GetString(int position)
{
    if (!Valid(position))
        return {};
    if (!Values()[position - 1].touched)
        LoadEntry(position);
    return Values()[position - 1].value;
}

bool WOptions::GetBool(int position)
{
    // Only the exact text T is true. A lower-case t, a 1, empty text and an invalid position all
    // give false.
    return GetString(position) == QLatin1String("T");
}

int WOptions::GetInt(int position)
{
    const QString text = GetString(position);
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int v = text.toInt(&ok);
    // Text that is not wholly a number, such as 12px, gives 0 and not the table's default.
    return ok ? v : 0;
}

void WOptions::SetString(int position, const QString& text)
{
    if (!Valid(position))
        return;
    OptionValue& v = Values()[position - 1];
    v.value = text;
    // Without this the next GetString would load the slot from the file and lose the new text.
    v.touched = true;
}

void WOptions::SetBool(int position, bool flag)
{
    SetString(position, flag ? QStringLiteral("T") : QStringLiteral("F"));
}
void WOptions::SetInt(int position, int number)
{
    SetString(position, QString::number(number));
}

void WOptions::SaveChanged()
{
    sx::IniBeginBatch();
    for (int p = 1; p <= Count; ++p) {
        // Slots filled by a mere read count too, so an option that was looked at is written even
        // if it still has its default. Untouched ones are skipped, and their entries in the file
        // stay as they are.
        if (Values()[p - 1].touched)
            sx::IniWriteString(Section(p), Key(p), Values()[p - 1].value);
    }
    sx::IniEndBatch();
}

void WOptions::RemoveRecentFile(const QString& fileName)
{
    // Both sides are compared in upper case, so a name that differs only in case is found.
    const QString wanted = sx::UpperCaseText(fileName);
    int found = 0;
    for (int p = WOpt::File1; p <= WOpt::File10; ++p) {
        if (sx::CompareBytes(wanted, sx::UpperCaseText(GetString(p))) == 0) {
            found = p;
            // Only the first match is taken out; a second entry with the same name would stay.
            break;
        }
    }
    if (found == 0)
        return;
    // Closes the gap by moving each later name down one place. If File3 is removed, File4 goes to
    // File3 and so on until File10 goes to File9. Going upwards reads each name before it is
    // overwritten.
    for (int p = found; p < WOpt::File10; ++p)
        SetString(p, GetString(p + 1));
    // File10 has just been copied to File9, so it is emptied to keep the name from appearing
    // twice. When File10 itself was the match, the loop does nothing and this line alone removes
    // it.
    SetString(WOpt::File10, QString());
}

QDate WOptions::GetDate(int position)
{
    const QString text = GetString(position);
    // Dates are kept as eight characters, year, month and day, so empty text gives a null date
    // here.
    if (text.size() != 8)
        return {};
    auto number = [&text](int from, int length) {
        bool ok = false;
        const int v = text.mid(from, length).toInt(&ok);
        return ok ? v : 0;
    };
    // 20240315 is split into 2024, 3 and 15. A part that is not a number becomes 0, which no valid
    // date has, so bad text ends as a null date, as does an impossible day like 20240230.
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    return date.isValid() ? date : QDate();
}

void WOptions::SetDate(int position, const QDate& date)
{
    // An invalid date is stored as empty text, which GetDate turns back into a null date.
    SetString(position, date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString());
}

void WOptions::Forget()
{
    // Values set since the last SaveChanged are lost here, so save first if they are to be kept.
    for (OptionValue& v : Values())
        v = OptionValue {};
    sx::FreeIniFile();
}
