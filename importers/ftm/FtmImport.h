#pragma once

#include "FtmDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace compound {
class Storage;
}

// Pull Raredo Tree Maker's work without its window: finding the file that
// Raredo Tree Maker used last, extracting and reading the database streams
// of a file, the ancestor and descendant counts, and the preview and import
// passes that bring the scrapbook items and notes of chosen people, and the
// file itself, into the project.
namespace cv::importers::ftm {

// What a pass and the analysis show and ask of the window while they run.
class FtmHost {
public:
    virtual ~FtmHost() = default;
    virtual void ShowAnalysisProgress(float percent) { }
    // Lets the window repaint and its Cancel, Esc and close box act.
    virtual void ProcessEvents() { }
    // Fades the item's thumbnail into the preview box.
    virtual void DisplayThumb(const QString& bitmapPath) { }
    // "3" and "12 Kb" while a pass counts.
    virtual void ShowFound(const QString& items, const QString& space) { }
    // "3 of 12" and the bar's percentage while the import runs.
    virtual void ShowImported(const QString& text, float percent) { }
};

// One row of the people grid as the pass reads it.
struct GridRow {
    qint32 person = 0;
    bool checked = false;
    int scrapbook = 0;
};

struct FtmChoices {
    bool dataFile = true; // "Raredo Tree Maker data file" or "Both"
    bool items = true; // "Extract Scrapbook Items" or "Both"
    int who = 0; // 0 everyone, 1 a list, 2 a starting person
    bool oneFolder = false;
    QList<GridRow> rows; // grid order
    qint32 currentPerson = 0; // the tag of the grid's current row
    int ancestorsChoice = 0; // 0 all, 1 none, 2 other
    QString ancestorsText = QStringLiteral("4");
    int descendantsChoice = 0;
    QString descendantsText = QStringLiteral("4");
};

struct PassOutcome {
    bool ended = false; // false: DoPreview itself failed and its end was skipped
    QString previewMessage;
    bool nextEnabled = false;
    QString errorProcessing; // "" keeps the problem panel hidden
};

class FtmImport final {
public:
    FtmImport();
    ~FtmImport();
    FtmImport(const FtmImport&) = delete;
    FtmImport& operator=(const FtmImport&) = delete;

    // FTW.ini of Raredo Tree Maker: the newest of the candidates under the
    // given base folders ("FTW/FTW.ini" under each), its "LASTFILE=" line.
    static QStringList IniBases();
    static QString GrabLastUsedFTWFile(const QStringList& bases = IniBases());

    // Section "Raredo Tree Maker Import", key "FTW File".
    static QString RememberedFile();
    static void RememberFile(const QString& path);

    static QString TempFolder(); // <data folder>tempImport/

    // Opens and analyses ftwPath: the checks that it is a whole Raredo Tree
    // Maker file (a damaged one is named with its damage), the database
    // streams to tempImport, then the people. False with lblError's text in
    // errorText.
    bool LoadStuff(FtmHost& host, QString* errorText);
    bool GrabDBFiles(FtmHost& host);
    bool GrabDBHeader();
    bool GrabIndividuals(FtmHost& host);
    // Deletes the extracted files and the folder when it is empty.
    void RemoveTempFiles();

    qint64 FindNumAncestors(qint32 id) const;
    qint64 FindNumDescendants(qint32 id) const;

    // The preview pass (false) or the import pass (true).
    PassOutcome DoPreview(bool performImport, const FtmChoices& choices, FtmHost& host);
    qint64 TryToAdd(const QString& s, const QString& theName, const QString& theNote, const QString& theFolder);
    bool ProcessOle10Native();

    // The problem list, saved as <data folder>FTM_error.txt; its path or "".
    QString WriteErrorLog() const;
    // FTM_data.knvl and then reload.txt ("FTM").
    bool WriteResults() const;

    // Inputs and results.
    QString projectFolder;
    QString ftwPath;
    QStringList tempFiles;
    float analysisProgress = 0;
    QString analysisError;
    std::vector<PersonEntry> people; // index 0 unused
    qint32 personCount = 0;
    // The window closed during a pass: it stops at the next chance.
    bool abandon = false;

    bool previewOnly = true;
    qint64 itemsFound = 0;
    qint64 bytesFound = 0;
    qint64 progressDone = 0;
    qint64 progressTotal = 0;
    qint64 failedCount = 0;
    QString errorLogText;
    QString dataRecordText;
    QString pullFolder;
    QString scrapbookFolder;
    QString ancestorsFolder;
    QString descendantsFolder;
    qint64 ancestorCount = 0;
    qint64 descendantCount = 0;
    QString oleLabel;
    qint64 oleDataSize = 0;

private:
    void GrabPictures(qint32 person, const QString& folder);
    void Walk(qint32 start, const QString& folder, bool ancestors);
    QList<qint32> Relatives(qint32 id, bool ancestors) const;
    void BuildChildIndex() const;
    bool ValidParent(qint32 p) const;
    QString FolderPath(const QString& folder) const;
    void Fail(const QString& s, const QString& theName, const QString& theFolder, const QString& description);
    void Progress();
    void ShowCounts();

    std::unique_ptr<compound::Storage> m_root;
    FtmHost* m_host = nullptr;
    const FtmChoices* m_choices = nullptr;
    mutable std::vector<std::vector<qint32>> m_children;
};

// Int(bytes / 1024) + 1 as "#,0 Kb".
QString KbText(qint64 bytes);
// The leading number of a text box; 0 when there is none.
qint64 LeadingNumber(const QString& text);

} // namespace cv::importers::ftm
