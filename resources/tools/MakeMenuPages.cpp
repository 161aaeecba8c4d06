// Builds and writes the menu pages the main program ships: three templates
// of the template library (first-run "Templates", which a new user's first
// start copies) and the sample project's presentation menu ("FrontPg"). The
// pages are put together object by object and written by the designer's own
// save and template code, so they open in the designer like any saved page.
//
// Run through resources/tools/make-menu-pages.sh; the results are committed.
// Usage: MakeMenuPages <first-run folder>
#include "FileSystem.h"
#include "HeadlessPage.h"
#include "ImageControl.h"
#include "PageSaver.h"
#include "PageTemplates.h"
#include "ProjectState.h"
#include "mdlRaredoFolders.h"
#include "mdlSettings.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace cv::menu;

namespace {

qint32 Rgb(int r, int g, int b)
{
    return cv::MakeRgbLong(r, g, b);
}

// Puts a page together in the headless page, object by object.
class PageBuilder {
public:
    // Holds references only, so the HeadlessPage must outlive the builder. The object counters
    // start at 0, which is why Run makes a new builder for each page.
    explicit PageBuilder(HeadlessPage& h) : m_h(h), m_p(h.page) { }

    void Size(int w, int h)
    {
        m_h.SetSize(w, h);
    }
    // Sets the page background and flags it to be made again. Inside this class the name hides the
    // free function Fade, which only returns a fill.
    void Fade(qint32 from, qint32 to, int style)
    {
        m_p.BackgroundFill = FillInfo {FillFade, 0, style, from, to, false, {}};
        m_p.NeedToCreateBackground = true;
    }

    // Returns the text's index. The 10 x 10 box is only a starting size: Button reads the
    // control's width and height after this call to centre the caption.
    int Text(const QString& text, int size, qint32 color, int x, int y, bool partOfButton = false, bool bold = true)
    {
        const int n = m_texts++;
        Load(ItemText, n, x, y, 10, 10);
        TextObjectInfo& t = m_p.FrontPageTexts[n];
        t = TextObjectInfo();
        t.text.text = text;
        t.text.font = QStringLiteral("Arial");
        t.text.size = qint16(size);
        t.text.bold = bold;
        t.text.color = color;
        t.specialEffects = {true, 3, 1, false, 2, 0xFFFFFF, false, 50};
        t.partOfButton = partOfButton;
        m_h.renderers.LoadTextNew(n);
        // Parts of a button are left out of this list, since the button brings them in by index
        // and has its own paint order.
        if (!partOfButton)
            m_p.PaintObjectsOrder.append({ItemText, n});
        return n;
    }

    // Returns the shape's index, which Button stores as its face. The fields are reset and filled
    // before DrawShape, which gets nothing but the index.
    int Shape(int code, const FillInfo& fill, int x, int y, int w, int h, bool partOfButton = false, bool glow = false)
    {
        const int n = m_shapes++;
        Load(ItemShape, n, x, y, w, h);
        ShapeInfo& s = m_p.FrontPageShapes[n];
        s = ShapeInfo();
        s.shape = code;
        s.fill = fill;
        s.border = {Rgb(250, 244, 230), true, 2};
        s.specialEffects = {true, 4, 2, glow, 2, Rgb(255, 240, 190), false, 50};
        s.partOfButton = partOfButton;
        m_h.renderers.DrawShape(n);
        if (!partOfButton)
            m_p.PaintObjectsOrder.append({ItemShape, n});
        return n;
    }

    // A picture object from a picture file, at its box.
    int Picture(const QString& file, int x, int y, int w, int h)
    {
        // The index is taken before the file is read, so a failed picture uses up its number. It
        // returns -1 then, and no control or paint entry is made.
        const int n = m_pictures++;
        cv::ImageControl source;
        // Load, resize and save run in this order, each only if the one before returned 0. The
        // copy is stored at the size of the box under the object's number in the working folder,
        // so the page does not depend on the source file.
        if (source.LoadImageFile(file, 24) != 0 || source.ResizeImage(w, h, cv::ImgResizeResample) != 0
            || source.SaveImageFile(m_p.WorkingFolder() + QStringLiteral("picture%1.jpg").arg(n), cv::ImgFormatJpeg, 24, 2) != 0)
            return -1;
        Load(ItemPicture, n, x, y, w, h);
        PictureInfo& p = m_p.FrontPagePictures[n];
        p = PictureInfo();
        p.border = {Rgb(250, 244, 230), true, 4};
        p.specialEffects = {true, 6, 2, false, 2, 0xFFFFFF, false, 50};
        m_h.renderers.LoadPictureAtCorrectSize(n);
        m_h.renderers.ApplyPictureEffects(n);
        m_p.PaintObjectsOrder.append({ItemPicture, n});
        return n;
    }

    // A shape-style button with its caption centred on it.
    void Button(const QString& caption, int function, const QString& info, const QString& infoCaption, const FillInfo& fill,
        int x, int y, int w, int h)
    {
        // Shapes, texts and buttons are counted separately, so the button's index b generally
        // differs from the indexes s and t it refers to.
        const int b = m_buttons++;
        const int s = Shape(2001, fill, x, y, w, h, true);
        const int t = Text(caption, 14, Rgb(255, 255, 255), x, y, true);
        CanvasControl& tc = m_p.Control(ItemText, t);
        // Centres the caption by its measured size, so this must come after Text. For a button at
        // x = 250 with w = 220, a caption 1200 units wide gets left = 3750 + (3300 - 1200) / 2 =
        // 4800.
        tc.left = float(x * 15) + (float(w * 15) - tc.width) / 2;
        tc.top = float(y * 15) + (float(h * 15) - tc.height) / 2;
        CanvasControl& bc = m_p.LoadControl(ItemButton, b);
        bc.left = float(x * 15);
        bc.top = float(y * 15);
        bc.width = float(w * 15);
        bc.height = float(h * 15);
        bc.visible = true;
        ButtonInfo& r = m_p.FrontPageButtons[b];
        r = ButtonInfo();
        r.style = StyleShape;
        r.shape = qint16(s);
        // -1 stands for no picture, as a shape-style button is made of a shape and a caption.
        r.picture = -1;
        r.text = qint16(t);
        r.function = function;
        r.functionInfo = info;
        r.functionInfoCaption = infoCaption;
        r.tooltip = caption;
        r.textCenterX = 50;
        r.textCenterY = 50;
        m_p.PaintButtonsOrder.append(b);
    }

private:
    // Positions and sizes come in pixels and are stored at 15 units to a pixel: a width of 220
    // becomes 3300. Buttons get no bitmaps of their own, because their shape and text carry them.
    void Load(FrontPageItemType kind, int n, int x, int y, int w, int h)
    {
        CanvasControl& c = m_p.LoadControl(kind, n);
        c.left = float(x * 15);
        c.top = float(y * 15);
        c.width = float(w * 15);
        c.height = float(h * 15);
        c.visible = true;
        if (kind != ItemButton)
            m_p.LoadBitmaps(kind, n);
    }

    HeadlessPage& m_h;
    MenuPage& m_p;
    int m_texts = 0, m_shapes = 0, m_pictures = 0, m_buttons = 0;
};

// Puts the colour into the fade's two ends as well as the solid field, so the fill holds no other
// colour.
FillInfo Solid(qint32 c)
{
    return FillInfo {FillSolid, c, 4001, c, c, false, {}};
}

FillInfo Fade(qint32 from, qint32 to, int style)
{
    return FillInfo {FillFade, 0, style, from, to, false, {}};
}

// The look of one library template. The title names the template file and its work folder, so it
// must be unique and valid as a file name.
struct Design {
    const char* title;
    qint32 fadeFrom, fadeTo;
    int fadeStyle;
    qint32 panel, button, buttonTo, textColor;
};

// One library template: a title panel, a subtitle and three buttons whose
// functions the user sets after copying the template in.
void BuildTemplate(PageBuilder& b, const Design& d)
{
    b.Size(720, 480);
    b.Fade(d.fadeFrom, d.fadeTo, d.fadeStyle);
    // The panel enters the paint order before the title and subtitle that lie on it; the order of
    // these calls must be kept.
    b.Shape(2001, Fade(d.panel, d.fadeTo, 1002), 60, 40, 600, 120, false, true);
    b.Text(QStringLiteral("Our Family"), 36, d.textColor, 230, 62);
    b.Text(QStringLiteral("Pictures and stories of the generations"), 14, d.textColor, 200, 118, false, false);
    const char* captions[] = {"Pictures", "Stories", "Family Tree"};
    // The buttons start at 220, 290 and 360, which leaves 20 pixels between them. At 220 wide and
    // x = 250 they stand in the middle of the 720 pixel page.
    for (int i = 0; i < 3; ++i)
        b.Button(QString::fromLatin1(captions[i]), FunctionEntireProject, QString(), QString(), Fade(d.button, d.buttonTo, 1002),
            250, 220 + i * 70, 220, 50);
}

void BuildSampleMenu(PageBuilder& b, const QString& sampleFiles)
{
    // File names are appended straight to sampleFiles, so it must end with a slash.
    b.Size(720, 480);
    b.Fade(Rgb(93, 126, 178), Rgb(16, 59, 105), 4001);
    b.Text(QStringLiteral("The Sample Family"), 32, Rgb(250, 244, 230), 300, 40);
    b.Picture(sampleFiles + QStringLiteral("FILES00000001/wedding.jpg"), 50, 50, 220, 165);
    b.Picture(sampleFiles + QStringLiteral("FILES00000001/picnic.jpg"), 70, 250, 200, 150);
    const FillInfo blue = Fade(Rgb(120, 160, 210), Rgb(30, 70, 130), 1002);
    // A folder button carries two strings: the folder's name, which is looked up, and the caption
    // that goes with it.
    b.Button(QStringLiteral("Family Portraits"), FunctionFolder, QStringLiteral("FILES00000001"), QStringLiteral("Family Portraits"),
        blue, 380, 130, 260, 50);
    b.Button(QStringLiteral("Places We Lived"), FunctionFolder, QStringLiteral("FILES00000002"), QStringLiteral("Places We Lived"),
        blue, 380, 200, 260, 50);
    b.Button(QStringLiteral("Everything"), FunctionEntireProject, QString(), QString(), blue, 380, 270, 260, 50);
    // The other buttons follow each other every 70 pixels; this one comes 90 below the last, which
    // sets it apart.
    b.Button(QStringLiteral("Exit"), FunctionExit, QString(), QString(), Solid(Rgb(150, 60, 50)), 380, 360, 260, 50);
}

bool Fail(const QString& what)
{
    std::fprintf(stderr, "MakeMenuPages: %s\n", qPrintable(what));
    return false;
}

// Writes the three templates first and the sample menu after them. The first failure ends the run,
// and what was written before it stays.
bool Run(const QString& firstRun, const QString& scratch)
{
    // The save code finds its folders through this global state, so it has to name the scratch
    // project before any page is saved.
    ProjectState = ProjectStateRecord();
    ProjectState.ProjectsFolder = scratch + QStringLiteral("/Projects/");
    ProjectState.ProjectNumber = 1;
    Preferences.ImageQuickLoad = true;
    const QString templates = firstRun + QStringLiteral("/Templates/");
    QDir().mkpath(templates);

    const Design designs[] = {
        {"Evening Blue", Rgb(93, 126, 178), Rgb(16, 59, 105), 4001, Rgb(40, 70, 120), Rgb(120, 160, 210), Rgb(30, 70, 130),
            Rgb(250, 244, 230)},
        {"Garden Green", Rgb(150, 196, 120), Rgb(40, 90, 50), 1002, Rgb(60, 110, 60), Rgb(110, 170, 90), Rgb(40, 90, 40),
            Rgb(252, 250, 236)},
        {"Sepia Album", Rgb(226, 204, 166), Rgb(120, 84, 52), 2004, Rgb(110, 78, 50), Rgb(170, 130, 90), Rgb(90, 62, 40),
            Rgb(255, 248, 232)},
    };
    for (const Design& d : designs) {
        // Each design gets a fresh page and a work folder of its own, so pictures and indexes of
        // one template cannot turn up in the next.
        HeadlessPage h(scratch + QStringLiteral("/work-") + QString::fromLatin1(d.title) + QLatin1Char('/'));
        PageBuilder b(h);
        BuildTemplate(b, d);
        h.compositor.StartPainting();
        const QString file = templates + QString::fromLatin1(d.title) + QStringLiteral(".fim");
        if (!PageTemplates(h.page, h, h.compositor).SaveToTemplate(file))
            return Fail(QStringLiteral("cannot write ") + file);
    }

    // The sample project's presentation menu, saved into a page folder of a
    // scratch project and then copied into the sample project.
    {
        HeadlessPage h(scratch + QStringLiteral("/work-sample/"));
        const QString sample = firstRun + QStringLiteral("/Sample Project/");
        // This folder belongs to the scratch project; the sample project itself is not touched
        // until the page has been saved.
        const QString pageFolder = mdlRaredo::GetFolder(mdlRaredo::FrontPageFolderKind, CurrentProject);
        QDir().mkpath(pageFolder);
        // The folder buttons look their folders up in the scratch project.
        QDir().mkpath(mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject));
        cv::fs::CopyFile(sample + QStringLiteral("Files/Folders.knvl"),
            mdlRaredo::GetFolder(mdlRaredo::FilesFolderKind, CurrentProject) + QStringLiteral("Folders.knvl"));
        PageBuilder b(h);
        BuildSampleMenu(b, sample + QStringLiteral("Files/"));
        h.compositor.StartPainting();
        h.page.DesignerMode = ModePresentationMenu;
        if (!PageSaver(h.page, h, h.compositor).SaveFrontPage())
            return Fail(QStringLiteral("cannot save the sample menu"));
        const QString target = sample + QStringLiteral("FrontPg/");
        // Emptied only after the save has succeeded, so a failed save leaves the earlier menu in
        // place. Files of an older menu would otherwise stay among the new ones.
        QDir(target).removeRecursively();
        QDir().mkpath(target);
        // Takes over each file the save produced, whatever its name.
        for (const QString& name : QDir(pageFolder).entryList(QDir::Files, QDir::Name))
            if (!cv::fs::CopyFile(pageFolder + name, target + name).ok)
                return Fail(QStringLiteral("cannot write ") + target + name);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    // The per-user folders (the temporary folder that templates are packed
    // from) live in the scratch folder, never in the user's own.
    qputenv("XDG_DATA_HOME", QFile::encodeName(scratch.path() + QStringLiteral("/data")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(scratch.path() + QStringLiteral("/state")));
    // Created after the two variables are set, so that Qt and the page code see the scratch
    // folders from the start.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Usage: MakeMenuPages <first-run folder>\n");
        return 2;
    }
    // The folder is made absolute, so a relative argument works too. The scratch folder is deleted
    // when main returns, after Run has copied out its results.
    return Run(QDir(args.at(1)).absolutePath(), scratch.path()) ? 0 : 1;
}
