#pragma once

#include <QString>

// Building a first presentation menu from a jump-start template: the
// template is copied into the working folder Temp, its page text gets the
// title and credits, the chosen project picture is fitted into the box the
// template reserves, the template's prototype button is cloned once for each
// button chosen and then removed. Only Temp is written; the project is not
// touched until the designer saves the page.
namespace cv::menu {

// What the main window or the designer hands the wizard.
struct JumpstartArguments {
    bool afterImport = false;
    QString dataFile; // the imported family file, relative to the project's Files folder
    QString scrapbookFolder; // the folder of its pictures, relative to Files
    QString sourceProgram = QStringLiteral("nobody"); // "FTM", "WRF", "Brinmoor", "CVImport" or "nobody"
    QString description; // "CVImport" only: the source's name
    QString getSoftwareUrl; // "CVImport" only: where the source program is obtained
};

// The wizard's choices that a build reads.
struct JumpstartChoices {
    QString templateFolder; // ending with "/"
    QString picturePath; // empty: no picture chosen
    QString title;
    QString credits;
    bool familyFile = false, scrapbook = false, getSoftware = false, email = false, web = false, search = false;
    QString familyFileTag; // the family file below Files; empty: no such button
    QString scrapbookTag; // the scrapbook folder below Files; empty: "Browse Project"
    QString emailText;
    QString webText;
};

// The family file and scrapbook as the wizard's boxes may carry them: only a
// relative path inside the Files folder counts; anything else gives "".
QString JumpstartFamilyFileTag(const JumpstartArguments& args);
QString JumpstartScrapbookTag(const JumpstartArguments& args);
// Where the source program is obtained: the "Get ..." address of a known
// program (a setting, empty by default) or the generic import's own; only an
// http or https address counts. "" hides the box.
QString JumpstartSoftwareAddress(const JumpstartArguments& args);
// The setting that holds a known program's "Get ..." address.
QString JumpstartSoftwareSettingKey(const QString& sourceProgram);
// The captions of the family-file and link buttons for the source program.
QString JumpstartFamilyFileTitle(const JumpstartArguments& args);
QString JumpstartSoftwareTitle(const JumpstartArguments& args);

class JumpstartBuilder final {
public:
    // True when Temp/"Image.knvl" was written. A template without its page,
    // a missing project or a page that cannot be written is reported and
    // gives False; Temp is not emptied unless the template can be used.
    bool JumpstartTheMenu(const JumpstartChoices& choices, const JumpstartArguments& args);
    // One clone of the prototype with its function, or (deletePrototype) the
    // prototype and its parts removed. A clone without its four places in
    // the positions list is reported and adds nothing.
    void AddButton(int theType, const QString& theInfo, const QString& theTitle, const QString& theInfoCaption,
        bool deletePrototype);
    // The next free zorder of the top-level sections named theObjectTitle.
    static int NewObject(const QString& s, const QString& theObjectTitle);

    QString JumpstartPageText;
    int PrototypeButton = -5;
    int ButtonsAdded = 0;
    int ButtonsChosen = 0;
    QString ButtonPositionList;

private:
    void AddShowcasePicture(QString& text, const QString& boundaryBody, const QString& pictureLines,
        const QString& picturePath);
    QString m_temp;
};

} // namespace cv::menu
