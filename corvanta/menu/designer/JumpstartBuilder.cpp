/*
 * Builds a menu page by editing its text: sections are found by name and zorder, copied with new
 * numbers, and appended or cut out as strings. JumpstartTheMenu runs the whole build: it fills
 * Temp from the template, replaces the title and credits marks, reads the template's settings
 * section, adds the picture and then calls AddButton for each choice. The calls share
 * JumpstartPageText, ButtonPositionList, PrototypeButton and ButtonsAdded, so their order decides
 * which place a button gets. The prototype has to be removed last, because the clones are copied
 * from it, and the page is saved after that.
 */
#include "JumpstartBuilder.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "ImageControl.h"
#include "PageRecords.h"
#include "ProjectState.h"
#include "mdlFileFormat.h"
#include "mdlImageFile.h"
#include "mdlKNVL.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QFile>

#include <cmath>

namespace cv::menu {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A value typed or imported, made safe to stand in the page text; a one-line
// value also loses its line breaks.
QString SafeValue(const QString& value, bool oneLine)
{
    // The page format marks its sections and fields with character sequences inside the text, so a
    // value holding such a sequence could otherwise end its own field early.
    QString v = mdlFileFormat::NeutraliseMarkers(value);
    return oneLine ? mdlFileFormat::DropLineBreaks(v) : v;
}

// A path below Files: relative, no ".." step, no empty name.
bool IsInsideFiles(const QString& path)
{
    // A leading slash or backslash means an absolute path, and a colon covers drive letters as in
    // "C:".
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) || path.contains(QLatin1Char(':')))
        return false;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trailing slashes are dropped before the split, so "Pictures/" passes, while "a//b" still
    // gives an empty step and is refused.
    while (p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const QStringList steps = p.split(QLatin1Char('/'));
    for (const QString& s : steps) {
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
            return false;
    }
    return !steps.isEmpty();
}

// Rebuilds a top-level section from its parsed name and body. AddButton also uses the result as
// the search text when it removes a section, so it must match the page character for character,
// line breaks included; a difference would leave the section in place.
QString SectionText(const QString& name, const QString& body)
{
    return QStringLiteral("!~{") + name + kCrLf + body + name + QStringLiteral("}~!") + kCrLf;
}

// A number as the page text holds it, sign kept; 0 when it is none.
float SignedNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // The 1e9 limit keeps the result within what an int can hold, which NumberOf relies on. "12.5"
    // gives 12.5, while "abc" and "2e9" both give 0.
    return ok && std::isfinite(v) && std::abs(v) < 1e9 ? static_cast<float>(v) : 0.0F;
}

int NumberOf(const QString& text)
{
    // Halves round away from zero, so "2.5" gives 3 and "-2.5" gives -3.
    return static_cast<int>(std::lround(SignedNumber(text)));
}

// The first top-level section of that name whose zorder is the number; -1
// when none.
qsizetype FindSection(const ParsedRecord& record, const QString& name, int zorder)
{
    for (qsizetype i = 0; i < record.ObjectCount; ++i) {
        if (record.ObjectNames[i].compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const ParsedRecord body = mdlFileFormat::ParseRecord(record.ObjectBodies[i]);
        const QString z = mdlFileFormat::GetField(body, QStringLiteral("zorder"), QString());
        // A section without a zorder is passed over; NumberOf would turn the empty text into 0 and
        // make it match a search for number 0.
        if (!z.isEmpty() && NumberOf(z) == zorder)
            return i;
    }
    return -1;
}

QString SingleText(float value)
{
    // Seven significant digits suit a float: 123.456 is written as "123.456" and not with the
    // extra digits it gains when widened to double.
    return QString::number(static_cast<double>(value), 'g', 7);
}

} // namespace

QString JumpstartFamilyFileTag(const JumpstartArguments& args)
{
    // An empty result makes JumpstartTheMenu drop the family-file button when it is passed on as
    // the choice's tag.
    return IsInsideFiles(args.dataFile) ? args.dataFile : QString();
}

QString JumpstartScrapbookTag(const JumpstartArguments& args)
{
    return IsInsideFiles(args.scrapbookFolder) ? args.scrapbookFolder : QString();
}

QString JumpstartSoftwareSettingKey(const QString& sourceProgram)
{
    return QStringLiteral("Get ") + sourceProgram + QStringLiteral(" Address");
}

// An unknown program leaves the address empty, which the scheme test below turns into the same ""
// as a refused address.
QString JumpstartSoftwareAddress(const JumpstartArguments& args)
{
    QString address;
    if (args.sourceProgram == QLatin1String("CVImport"))
        address = args.getSoftwareUrl;
    else if (args.sourceProgram == QLatin1String("Brinmoor") || args.sourceProgram == QLatin1String("FTM")
        || args.sourceProgram == QLatin1String("WRF"))
        address = mdlSettings::GetStringSetting(JumpstartSoftwareSettingKey(args.sourceProgram), QString());
    address = address.trimmed();
    const bool web = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (!web || address.size() <= 8 || address.contains(QLatin1Char('\r')) || address.contains(QLatin1Char('\n')))
        return QString();
    return address;
}

QString JumpstartFamilyFileTitle(const JumpstartArguments& args)
{
    const QString& p = args.sourceProgram;
    if (p == QLatin1String("Brinmoor"))
        return QStringLiteral("Brinmoor file");
    if (p == QLatin1String("FTM"))
        return QStringLiteral("Raredo Tree") + kCrLf + QStringLiteral("Maker File");
    if (p == QLatin1String("WRF"))
        return QStringLiteral("Wrenfield") + kCrLf + QStringLiteral("File");
    // The description is reduced to one line first, so that the only line break in the caption is
    // the one placed here.
    if (p == QLatin1String("CVImport"))
        return SafeValue(args.description, true) + kCrLf + QStringLiteral("Data File");
    return QString();
}

QString JumpstartSoftwareTitle(const JumpstartArguments& args)
{
    const QString& p = args.sourceProgram;
    if (p == QLatin1String("Brinmoor"))
        return QStringLiteral("Get Brinmoor");
    if (p == QLatin1String("FTM"))
        return QStringLiteral("Get Raredo") + kCrLf + QStringLiteral("Tree Maker");
    if (p == QLatin1String("WRF"))
        return QStringLiteral("Get") + kCrLf + QStringLiteral("Wrenfield");
    if (p == QLatin1String("CVImport"))
        return QStringLiteral("Get ") + SafeValue(args.description, true);
    return QString();
}

// Returns one more than the highest zorder in use, without filling gaps: 0, 1 and 4 give 5. With
// no such section, highest stays at -1 and the result is 0. The text must be the current page,
// since a number counts as taken only once its section has been added.
int JumpstartBuilder::NewObject(const QString& s, const QString& theObjectTitle)
{
    const ParsedRecord record = mdlFileFormat::ParseRecord(s);
    int highest = -1;
    for (qsizetype i = 0; i < record.ObjectCount; ++i) {
        if (record.ObjectNames[i].compare(theObjectTitle, Qt::CaseInsensitive) != 0)
            continue;
        const QString z
            = mdlFileFormat::GetField(mdlFileFormat::ParseRecord(record.ObjectBodies[i]), QStringLiteral("zorder"), QString());
        if (!z.isEmpty())
            highest = std::max(highest, NumberOf(z));
    }
    return highest + 1;
}

bool JumpstartBuilder::JumpstartTheMenu(const JumpstartChoices& choicesIn, const JumpstartArguments& args)
{
    JumpstartChoices choices = choicesIn;
    // The results of an earlier build are cleared, so the same object can build again. -5 stands
    // for "no prototype known" until the settings section has been read.
    ButtonsAdded = 0;
    PrototypeButton = -5;
    ButtonPositionList.clear();
    JumpstartPageText.clear();
    if (choices.familyFileTag.isEmpty())
        choices.familyFile = false;
    // Counted after the family-file choice was corrected, because the total picks the position
    // list below.
    ButtonsChosen = int(choices.familyFile) + int(choices.scrapbook) + int(choices.getSoftware) + int(choices.email)
        + int(choices.web) + int(choices.search);
    if (ProjectState.ProjectNumber < 0)
        return false;
    const QString procedure = QStringLiteral("JumpstartTheMenu");
    QString folder = choices.templateFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // A template without its page is refused before Temp is touched.
    if (choices.templateFolder.isEmpty() || !cv::fs::IsFile(folder + QStringLiteral("Image.knvl"))) {
        cv::ReportError(procedure, cv::ErrFileNotFound,
            QStringLiteral("The menu template has no page (\"Image.knvl\")."), choices.templateFolder);
        return false;
    }
    // File names are joined straight onto m_temp, so the folder has to end with a separator.
    m_temp = mdlRaredo::GetFolder(mdlRaredo::TempFolderKind, CurrentProject);
    mdlRaredo::MakeFolderPath(mdlRaredo::TempFolderKind, CurrentProject);
    mdlKNVL::DeleteFiles(m_temp, QStringLiteral("*.*"));
    const cv::fs::Listing listing = cv::fs::List(folder, QStringLiteral("*"), cv::fs::ListFlag::Files);
    for (const cv::fs::Entry& entry : listing.entries) {
        // QFile::copy does not overwrite, so a file that survived the clearing has to go first.
        QFile::remove(m_temp + entry.name);
        if (!QFile::copy(folder + entry.name, m_temp + entry.name)) {
            cv::ReportError(procedure, cv::ErrPathFileAccess, QStringLiteral("A file of the menu template could not be copied."),
                folder + entry.name);
            return false;
        }
    }
    const QString page = m_temp + QStringLiteral("Image.knvl");
    QString text = mdlFileFormat::LoadFile(page);
    if (text.isEmpty()) {
        cv::ReportError(procedure, cv::ErrFileNotFound, QStringLiteral("The menu template's page is empty."), page);
        return false;
    }
    // Done before the text is parsed, so the section bodies read below already hold the final
    // values. The title is kept to one line; the credits may keep their line breaks.
    text.replace(QStringLiteral("#ShortTitle#"), SafeValue(choices.title, true));
    text.replace(QStringLiteral("#Credits#"), SafeValue(choices.credits, false));

    // This parse is a snapshot. AddShowcasePicture appends to text while the loop runs, but the
    // loop goes on reading the sections found here.
    const ParsedRecord record = mdlFileFormat::ParseRecord(text);
    for (qsizetype i = 0; i < record.ObjectCount; ++i) {
        if (record.ObjectNames[i] != QLatin1String("JumpstartSettings"))
            continue;
        const ParsedRecord settings = mdlFileFormat::ParseRecord(record.ObjectBodies[i]);
        PrototypeButton = NumberOf(mdlFileFormat::GetField(settings, QStringLiteral("buttonToCopy"), QStringLiteral("0")));
        QString pictureLines;
        // A pass of its own, because PictureStuff may stand after the PictureBoundary that needs
        // it. If there are several, the last one counts.
        for (qsizetype j = 0; j < settings.ObjectCount; ++j) {
            if (settings.ObjectNames[j] == QLatin1String("PictureStuff"))
                pictureLines = settings.ObjectBodies[j];
        }
        for (qsizetype j = 0; j < settings.ObjectCount; ++j) {
            if (settings.ObjectNames[j] == QLatin1String("PictureBoundary")) {
                if (!choices.picturePath.isEmpty())
                    AddShowcasePicture(text, settings.ObjectBodies[j], pictureLines, choices.picturePath);
            } else if (settings.ObjectNames[j] == QLatin1String("ButtonPositions")) {
                const ParsedRecord positions = mdlFileFormat::ParseRecord(settings.ObjectBodies[j]);
                // Takes the list for the chosen number of buttons, or else the next smaller one
                // that exists. With five chosen and only "have3" and "have6" present, "have5" and
                // "have4" come back empty and "have3" is used; buttons beyond the places it holds
                // are then reported by AddButton.
                for (int k = ButtonsChosen; ButtonPositionList.isEmpty() && k > 0; --k)
                    ButtonPositionList
                        = mdlFileFormat::GetField(positions, QStringLiteral("have") + QString::number(k), QString());
            }
        }
    }
    // AddButton works on this member and not on the local text, so it has to be set before the
    // first call.
    JumpstartPageText = text;

    if (PrototypeButton != -5) {
        // The order of these calls is the order of the places: the first button added takes the
        // first four numbers of the list, the next one the following four.
        if (choices.familyFile)
            AddButton(FunctionSingleItem, choices.familyFileTag, JumpstartFamilyFileTitle(args), QString(), false);
        if (choices.scrapbook) {
            // Without a scrapbook folder, the button opens the entire project instead, so the
            // choice still yields a button.
            if (!choices.scrapbookTag.isEmpty())
                AddButton(FunctionFolder, choices.scrapbookTag,
                    args.sourceProgram == QLatin1String("Brinmoor") ? QStringLiteral("Multimedia")
                                                                     : QStringLiteral("Scrapbook"),
                    QString(), false);
            else
                AddButton(FunctionEntireProject, QString(), QStringLiteral("Browse Project"), QString(), false);
        }
        if (choices.getSoftware) {
            const QString address = JumpstartSoftwareAddress(args);
            // Without a usable address no button is added and ButtonsAdded does not move, so the
            // buttons after it each move up one place.
            if (!address.isEmpty())
                AddButton(FunctionWebSite, address, JumpstartSoftwareTitle(args), address, false);
        }
        if (choices.email) {
            const QString mail = SafeValue(choices.emailText, true);
            AddButton(FunctionEmail, mail, QStringLiteral("E-mail me"), mail, false);
        }
        if (choices.web) {
            // The address goes in both fields, as the button-function dialog
            // writes and reads a web button.
            const QString web = SafeValue(choices.webText, true);
            AddButton(FunctionWebSite, web, QStringLiteral("Web Site"), web, false);
        }
        if (choices.search)
            AddButton(FunctionSearch, QString(), QStringLiteral("Search"), QString(), false);
    }
    // Only the last argument matters here; a removal returns before the type, the info or the
    // captions are used.
    AddButton(FunctionEmail, QString(), QString(), QString(), true);

    if (!mdlFileFormat::SaveFile(page, JumpstartPageText)) {
        cv::ReportError(procedure, cv::ErrPathFileAccess, QStringLiteral("The menu's page could not be written."), page);
        return false;
    }
    return true;
}

// Appends a Picture section to text, with the picture centred in the template's box. If the
// picture can't be read or saved, that is reported, text stays unchanged and the build goes on
// without it.
void JumpstartBuilder::AddShowcasePicture(
    QString& text, const QString& boundaryBody, const QString& pictureLines, const QString& picturePath)
{
    const ParsedRecord box = mdlFileFormat::ParseRecord(boundaryBody);
    auto single = [&](const char* name) {
        return SignedNumber(mdlFileFormat::GetField(box, QString::fromLatin1(name), QStringLiteral("0")));
    };
    const float left = single("left"), top = single("top"), width = single("width"), height = single("height");
    // The centre of the box is kept, since the fitted picture may be smaller than the box. A box
    // at left 100 with width 400 has its centre at 300, so a picture 300 wide starts at 150.
    const float x = left + width / 2, y = top + height / 2;
    cv::ImageControl lead;
    if (lead.LoadImageFile(picturePath, 32, 0, 1) != 0 || !lead.HasImage()) {
        cv::ReportError(QStringLiteral("JumpstartTheMenu"), cv::ErrFileNotFound, QStringLiteral("The picture could not be read."),
            picturePath);
        return;
    }
    // The number serves as zorder and as part of the file name. AddButton finds a picture's file
    // by its zorder, so the two must stay equal.
    const int n = NewObject(text, QStringLiteral("Picture"));
    mdlImageFile::ResizeToFit(lead, static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    const float w = static_cast<float>(lead.ImageWidth()), h = static_cast<float>(lead.ImageHeight());
    const QString file = m_temp + QStringLiteral("picture") + QString::number(n) + QStringLiteral(".jpg");
    if (lead.SaveImageFile(file, cv::ImgFormatJpeg, 24, 5, 0) != 0) {
        cv::ReportError(QStringLiteral("JumpstartTheMenu"), cv::ErrPathFileAccess, QStringLiteral("The picture could not be saved."),
            file);
        return;
    }
    using namespace mdlFileFormat;
    // The nesting depth is state shared by the writers of mdlFileFormat, so it is reset before the
    // section is begun and again after it is ended.
    ResetDepth();
    QString s = BeginObject(QStringLiteral("Picture"));
    s += FieldLine(QStringLiteral("zorder"), QString::number(n));
    s += FieldLine(QStringLiteral("part of button"), QStringLiteral("False"));
    s += FieldLine(QStringLiteral("keep proportional when resizing"), QStringLiteral("True"));
    s += FieldLine(QStringLiteral("edge"), QStringLiteral("False"));
    s += BeginObject(QStringLiteral("Position"));
    s += FieldLine(QStringLiteral("left"), SingleText(x - w / 2));
    s += FieldLine(QStringLiteral("top"), SingleText(y - h / 2));
    s += FieldLine(QStringLiteral("width"), SingleText(w));
    s += FieldLine(QStringLiteral("height"), SingleText(h));
    s += EndObject(QStringLiteral("Position"));
    s += BeginObject(QStringLiteral("Special Effects"));
    s += FieldLine(QStringLiteral("shadow"), QStringLiteral("True"));
    s += FieldLine(QStringLiteral("shadow blur"), QStringLiteral("2"));
    s += FieldLine(QStringLiteral("shadow depth"), QStringLiteral("3"));
    s += EndObject(QStringLiteral("Special Effects"));
    // The template's own lines go in unchanged, after the nested sections and still inside
    // Picture.
    s += pictureLines;
    s += EndObject(QStringLiteral("Picture"));
    ResetDepth();
    // A section marker has to begin on a line of its own, even if the template's text ends without
    // a line break.
    if (!text.endsWith(kCrLf))
        text += kCrLf;
    text += s;
}

// Copies the prototype's shape, picture and text sections under new numbers, points a copy of the
// button at them and appends it with its position and function. With deletePrototype set, the same
// search removes those parts and then the button itself. If no button has the prototype's number,
// the page is left alone.
void JumpstartBuilder::AddButton(int theType, const QString& theInfo, const QString& theTitle,
    const QString& theInfoCaption, bool deletePrototype)
{
    // Raised before the checks, because it serves as the one-based index of this button's places;
    // it therefore also counts a button that is turned down below.
    if (!deletePrototype)
        ++ButtonsAdded;
    const ParsedRecord record = mdlFileFormat::ParseRecord(JumpstartPageText);
    const QString button = QStringLiteral("Button");
    const qsizetype at = FindSection(record, button, PrototypeButton);
    if (at < 0)
        return;
    // A working copy: its part numbers are swapped one by one in the loop, while fields keeps the
    // prototype's original values.
    QString b = record.ObjectBodies[at];
    const QString buttonHeader = record.ObjectNames[at];
    const ParsedRecord fields = mdlFileFormat::ParseRecord(b);

    QStringList places;
    if (!deletePrototype) {
        // A clone without its four places would leave parts without a button.
        places = ButtonPositionList.split(QLatin1Char('|'));
        // The second button starts at index 4 and takes entries 4 to 7, so the list needs at least
        // eight entries.
        const qsizetype first = 4 * qsizetype(ButtonsAdded - 1);
        if (ButtonPositionList.isEmpty() || places.size() < first + 4) {
            cv::ReportError(QStringLiteral("AddButton"), cv::ErrInvalidProcedureCall,
                QStringLiteral("The menu template has no place for button %1.").arg(ButtonsAdded), theTitle);
            return;
        }
        places = places.mid(first, 4);
    }

    struct Part {
        const char* field;
        const char* section;
    };
    const Part parts[] = {{"shape", "Shape"}, {"picture", "Picture"}, {"text", "Text Object"}};
    for (const Part& part : parts) {
        const QString field = QString::fromLatin1(part.field);
        const QString section = QString::fromLatin1(part.section);
        // A missing field reads as -1, the same value that marks a button without this part.
        const QString oldValue = mdlFileFormat::GetField(fields, field, QStringLiteral("-1"));
        if (NumberOf(oldValue) == -1)
            continue;
        // Parsed afresh for each part, because the step before may have added or cut sections, and
        // the positions found earlier would no longer fit.
        const ParsedRecord now = mdlFileFormat::ParseRecord(JumpstartPageText);
        const qsizetype found = FindSection(now, section, NumberOf(oldValue));
        if (found < 0)
            continue;
        const QString body = now.ObjectBodies[found];
        const QString name = now.ObjectNames[found];
        if (deletePrototype) {
            JumpstartPageText.remove(SectionText(name, body));
            continue;
        }
        const int m = NewObject(JumpstartPageText, section);
        const QString oldZ = mdlFileFormat::GetField(mdlFileFormat::ParseRecord(body), QStringLiteral("zorder"), QString());
        QString copy = body;
        // The old number is matched as the text it was read as, with its delimiters. A zorder of 3
        // becoming 7 turns "zorder &{3}&" into "zorder &{7}&" and can't touch "zorder &{30}&".
        copy.replace(QStringLiteral("zorder &{") + oldZ + QStringLiteral("}&"),
            QStringLiteral("zorder &{") + QString::number(m) + QStringLiteral("}&"));
        // Only a text that is exactly "Pictures" is the template's placeholder; any other wording
        // is copied unchanged. The title keeps its line breaks here, so a caption may have two
        // lines.
        if (section == QLatin1String("Text Object"))
            copy.replace(QStringLiteral("text &{Pictures}&"),
                QStringLiteral("text &{") + mdlFileFormat::NeutraliseMarkers(theTitle) + QStringLiteral("}&"));
        if (!JumpstartPageText.endsWith(kCrLf))
            JumpstartPageText += kCrLf;
        JumpstartPageText += kCrLf + SectionText(name, copy);
        // The cloned button must refer to the new part; with the old number it would go on sharing
        // the prototype's.
        b.replace(field + QStringLiteral(" &{") + oldValue + QStringLiteral("}&"),
            field + QStringLiteral(" &{") + QString::number(m) + QStringLiteral("}&"));
        if (section == QLatin1String("Picture")) {
            // The copy needs files under its own number, so "picture3.jpg" and, if present,
            // "picture3.alpha.jpg" are copied to "picture7.jpg" and "picture7.alpha.jpg".
            for (const QString& suffix : {QStringLiteral(".jpg"), QStringLiteral(".alpha.jpg")}) {
                const QString from = m_temp + QStringLiteral("picture") + oldValue.trimmed() + suffix;
                const QString to = m_temp + QStringLiteral("picture") + QString::number(m) + suffix;
                if (cv::fs::IsFile(from)) {
                    QFile::remove(to);
                    QFile::copy(from, to);
                }
            }
        }
    }
    if (deletePrototype) {
        // The body from the first parse still matches, since the loop has only cut out other
        // sections.
        JumpstartPageText.remove(SectionText(buttonHeader, record.ObjectBodies[at]));
        return;
    }
    // The prototype is still on the page and counts here, so a clone never gets its number.
    const int newButton = NewObject(JumpstartPageText, button);
    const QString oldZ = mdlFileFormat::GetField(fields, QStringLiteral("zorder"), QString());
    b.replace(QStringLiteral("zorder &{") + oldZ + QStringLiteral("}&"),
        QStringLiteral("zorder &{") + QString::number(newButton) + QStringLiteral("}&"));
    using namespace mdlFileFormat;
    ResetDepth();
    // SectionText writes the section's opening line without raising the depth, so that is done by
    // hand here.
    ++RecordDepth; // the lines inside the new section
    QString tail = BeginObject(QStringLiteral("Position"));
    tail += FieldLine(QStringLiteral("left"), places[0], LineMode::OneLine);
    tail += FieldLine(QStringLiteral("top"), places[1], LineMode::OneLine);
    tail += FieldLine(QStringLiteral("width"), places[2], LineMode::OneLine);
    tail += FieldLine(QStringLiteral("height"), places[3], LineMode::OneLine);
    tail += EndObject(QStringLiteral("Position"));
    tail += FieldLine(QStringLiteral("function"), QString::number(theType), LineMode::OneLine);
    tail += FieldLine(QStringLiteral("function info"), theInfo, LineMode::OneLine);
    tail += FieldLine(QStringLiteral("function info caption"), theInfoCaption, LineMode::OneLine);
    ResetDepth();
    if (!JumpstartPageText.endsWith(kCrLf))
        JumpstartPageText += kCrLf;
    // The button follows the parts it refers to, which the loop has already appended.
    JumpstartPageText += kCrLf + SectionText(buttonHeader, b + tail);
}

} // namespace cv::menu
