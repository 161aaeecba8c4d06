// Any bytes as the older Fennick generation's FoxPro tables (people,
// families, children, events, media and the media memo file), opened as Pull
// Fennick opens them and walked as its preview walks them: everyone with
// families, sources and places, then one person's ancestors and
// descendants with their spouses.
//
// Input: the six files in that order, separated by "FNK!", over the tests'
// sample family (see fuzzhome::FileSet; CV_FUZZ_WRITE_SEED writes the seed).
#include "../FuzzHome.h"

#include "FennickDatabase.h"
#include "FennickFixtures.h"
#include "FennickImport.h"
#include "FileSystem.h"

#include <exception>
#include <memory>

namespace {

using namespace cv::importers::fennick;

const char* const kFiles[] = {"tree_I.dbf", "tree_F.dbf", "tree_C.dbf", "tree_E.dbf", "tree_M.dbf", "tree_M.fpt"};

struct Sample {
    QString folder;
    QString project;
    std::unique_ptr<fuzzhome::FileSet> files;
};

Sample& TheSample()
{
    static Sample s = [] {
        Sample s;
        const QString home = fuzzhome::Home();
        s.folder = home + QStringLiteral("/fennick");
        s.project = home + QStringLiteral("/project");
        QDir().mkpath(s.folder);
        QDir().mkpath(s.project + QStringLiteral("/Files"));
        // The media are named on drive C, as the Windows program names them,
        // so the seed's names hold whatever the home is.
        cv::fs::SetDriveMap({{QLatin1Char('C'), home + QStringLiteral("/c")}});
        for (const char* name :
            {"john.jpg", "john.wav", "christening.jpg", "wedding.jpg", "family.jpg", "census.pdf", "church.jpg"})
            fuzzhome::Write(home + QStringLiteral("/c/media/") + QString::fromLatin1(name), QByteArray("bytes of ") + name);
        cv::testing::WriteSampleFoxPro(s.folder, QStringLiteral("tree"), QStringLiteral("C:/media"));
        QStringList paths;
        for (const char* name : kFiles)
            paths << s.folder + QLatin1Char('/') + QString::fromLatin1(name);
        s.files = std::make_unique<fuzzhome::FileSet>("FNK!", paths);
        return s;
    }();
    return s;
}

void Preview(FennickDatabase& db, const QString& project)
{
    FennickHost host;
    FennickImport im(db, host);
    im.projectFolder = project;
    im.LoadPeople();
    im.choices.families = im.choices.sources = im.choices.places = true;
    im.DoPreview();
    if (im.names.empty())
        return;
    im.choices = FennickChoices {};
    im.choices.who = FennickWho::Generations;
    im.choices.startPerson = im.names.front().personId;
    im.choices.ancestors = im.choices.descendants = true;
    im.choices.allAncestorGenerations = im.choices.allDescendantGenerations = true;
    im.choices.includeSpouses = true;
    im.DoPreview();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Sample& s = TheSample();
    s.files->Take(data, size);
    try {
        std::unique_ptr<FennickDatabase> db = OpenFennickFoxPro(s.folder + QLatin1Char('/'), QStringLiteral("tree"));
        Preview(*db, s.project);
    } catch (const std::exception&) {
        // FennickError and the table reader's errors: a message, no crash.
    }
    return 0;
}
