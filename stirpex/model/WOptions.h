#pragma once

#include <QDate>
#include <QString>

// Positions of the viewer's options in the option table (1-based).
namespace WOpt {
enum : int {
    UseLDS = 1,
    notused1,
    MailingList,
    GEDAssoc,
    Ped_Single,
    List_Grey,
    List_Divider,
    List_HL,
    HL_Grey,
    HL_Divider,
    Island_Grey,
    Island_Divider,
    FindDlg,
    FindInList,
    Finddir,
    YearRange,
    UseYear,
    MatchAll,
    SrcCol1,
    SrcCol2,
    SrcCol3,
    SrcCol4,
    SrcCol5,
    SrcCol6,
    SrcCol7,
    SrcCol8,
    File1,
    File2,
    File3,
    File4,
    File5,
    File6,
    File7,
    File8,
    File9,
    File10,
    OpenLastFile,
    LastTab,
    LastID,
    LastPanel,
    LastPanelWidth,
    LastPanelState,
    LastDrive,
    LastDir,
    HLManual,
    Name,
    Email,
    Addr1,
    Addr2,
    Addr3,
    BNRadio,
    sendmsg,
    Title,
    Phone,
    AllowExtract,
    Dir,
    Web,
    FamCol1,
    FamCol2,
    FamCol3,
    FamCol4,
    FamCol5,
    FamCol6,
    FontSize,
    GridHeight,
    HLText,
    KNVOpen,
    AutoSearch,
    DesColumns,
    DesNameCol,
    DesGenLimit,
    DesShowLines,
    DesRepDups,
    DesIndent,
    DesColW,
    DesPC,
    DesDLines,
    CheckUpdates,
    LastUpdate,
    UpdatePeriod,
    AgeCalcCB,
    ShowHlPanel,
    ShowIndHint,
    LoadLastFile,
    BRNCacheNames,
    SortFirstColumn,
    SaveToFileDir,
    IslandColumns,
    FNValueFlag,
    FNValue,
    IndNotes,
    OpenDir,
    ViewSaved,
    DispInitHelp,
    IH1,
    IH2,
    IH3,
    IH4,
    IH5,
    IH6,
    IH7,
    IH8,
    IH9,
    IH10,
    IH11,
    IH12,
    IH13,
    IH14,
    IH15,
    IH16,
    IH17,
    IH18,
    IH19,
    IH20,
    IH21,
    IH22,
    IH23,
    IH24,
    IH25,
    CalcIslands,
    HLCol,
    HLTCol,
    NameSlash,
    NameUpper,
    PreSuf,
    TMGTagSent,
    TMGEngage,
    Chrono,
    IslandWit,
    SrcCol9,
    SrcCol10,
    SrcCol11,
    IndMod,
    QFind,
    SortChildren,
    PlaceCommas,
    FamBirChr,
    ShowSplash,
};
} // namespace WOpt

// All settings of the viewer: one constant table of (section, key, default)
// over "stirpexlite.ini". An option is read from the file the first time it
// is asked for and kept in memory; SaveChanged writes back every option that
// was read or set during the run. Every value is text, with typed views for
// booleans ("T" / "F"), integers and dates ("yyyymmdd"). File1..File10 are the
// recent-file list.
class WOptions final {
public:
    static constexpr int Count = 138;

    WOptions() = delete;

    static QString GetString(int position);
    static bool GetBool(int position);
    static int GetInt(int position);
    static void SetString(int position, const QString& text);
    static void SetBool(int position, bool flag);
    static void SetInt(int position, int number);
    static void LoadEntry(int position);
    static void SaveChanged();
    static void RemoveRecentFile(const QString& fileName);
    // A null date unless the text is exactly 8 characters of a valid yyyymmdd.
    static QDate GetDate(int position);
    static void SetDate(int position, const QDate& date);

    static QString Section(int position);
    static QString Key(int position);
    static QString Default(int position);
    static bool IsTouched(int position);
    // Drops every value held in memory, so the next read goes to the file
    // again (a fresh start of the program, for tests).
    static void Forget();
};
