// Builds and writes the jump-start templates the main program ships (first-run
// "JumpStarts", which a new user's first start copies): each a page folder
// saved by the designer's own save code, whose title and credits texts hold
// "#ShortTitle#" and "#Credits#", with a prototype button "Pictures" (a
// picture and a caption) and the "JumpstartSettings" section that tells the
// jump start where the showcase picture and the buttons go.
//
// Run through resources/tools/make-jump-starts.sh; the results are committed.
// Usage: MakeJumpStarts <first-run folder>
#include "FileSystem.h"
#include "HeadlessPage.h"
#include "ImageControl.h"
#include "PageSaver.h"
#include "ProjectState.h"
#include "mdlFileFormat.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace cv::menu;

namespace {

qint32 Rgb(int r, int g, int b)
{
    return cv::MakeRgbLong(r, g, b);
}

// One template's name, colours and layout. The name also becomes the folder name under JumpStarts,
// and the positions are in pixels of the 720 x 480 page.
struct Design {
    const char* name;
    qint32 fadeFrom, fadeTo;
    qint32 buttonColor, textColor;
    int boxLeft, boxTop, boxWidth, boxHeight; // the showcase picture's box
    int buttonsLeft; // the buttons' column
};

// Numbers texts and pictures from 0 in the order they are added, so each page needs a Builder of
// its own. It keeps only references: the HeadlessPage must outlive it.
class Builder {
public:
    explicit Builder(HeadlessPage& h) : m_h(h), m_p(h.page) { }

    void Load(FrontPageItemType kind, int n, int x, int y, int w, int h)
    {
        CanvasControl& c = m_p.LoadControl(kind, n);
        // Callers pass pixels, the controls hold 15 units to a pixel: x = 60 becomes 900.
        c.left = float(x * 15);
        c.top = float(y * 15);
        c.width = float(w * 15);
        c.height = float(h * 15);
        c.visible = true;
        if (kind != ItemButton)
            m_p.LoadBitmaps(kind, n);
    }

    // Returns the index of the new text, which a button stores to refer to its caption. The text
    // fields must be filled in before LoadTextNew is called for that index.
    int Text(const QString& text, int size, qint32 color, int x, int y, bool partOfButton)
    {
        const int n = m_texts++;
        Load(ItemText, n, x, y, 10, 10);
        TextObjectInfo& t = m_p.FrontPageTexts[n];
        t = TextObjectInfo();
        t.text.text = text;
        t.text.font = QStringLiteral("Arial");
        t.text.size = qint16(size);
        t.text.bold = true;
        t.text.color = color;
        // The values go by position, so a change in the order of the fields changes their meaning
        // without an error wherever the types still fit.
        t.specialEffects = {true, 3, 1, false, 2, 0xFFFFFF, false, 50};
        t.partOfButton = partOfButton;
        m_h.renderers.LoadTextNew(n);
        // A button's caption stays out of the objects' paint order; it is reached through the text
        // index of its button instead.
        if (!partOfButton)
            m_p.PaintObjectsOrder.append({ItemText, n});
        return n;
    }

    // The prototype: a small picture with the caption "Pictures" beside it.
    void Prototype(const Design& d, int x, int y)
    {
        const int n = m_pictures++;
        QImage icon(40, 40, QImage::Format_RGB32);
        icon.fill(QColor(qRed(QRgb(d.buttonColor)), qGreen(QRgb(d.buttonColor)), qBlue(QRgb(d.buttonColor))));
        // The name carries the picture's index and begins with "picture", the prefix by which Run
        // picks the files that go into the template.
        const QString file = m_p.WorkingFolder() + QStringLiteral("picture%1.jpg").arg(n);
        icon.save(file, "JPG", 90);
        Load(ItemPicture, n, x, y, 40, 40);
        PictureInfo& p = m_p.FrontPagePictures[n];
        p = PictureInfo();
        p.border = {Rgb(250, 244, 230), true, 2};
        p.partOfButton = true;
        m_h.renderers.LoadPictureAtCorrectSize(n);
        // The caption starts 10 pixels right of the 40 pixel wide picture: with x = 440 it stands
        // at 490.
        const int t = Text(QStringLiteral("Pictures"), 16, d.textColor, x + 50, y + 8, true);
        // The button index is fixed, as SettingsSection names button 0 as the one to copy. A
        // second call would overwrite the first prototype.
        const int b = 0;
        CanvasControl& bc = m_p.LoadControl(ItemButton, b);
        bc.left = float(x * 15);
        bc.top = float(y * 15);
        bc.width = float(200 * 15);
        bc.height = float(40 * 15);
        bc.visible = true;
        ButtonInfo& r = m_p.FrontPageButtons[b];
        r = ButtonInfo();
        r.style = StyleImage;
        // -1 stands for no shape: an image-style button refers to its picture and its caption
        // only.
        r.shape = -1;
        r.picture = qint16(n);
        r.text = qint16(t);
        r.textCenterX = 60;
        r.textCenterY = 50;
        m_p.PaintButtonsOrder.append(b);
    }

private:
    HeadlessPage& m_h;
    MenuPage& m_p;
    int m_texts = 0, m_pictures = 0;
};

// Joins left, top, width and height of each button into one list, with the tops 56 pixels apart.
// Places(440, 282, 2) gives "440|282|200|40|440|338|200|40".
QString Places(int left, int top, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString::number(left) << QString::number(top + i * 56) << QStringLiteral("200") << QStringLiteral("40");
    return out.join(QLatin1Char('|'));
}

// Returns the section as text for Run to append to the saved page. Each BeginObject needs its
// EndObject in reverse order, or the nesting of the section breaks.
QString SettingsSection(const Design& d)
{
    using namespace mdlFileFormat;
    // The nesting depth is kept by mdlFileFormat between calls, so it is reset before the section,
    // to start at the outermost level, and again after it.
    ResetDepth();
    QString s = BeginObject(QStringLiteral("JumpstartSettings"));
    s += FieldLine(QStringLiteral("buttonToCopy"), QStringLiteral("0"));
    s += BeginObject(QStringLiteral("PictureStuff"));
    s += BeginObject(QStringLiteral("Border"));
    s += FieldLine(QStringLiteral("color"), QString::number(Rgb(250, 244, 230)));
    s += FieldLine(QStringLiteral("visible"), QStringLiteral("True"));
    s += FieldLine(QStringLiteral("width"), QStringLiteral("4"));
    s += EndObject(QStringLiteral("Border"));
    s += EndObject(QStringLiteral("PictureStuff"));
    s += BeginObject(QStringLiteral("PictureBoundary"));
    s += FieldLine(QStringLiteral("left"), QString::number(d.boxLeft));
    s += FieldLine(QStringLiteral("top"), QString::number(d.boxTop));
    s += FieldLine(QStringLiteral("width"), QString::number(d.boxWidth));
    s += FieldLine(QStringLiteral("height"), QString::number(d.boxHeight));
    s += EndObject(QStringLiteral("PictureBoundary"));
    s += BeginObject(QStringLiteral("ButtonPositions"));
    // One list for each number of buttons from 1 to 6. Each button less moves the start down by
    // 28, half the 56 pixel step, so the column keeps its middle at 330: one button spans 310 to
    // 350, two span 282 to 378.
    for (int k = 1; k <= 6; ++k)
        s += FieldLine(QStringLiteral("have%1").arg(k), Places(d.buttonsLeft, 170 + (6 - k) * 28, k));
    s += EndObject(QStringLiteral("ButtonPositions"));
    s += EndObject(QStringLiteral("JumpstartSettings"));
    ResetDepth();
    return s;
}

bool Fail(const QString& what)
{
    std::fprintf(stderr, "MakeJumpStarts: %s\n", qPrintable(what));
    return false;
}

// For each design: builds the page, saves it into the scratch project, copies the wanted files to
// the template folder and edits the copied page text there. It stops at the first failure;
// templates finished before that stay written.
bool Run(const QString& firstRun, const QString& scratch)
{
    // Folder lookups go through this global state, so it must point at the scratch project before
    // the first GetFolder or save.
    ProjectState = ProjectStateRecord();
    ProjectState.ProjectsFolder = scratch + QStringLiteral("/Projects/");
    ProjectState.ProjectNumber = 1;
    Preferences.ImageQuickLoad = false;
    const Design designs[] = {
        {"Classic Blue", Rgb(93, 126, 178), Rgb(16, 59, 105), Rgb(230, 200, 120), Rgb(250, 244, 230), 40, 130, 360, 300, 440},
        {"Heritage Sepia", Rgb(226, 204, 166), Rgb(120, 84, 52), Rgb(110, 78, 50), Rgb(255, 248, 232), 320, 130, 360, 300,
            60},
        {"Forest Green", Rgb(150, 196, 120), Rgb(40, 90, 50), Rgb(250, 250, 210), Rgb(252, 250, 236), 40, 130, 360, 300, 440},
    };
    for (const Design& d : designs) {
        HeadlessPage h(scratch + QStringLiteral("/work-") + QString::fromLatin1(d.name) + QLatin1Char('/'));
        h.SetSize(720, 480);
        h.page.BackgroundFill = FillInfo {FillFade, 0, 4001, d.fadeFrom, d.fadeTo, false, {}};
        h.page.NeedToCreateBackground = true;
        Builder b(h);
        // The order of these calls sets the indexes: the title is text 0, the credits text 1 and
        // the prototype's caption text 2.
        b.Text(QStringLiteral("#ShortTitle#"), 32, d.textColor, 60, 30, false);
        b.Text(QStringLiteral("#Credits#"), 14, d.textColor, 60, 80, false);
        b.Prototype(d, d.buttonsLeft, 170);
        h.compositor.StartPainting();
        h.page.DesignerMode = ModePresentationMenu;
        const QString pageFolder = mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject);
        // All designs are saved as the same scratch project and so share this folder. Without the
        // clearing, files of the previous design could be copied into the next template.
        QDir(pageFolder).removeRecursively();
        QDir().mkpath(pageFolder);
        if (!PageSaver(h.page, h, h.compositor).SaveFrontPage())
            return Fail(QStringLiteral("cannot save ") + QString::fromLatin1(d.name));
        const QString target = firstRun + QStringLiteral("/JumpStarts/") + QString::fromLatin1(d.name) + QLatin1Char('/');
        // Removes the whole earlier template, so that a file no longer produced does not linger
        // beside the new ones.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        // The page, its pictures and its thumbnail; the caches are made again
        // when the page is opened.
        for (const QString& name : QDir(pageFolder).entryList(QDir::Files, QDir::Name)) {
            const bool wanted = name == QLatin1String("Image.knvl") || name == QLatin1String("FrontPageThumb.jpg")
                || name.startsWith(QLatin1String("picture"));
            if (wanted && !cv::fs::CopyFile(pageFolder + name, target + name).ok)
                return Fail(QStringLiteral("cannot write ") + target + name);
        }
        QString text = mdlFileFormat::LoadFile(target + QStringLiteral("Image.knvl"));
        // The saved text may end in any number of line ends; with all of them cut, the single line
        // break added below always puts the section on the very next line.
        while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
            text.chop(1);
        // The prototype leaves its place and function to each clone: a
        // reader takes the first of a name, so the clones' own must be the
        // only ones.
        const qsizetype open = text.indexOf(QStringLiteral("!~{Button\r\n"));
        // This finds the start of the closing line, so the part cut out below runs from the
        // opening line up to, but not including, the closing one.
        const qsizetype close = text.indexOf(QStringLiteral("Button}~!\r\n"), open);
        if (open < 0 || close < 0)
            return Fail(QStringLiteral("no prototype button in ") + QString::fromLatin1(d.name));
        QString button = text.mid(open, close - open);
        // Matches a Position block one tab deep, together with its field lines at two tabs; a
        // block nested at another depth is left alone.
        button.remove(QRegularExpression(QStringLiteral("\t!~\\{Position\r\n(\t\t[^\r\n]*\r\n)*\tPosition\\}~!\r\n")));
        // Covers the three fields "function", "function info" and "function info caption". The
        // value ends at the first closing brace, so a value holding one would not match.
        button.remove(QRegularExpression(QStringLiteral("\tfunction( info| info caption)? &\\{[^}]*\\}&\r\n")));
        text.replace(open, close - open, button);
        text += QStringLiteral("\r\n") + SettingsSection(d);
        if (!mdlFileFormat::SaveFile(target + QStringLiteral("Image.knvl"), text))
            return Fail(QStringLiteral("cannot write ") + target + QStringLiteral("Image.knvl"));
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    // Set before the application object and any folder lookup, so that per-user files land in the
    // scratch folder, which is deleted when main returns.
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.path() + QStringLiteral("/data")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(scratch.path() + QStringLiteral("/state")));
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Usage: MakeJumpStarts <first-run folder>\n");
        return 2;
    }
    // Exit codes: 0 when all templates were written, 1 for a failure, 2 for a wrong command line.
    return Run(QDir(args.at(1)).absolutePath(), scratch.path()) ? 0 : 1;
}
