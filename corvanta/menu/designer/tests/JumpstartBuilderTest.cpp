// Building a first menu from a small jump-start template: the buttons'
// layouts by count, the clones and their parts, the showcase picture, the
// title and credits, and the refusals that leave Temp alone.
#include "DesignerFixture.h"
#include "HeadlessPage.h"
#include "ButtonFunction.h"
#include "JumpstartBuilder.h"
#include "mdlFileFormat.h"

#include <QFile>
#include <QImage>

using namespace cv::menu;
using namespace mdlFileFormat;

namespace {

QString Section(const QString& name, const QString& inner)
{
    return BeginObject(name) + inner + EndObject(name);
}

// The template's page: the title and credits texts, a prototype button
// (zorder 0) with a picture part 0 and a text part 2, the settings.
QString TemplatePage(bool withPicturePart = true, const QString& layouts = QString())
{
    ResetDepth();
    QString s;
    s += Section("Text Object", FieldLine("zorder", "0") + Section("Text", FieldLine("text", "#ShortTitle#")));
    s += Section("Text Object", FieldLine("zorder", "1") + Section("Text", FieldLine("text", "by #Credits#")));
    if (withPicturePart)
        s += Section("Picture", FieldLine("zorder", "0") + FieldLine("part of button", "True"));
    s += Section("Text Object",
        FieldLine("zorder", "2") + FieldLine("part of button", "True") + Section("Text", FieldLine("text", "Pictures")));
    s += Section("Button",
        FieldLine("zorder", "0") + FieldLine("picture", withPicturePart ? "0" : "-1") + FieldLine("shape", "-1")
            + FieldLine("text", "2") + FieldLine("style", "0"));
    // Each layout is a run of four numbers per button, starting with its left edge. There is
    // deliberately no have3, so that a choice of three buttons has to fall back.
    const QString have = layouts.isEmpty()
        ? FieldLine("have1", "10|300|100|40") + FieldLine("have2", "10|300|100|40|120|300|100|40")
            + FieldLine("have4", "10|300|90|40|110|300|90|40|210|300|90|40|310|300|90|40")
        : layouts;
    s += Section("JumpstartSettings",
        FieldLine("buttonToCopy", "0") + Section("PictureStuff", Section("Border", FieldLine("width", "4")))
            + Section("PictureBoundary",
                FieldLine("left", "100") + FieldLine("top", "50") + FieldLine("width", "200") + FieldLine("height", "150"))
            + Section("ButtonPositions", have));
    ResetDepth();
    return s;
}

// Looks at the top level of the page only and keeps page order, which lets the tests index the
// results. Names and bodies are parallel lists in the parsed record.
QList<ParsedRecord> SectionsNamed(const QString& text, const QString& name)
{
    QList<ParsedRecord> out;
    const ParsedRecord r = ParseRecord(text);
    for (qsizetype i = 0; i < r.ObjectCount; ++i) {
        if (r.ObjectNames[i] == name)
            out << ParseRecord(r.ObjectBodies[i]);
    }
    return out;
}

// A text object without a text field still adds an empty string, so the positions match the text
// objects on the page.
QStringList Captions(const QString& text)
{
    QStringList out;
    for (const ParsedRecord& t : SectionsNamed(text, "Text Object"))
        out << GetField(GetSubRecord(t, "Text"), "text", QString());
    return out;
}

class JumpstartBuild : public DesignerFixture {
protected:
    void SetUp() override
    {
        DesignerFixture::SetUp();
        folder = Folder(mdlRaredo::JumpStartsFolderKind) + "Simple/";
        QDir().mkpath(folder);
        temp = Folder(mdlRaredo::TempFolderKind);
        // Temp starts empty, so the files found there after a build were put there by that build.
        QDir(temp).removeRecursively();
        QDir().mkpath(temp);
        WritePage(TemplatePage());
        QImage part(20, 10, QImage::Format_RGB32);
        part.fill(Qt::yellow);
        // Number 0 matches the zorder of the template's picture part. The picture and its alpha
        // companion are the files that clones receive under new numbers.
        part.save(folder + "picture0.jpg");
        part.save(folder + "picture0.alpha.jpg");
        part.save(folder + "FrontPageThumb.jpg");
        choices.templateFolder = folder;
        choices.title = "Our Family";
        choices.credits = "Ann";
    }
    void WritePage(const QString& text) { ASSERT_TRUE(SaveFile(folder + "Image.knvl", text)); }
    QString Built() const { return LoadFile(temp + "Image.knvl"); }
    // The size is part of the file name, so several pictures can exist in one test. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    QString Picture(int w, int h)
    {
        const QString path = Folder(mdlRaredo::FilesFolderKind) + QString("FILES00000001/p%1x%2.png").arg(w).arg(h);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QString folder, temp;
    // Choices, arguments and builder live for one test but are reused by every build inside it, so
    // a test that builds in a loop must reset whatever it changed.
    JumpstartChoices choices;
    JumpstartArguments args;
    JumpstartBuilder builder;
};

} // namespace

// The new number is one above the highest in use for that section name: pictures 3 and 1 give 4,
// and the gaps at 0 and 2 are not filled. A name that does not occur starts at 0.
TEST(JumpstartNewObjectTest, NextFreeNumberPerSectionName)
{
    ResetDepth();
    const QString page = Section("Picture", FieldLine("zorder", "3")) + Section("Picture", FieldLine("zorder", "1"))
        + Section("Button", FieldLine("zorder", "0")) + Section("Text Object", FieldLine("zorder", "7"));
    EXPECT_EQ(JumpstartBuilder::NewObject(page, "Picture"), 4);
    EXPECT_EQ(JumpstartBuilder::NewObject(page, "Button"), 1);
    EXPECT_EQ(JumpstartBuilder::NewObject(page, "Text Object"), 8);
    EXPECT_EQ(JumpstartBuilder::NewObject(page, "Shape"), 0);
}

TEST_F(JumpstartBuild, ButtonCountChoosesItsLayoutOrTheNextSmaller)
{
    struct Row {
        const char* name;
        int ticked; // family file, scrapbook, e-mail, web, search in that order
        const char* list;
        int buttons;
        size_t reports;
    };
    const Row rows[] = {
        {"none", 0, "", 0, 0},
        {"one", 1, "10|300|100|40", 1, 0},
        {"two", 2, "10|300|100|40|120|300|100|40", 2, 0},
        {"three falls back to two", 3, "10|300|100|40|120|300|100|40", 2, 1},
        {"four", 4, "10|300|90|40|110|300|90|40|210|300|90|40|310|300|90|40", 4, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Reports add up over the whole test, so they are cleared to count those of this row
        // alone.
        reports.reports.clear();
        // The family file stays off, so the count is made up from the other four choices, switched
        // on one after another.
        choices.familyFile = false;
        choices.scrapbook = r.ticked >= 1;
        choices.email = r.ticked >= 2;
        choices.web = r.ticked >= 3;
        choices.search = r.ticked >= 4;
        choices.emailText = "me@example.org";
        choices.webText = "https://example.org";
        ASSERT_TRUE(builder.JumpstartTheMenu(choices, args));
        // This is the number ticked, not the number placed: in the fallback row it stays 3
        // although the page gets two buttons.
        EXPECT_EQ(builder.ButtonsChosen, r.ticked);
        EXPECT_EQ(builder.ButtonPositionList, QString::fromLatin1(r.list));
        const QString page = Built();
        EXPECT_EQ(SectionsNamed(page, "Button").size(), r.buttons);
        // Every clone has its picture and text; the prototype's are gone.
        EXPECT_EQ(SectionsNamed(page, "Picture").size(), r.buttons); // no showcase picture chosen
        // The extra two are the title and the credits, which are there whatever buttons are
        // chosen.
        EXPECT_EQ(SectionsNamed(page, "Text Object").size(), r.buttons + 2);
        EXPECT_FALSE(Captions(page).contains("Pictures"));
        EXPECT_EQ(SectionsNamed(page, "JumpstartSettings").size(), 1);
        ASSERT_EQ(reports.reports.size(), r.reports);
        if (r.reports > 0) {
            EXPECT_EQ(reports.reports[0].procedure, "AddButton");
        }
    }
}

TEST_F(JumpstartBuild, ClonesTakeTheirFunctionsCaptionsPlacesAndPictureFiles)
{
    args.sourceProgram = "FTM";
    args.dataFile = "FILES00000002/tree.ftw";
    choices.familyFile = true;
    choices.familyFileTag = JumpstartFamilyFileTag(args);
    choices.email = true;
    // The trailing line break imitates text from an edit box; the address must reach the page
    // without it.
    choices.emailText = "ann@example.org\r\n";
    ASSERT_TRUE(builder.JumpstartTheMenu(choices, args));
    const QString page = Built();
    const QList<ParsedRecord> buttons = SectionsNamed(page, "Button");
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(GetField(buttons[0], "function", ""), "3");
    EXPECT_EQ(GetField(buttons[0], "function info", ""), "FILES00000002/tree.ftw");
    // The prototype held number 0, so the clones and their pictures count on from 1 even though
    // the prototype is gone from the finished page.
    EXPECT_EQ(GetField(buttons[0], "zorder", ""), "1");
    EXPECT_EQ(GetField(buttons[0], "picture", ""), "1");
    EXPECT_EQ(GetField(GetSubRecord(buttons[0], "Position"), "left", ""), "10");
    EXPECT_EQ(GetField(buttons[1], "function", ""), "7");
    EXPECT_EQ(GetField(buttons[1], "function info", ""), "ann@example.org");
    EXPECT_EQ(GetField(buttons[1], "function info caption", ""), "ann@example.org");
    EXPECT_EQ(GetField(buttons[1], "picture", ""), "2");
    EXPECT_EQ(GetField(GetSubRecord(buttons[1], "Position"), "left", ""), "120");
    EXPECT_EQ(Captions(page),
        (QStringList {"Our Family", "by Ann", "Raredo Tree\r\nMaker File", "E-mail me"}));
    // Each clone gets its own copy of picture0.jpg and of the alpha file, named after the clone's
    // picture number.
    for (const char* file : {"picture1.jpg", "picture1.alpha.jpg", "picture2.jpg", "picture2.alpha.jpg"})
        EXPECT_TRUE(QFile::exists(temp + file)) << file;
    EXPECT_TRUE(reports.reports.empty());
    // The whole page, byte for byte.
    const QString golden = QStringLiteral(CV_DESIGNER_TEST_DATA) + "/jumpstart-two-buttons.knvl";
    QFile expected(golden);
    // With this variable set, the stored page is replaced by the one just built, so the comparison
    // below then passes by construction. The old file is removed first because QFile::copy does
    // not overwrite.
    if (qEnvironmentVariableIsSet("CV_UPDATE_GOLDENS")) {
        QFile::remove(golden);
        QFile::copy(temp + "Image.knvl", golden);
    }
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // Read as raw bytes rather than through LoadFile, so that differences in encoding or line ends
    // also count.
    QFile actual(temp + "Image.knvl");
    ASSERT_TRUE(actual.open(QIODevice::ReadOnly));
    EXPECT_EQ(actual.readAll(), expected.readAll());
}

TEST_F(JumpstartBuild, ShowcasePictureIsCentredSmallKeepsItsSizeLargeTouchesTheBox)
{
    struct Row {
        int w, h;
        const char *left, *top, *width, *height;
    } rows[] = {
        {40, 30, "180", "110", "40", "30"},
        {800, 300, "100", "87.5", "200", "75"},
        {300, 600, "162.5", "50", "75", "150"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.w);
        choices.picturePath = Picture(r.w, r.h);
        ASSERT_TRUE(builder.JumpstartTheMenu(choices, args));
        const QList<ParsedRecord> pictures = SectionsNamed(Built(), "Picture");
        ASSERT_EQ(pictures.size(), 1); // the prototype's went with it
        const ParsedRecord& p = pictures[0];
        // Numbering ran on from the prototype's 0 before that picture was removed, so the file
        // checked below is picture1.jpg.
        EXPECT_EQ(GetField(p, "zorder", ""), "1");
        EXPECT_EQ(GetField(p, "part of button", ""), "False");
        const ParsedRecord pos = GetSubRecord(p, "Position");
        EXPECT_EQ(GetField(pos, "left", ""), r.left);
        EXPECT_EQ(GetField(pos, "top", ""), r.top);
        EXPECT_EQ(GetField(pos, "width", ""), r.width);
        EXPECT_EQ(GetField(pos, "height", ""), r.height);
        EXPECT_EQ(GetField(GetSubRecord(p, "Special Effects"), "shadow depth", ""), "3");
        EXPECT_EQ(GetField(GetSubRecord(p, "Border"), "width", ""), "4");
        const QImage saved(temp + "picture1.jpg");
        // The picture is stored at its size on the page, not at its original size. The sizes in
        // the table must stay whole numbers, since toInt gives 0 for a fraction.
        EXPECT_EQ(saved.size(), QSize(QString(r.width).toInt(), QString(r.height).toInt()));
    }
}

TEST_F(JumpstartBuild, TitleAndCreditsAndTypedMarkers)
{
    // Typed text goes into a format that has its own markers. A space is put inside the pairs "}&"
    // and "~{" so they cannot be read as such, and the line break is dropped from the title.
    choices.title = "A}&B\r\nline";
    choices.credits = "Ann !~{x";
    ASSERT_TRUE(builder.JumpstartTheMenu(choices, args));
    const QString page = Built();
    EXPECT_FALSE(IsDamagedRecordText(page));
    const QStringList captions = Captions(page);
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0], "A} &Bline");
    EXPECT_EQ(captions[1], "by Ann !~ {x");
    EXPECT_EQ(SectionsNamed(page, "JumpstartSettings").size(), 1);

    // A title asking for the credits gets them.
    choices.title = "#ShortTitle# by #Credits#";
    choices.credits = "Ann";
    ASSERT_TRUE(builder.JumpstartTheMenu(choices, args));
    EXPECT_EQ(Captions(Built())[0], "#ShortTitle# by Ann");
}

TEST_F(JumpstartBuild, OutsidePathsAndAddressesOfferNoBox)
{
    const struct {
        const char* data;
        // A path must be relative and stay below its starting folder. "a/../../b" starts inside
        // but climbs out, and an empty path counts as none.
        bool ok;
    } paths[] = {{"FILES00000002/tree.ftw", true}, {"../x", false}, {"/etc/passwd", false}, {"a/../../b", false},
        {"C:\\tree.ftw", false}, {"", false}};
    for (const auto& p : paths) {
        SCOPED_TRACE(p.data);
        args.dataFile = p.data;
        args.scrapbookFolder = p.data;
        EXPECT_EQ(JumpstartFamilyFileTag(args).isEmpty(), !p.ok);
        EXPECT_EQ(JumpstartScrapbookTag(args).isEmpty(), !p.ok);
    }
    args.sourceProgram = "CVImport";
    // The comma expression sets the address and then tests it. The last entry has an accepted
    // scheme but no host.
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "ftp://x.org", "http://"})
        EXPECT_TRUE((args.getSoftwareUrl = url, JumpstartSoftwareAddress(args)).isEmpty()) << url;
    args.getSoftwareUrl = "https://example.org/get";
    EXPECT_EQ(JumpstartSoftwareAddress(args), "https://example.org/get");
    // A known program's address is a setting, empty until set.
    args.sourceProgram = "FTM";
    EXPECT_TRUE(JumpstartSoftwareAddress(args).isEmpty());
    mdlSettings::SaveStringSetting(JumpstartSoftwareSettingKey("FTM"), "https://tree.example.org");
    EXPECT_EQ(JumpstartSoftwareAddress(args), "https://tree.example.org");

    // A family file from outside is no button.
    args.dataFile = "../x";
    // The box is ticked but its tag is empty, and that alone keeps it from being counted or built.
    choices.familyFile = true;
    choices.familyFileTag = JumpstartFamilyFileTag(args);
    ASSERT_TRUE(builder.JumpstartTheMenu(choices, args));
    EXPECT_EQ(builder.ButtonsChosen, 0);
    EXPECT_TRUE(SectionsNamed(Built(), "Button").isEmpty());
}

TEST_F(JumpstartBuild, TemplateWithoutPageOrNoProjectLeavesTempAlone)
{
    // This file is the witness: a build that got as far as clearing Temp would have removed it.
    Touch(temp + "keep.txt");
    QFile::remove(folder + "Image.knvl");
    EXPECT_FALSE(builder.JumpstartTheMenu(choices, args));
    ASSERT_EQ(reports.reports.size(), 1);
    EXPECT_EQ(reports.reports[0].procedure, "JumpstartTheMenu");
    EXPECT_TRUE(QFile::exists(temp + "keep.txt"));

    // The page is put back so that the missing project is the only reason left for the second
    // refusal.
    WritePage(TemplatePage());
    ProjectState.ProjectNumber = -1;
    EXPECT_FALSE(builder.JumpstartTheMenu(choices, args));
    EXPECT_TRUE(QFile::exists(temp + "keep.txt"));
}

TEST_F(JumpstartBuild, TheWebSiteButtonCarriesItsAddressWhereTheFunctionDialogReadsIt)
{
    choices.web = true;
    // Typed without a scheme, and expected to arrive unchanged both as the function's information
    // and as its caption.
    choices.webText = "www.example.org";
    ASSERT_TRUE(builder.JumpstartTheMenu(choices, args));
    const QList<ParsedRecord> buttons = SectionsNamed(Built(), "Button");
    ASSERT_EQ(buttons.size(), 1);
    ButtonInfo button;
    button.function = GetField(buttons[0], "function", "").toInt();
    button.functionInfo = GetField(buttons[0], "function info", "");
    button.functionInfoCaption = GetField(buttons[0], "function info caption", "");
    EXPECT_EQ(button.function, FunctionWebSite);
    EXPECT_EQ(button.functionInfo, "www.example.org");
    EXPECT_EQ(button.functionInfoCaption, "www.example.org");
    // The dialog opens on it with the address in its box.
    EXPECT_EQ(LoadFunction(button, {}).input.web, "www.example.org");
}

TEST_F(JumpstartBuild, ShippedTemplatesBuildEveryButtonCount)
{
    const QDir shipped(QStringLiteral(CV_SHIPPED_JUMPSTARTS));
    const QStringList names = shipped.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The number of shipped templates is fixed here, so adding or removing one means changing this
    // line.
    ASSERT_EQ(names.size(), 3);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        choices.templateFolder = shipped.absoluteFilePath(name) + "/";
        choices.picturePath = Picture(64, 48);
        choices.scrapbook = choices.email = choices.web = true;
        choices.emailText = "ann@example.org";
        choices.webText = "example.org";
        reports.reports.clear();
        ASSERT_TRUE(builder.JumpstartTheMenu(choices, args));
        // Falling back to a smaller layout would make a report, so none here, together with three
        // buttons below, shows that each template has a layout for three.
        EXPECT_TRUE(reports.reports.empty());
        const QString page = Built();
        EXPECT_FALSE(IsDamagedRecordText(page));
        const QList<ParsedRecord> buttons = SectionsNamed(page, "Button");
        ASSERT_EQ(buttons.size(), 3);
        QStringList functions;
        for (const ParsedRecord& b : buttons) {
            functions << GetField(b, "function", "");
            const QString picture = GetField(b, "picture", "");
            EXPECT_TRUE(QFile::exists(temp + "picture" + picture + ".jpg")) << picture.toStdString();
        }
        // Scrapbook, e-mail and web, in the order the builder places them, which is not the
        // numeric order of their functions.
        EXPECT_EQ(functions, (QStringList {"1", "7", "6"}));
        EXPECT_TRUE(Captions(page).contains("Our Family"));
        EXPECT_TRUE(Captions(page).contains("Browse Project"));
        EXPECT_FALSE(Captions(page).contains("Pictures"));
        EXPECT_FALSE(page.contains("#ShortTitle#"));
    }
}

// Takes the built page one step further than the text checks: it is opened from Temp and painted,
// so the page and its picture files have to work together.
TEST_F(JumpstartBuild, BuiltMenuOpensWithItsPictureAndButtons)
{
    choices.templateFolder = QStringLiteral(CV_SHIPPED_JUMPSTARTS "/Classic Blue/");
    choices.picturePath = Picture(640, 480);
    choices.familyFile = true;
    args.sourceProgram = "FTM";
    args.dataFile = "FILES00000002/tree.ftw";
    choices.familyFileTag = JumpstartFamilyFileTag(args);
    choices.scrapbook = choices.email = true;
    choices.emailText = "ann@example.org";
    ASSERT_TRUE(builder.JumpstartTheMenu(choices, args));

    cv::menu::HeadlessPage h(cv::testing::MakeTempDir(QStringLiteral("open")) + "/");
    ASSERT_TRUE(h.Open(temp));
    EXPECT_EQ(h.page.PaintButtonsOrder.size(), 3);
    const QImage menu = h.Picture();
    ASSERT_FALSE(menu.isNull());
    EXPECT_EQ(menu.size(), QSize(720, 480));
    // The picture is kept outside the test's own folders for looking at afterwards; nothing
    // depends on whether saving it succeeds.
    const QString shots = QDir::tempPath() + "/corvanta-screenshots/";
    QDir().mkpath(shots);
    menu.save(shots + "menu-jumpstart-built.png");
}
