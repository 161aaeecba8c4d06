#include "PlayerSample.h"

#include "PublishedSample.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PlayerSample {

namespace {

// The media come from the fixtures of the sound layer (a narration spoken by
// espeak-ng, a movie made by ffmpeg: scripts/make-audio-fixtures.sh) and of
// the family-file viewer.
const QString kSource = QStringLiteral(CV_PLAYER_SAMPLE_SOURCE_DIR);

bool Copy(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    return QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
}

bool Append(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return f.write(text) == text.size();
}

QByteArray Field(const char* name, const QString& value)
{
    return QByteArray("\t") + name + " &{" + value.toUtf8() + "}&\r\n";
}

QByteArray FileRecord(const QString& fileName, const QString& title, const QString& description)
{
    return "!~{File\r\n" + Field("filename", fileName) + Field("title", title) + Field("description", description)
        + Field("date", QString()) + Field("original filename", QString()) + Field("item thumbnail", QString())
        + "File}~!\r\n";
}

QByteArray PictureRecord(const QString& fileName, const QString& title)
{
    return "!~{Picture\r\n" + Field("filename", fileName) + Field("title", title)
        + Field("description", QStringLiteral("One of the many.")) + Field("date", QString()) + "Picture}~!\r\n";
}

bool AddMedia(const QString& files, Disc& where)
{
    // A narration for "Family Picnic", found as the viewer looks it up.
    where.narration = QStringLiteral("Files/FILES00000001/Sounds/picnic.jpg.wav");
    // The movie and the family file as items of the first folder.
    where.movie = QStringLiteral("Files/FILES00000001/moving day.mpg");
    where.familyFile = QStringLiteral("Files/FILES00000001/family.ged");
    return Copy(kSource + QStringLiteral("/platform/audio/tests/data/voice.wav"),
               files + QStringLiteral("FILES00000001/Sounds/picnic.jpg.wav"))
        && Copy(kSource + QStringLiteral("/platform/audio/tests/data/movie.mpg"),
            files + QStringLiteral("FILES00000001/moving day.mpg"))
        && Copy(kSource + QStringLiteral("/stirpex/ui/tests/data/family.ged"),
            files + QStringLiteral("FILES00000001/family.ged"))
        && Append(files + QStringLiteral("FILES00000001/Items.knvl"),
            FileRecord(QStringLiteral("moving day.mpg"), QStringLiteral("Moving Day"),
                QStringLiteral("The van, the boxes and the dog, filmed by Dad."))
                + FileRecord(QStringLiteral("family.ged"), QStringLiteral("Our Family Tree"),
                    QStringLiteral("Everyone we have found so far.")));
}

bool AddExtraItems(const QString& files, int count)
{
    const QString picture = files + QStringLiteral("FILES00000002/farm.jpg");
    QByteArray folders;
    for (int folder = 0; folder * 1000 < count; ++folder) {
        const QString key = QStringLiteral("FILES%1").arg(100 + folder, 8, 10, QLatin1Char('0'));
        folders += "!~{Folder\r\n" + Field("name", key) + Field("title", QStringLiteral("Album %1").arg(folder + 1))
            + Field("parent", QStringLiteral("FILES00000002")) + Field("default opened", QStringLiteral("False"))
            + Field("free", QStringLiteral("False")) + "Folder}~!\r\n";
        QByteArray items;
        QDir().mkpath(files + key);
        for (int i = folder * 1000; i < std::min(count, (folder + 1) * 1000); ++i) {
            const QString name = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            if (!Copy(picture, files + key + QLatin1Char('/') + name))
                return false;
            items += PictureRecord(name, QStringLiteral("Summer at the lake, picture %1").arg(i));
        }
        QFile f(files + key + QStringLiteral("/Items.knvl"));
        if (!f.open(QIODevice::WriteOnly) || f.write(items) != items.size())
            return false;
    }
    return Append(files + QStringLiteral("Folders.knvl"), folders);
}

} // namespace

Disc Make(const QString& disc, const QString& workFolder, const Options& options)
{
    Disc where;
    where.root = QDir(disc).absolutePath() + QLatin1Char('/');
    where.prjFiles = where.root + QStringLiteral("PrjFiles/");
    QDir().mkpath(where.root);
    const PublishedSample::Account account = PublishedSample::MakeSampleAccount(workFolder, options.playerPath);
    const QString files = account.projectFolder + QStringLiteral("Files/");
    if (!AddMedia(files, where))
        return where;
    if (options.extraItems > 0 && !AddExtraItems(files, options.extraItems))
        return where;
    // The family-file viewer as the genealogy reader.
    const QString readers = account.localDataFolder + QStringLiteral("Readers/");
    if (options.readerPath.isEmpty() || !Copy(options.readerPath, readers + QStringLiteral("StirpexLite"))) {
        QFile stub(readers + QStringLiteral("StirpexLite"));
        if (!stub.open(QIODevice::WriteOnly) || stub.write("#!/bin/sh\necho StirpexLite stub\n") < 0)
            return where;
    }
    QFile::setPermissions(readers + QStringLiteral("StirpexLite"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther);
    if (!Append(readers + QStringLiteral("readers.knvl"),
            "!~{Reader\r\n" + Field("filename", QStringLiteral("StirpexLite"))
                + Field("short description", QStringLiteral("Family file viewer"))
                + Field("extensions", QStringLiteral("ged")) + Field("use", QStringLiteral("1")) + "Reader}~!\r\n"))
        return where;
    where.staged = PublishedSample::StageProject(account, where.root, QStringLiteral("Sample Project"));
    return where;
}

} // namespace PlayerSample
