// Any bytes as the older Fennick generation's FoxPro tables (people,
// families, children, events, media and the media memo file), opened as Pull
// Fennick opens them and walked as its preview walks them: everyone with
// families, sources and places, then one person's ancestors and
// descendants with their spouses.
//
// Input: the six files in that order, separated by "FNK!"; an empty or
// missing part keeps that file of the tests' sample family, so a mutation of
// one table meets the real contents of the others. With CV_FUZZ_WRITE_SEED
// set to a path, the sample is written there in that form (the seed) and the
// target ends.
#include "../FuzzHome.h"

#include "FennickDatabase.h"
#include "FennickFixtures.h"
#include "FennickImport.h"

#include <cstdlib>
#include <exception>
#include <vector>

namespace {

using namespace cv::importers::fennick;

const char* const kFiles[] = {"tree_I.dbf", "tree_F.dbf", "tree_C.dbf", "tree_E.dbf", "tree_M.dbf", "tree_M.fpt"};

struct Sample {
    QString folder;
    QString project;
    std::vector<QByteArray> sound; // each file as the sample has it
    std::vector<QByteArray> current; // what each holds now
};

Sample& TheSample()
{
    static Sample s = [] {
        Sample s;
        const QString home = fuzzhome::Home();
        s.folder = home + QStringLiteral("/fennick");
        s.project = home + QStringLiteral("/project");
        const QString media = home + QStringLiteral("/media");
        QDir().mkpath(s.folder);
        QDir().mkpath(s.project + QStringLiteral("/Files"));
        for (const char* name :
            {"john.jpg", "john.wav", "christening.jpg", "wedding.jpg", "family.jpg", "census.pdf", "church.jpg"})
            fuzzhome::Write(media + QLatin1Char('/') + QString::fromLatin1(name), QByteArray("bytes of ") + name);
        cv::testing::WriteSampleFoxPro(s.folder, QStringLiteral("tree"), media);
        for (const char* name : kFiles) {
            QFile f(s.folder + QLatin1Char('/') + QString::fromLatin1(name));
            s.sound.push_back(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        s.current = s.sound;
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
    if (const QByteArray seed = qgetenv("CV_FUZZ_WRITE_SEED"); !seed.isEmpty()) {
        QByteArray packed;
        for (size_t i = 0; i < s.sound.size(); ++i)
            packed += (i ? QByteArray("FNK!") : QByteArray()) + s.sound[i];
        fuzzhome::Write(QFile::decodeName(seed), packed);
        std::exit(0);
    }
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    qsizetype from = 0;
    for (size_t i = 0; i < s.sound.size(); ++i) {
        QByteArray part;
        if (from <= input.size()) {
            qsizetype end = input.indexOf("FNK!", from);
            if (end < 0)
                end = input.size();
            part = input.mid(from, end - from);
            from = end + 4;
        }
        const QByteArray& wanted = part.isEmpty() ? s.sound[i] : part;
        if (wanted != s.current[i]
            && fuzzhome::Write(s.folder + QLatin1Char('/') + QString::fromLatin1(kFiles[i]), wanted))
            s.current[i] = wanted;
    }
    try {
        std::unique_ptr<FennickDatabase> db = OpenFennickFoxPro(s.folder + QLatin1Char('/'), QStringLiteral("tree"));
        Preview(*db, s.project);
    } catch (const std::exception&) {
        // FennickError and the table reader's errors: a message, no crash.
    }
    return 0;
}
