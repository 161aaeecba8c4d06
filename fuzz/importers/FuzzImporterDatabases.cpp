// Any bytes as the family file an importer opens: Pull Brinmoor's and Pull
// Chronwell's Jet databases (read through the reader program, so a damaged
// file ends in its message) and Pull Fennick's newer SQLite file. Each is
// opened as its wizard opens it and walked as its preview walks it.
#include "BrinmoorImport.h"
#include "ChronwellFile.h"
#include "ChronwellImport.h"
#include "FennickDatabase.h"
#include "JetError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Quiet final : cv::importers::BrinmoorPassHost {
    void ShowWorking(const QString&) override { }
    void ShowCount(const QString&) override { }
    void ShowSpace(const QString&) override { }
    void ShowProgress(float) override { }
    void ProcessEvents() override { }
};

// The per-user folder (the Brinmoor log goes there) and a project, once.
const QString& Home()
{
    static QTemporaryDir dir;
    static const bool ready = [] {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path() + QStringLiteral("/data")));
        QDir().mkpath(dir.path() + QStringLiteral("/data/Corvanta"));
        QDir().mkpath(dir.path() + QStringLiteral("/project/Files"));
        return true;
    }();
    (void)ready;
    static const QString path = dir.path();
    return path;
}

bool Write(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString home = Home();
    const QString jet = home + QStringLiteral("/family.fdb");
    if (!Write(jet, data, size))
        return 0;
    {
        cv::importers::BrinmoorImport import;
        import.projectFolder = home + QStringLiteral("/project");
        QString error;
        if (import.LoadStuff(jet, &error)) {
            Quiet host;
            import.ProcessStuff(true, host);
        } else if (error.isEmpty()) {
            std::abort(); // a refusal always says why
        }
    }
    try {
        cv::importers::chronwell::ChronwellFile topics(jet);
        cv::importers::chronwell::ChronwellHost host;
        cv::importers::chronwell::ChronwellImport import(host);
        import.projectFolder = home + QStringLiteral("/project");
        import.DoPreview(topics);
    } catch (const jet::JetError&) {
    }
    const QString sqlite = home + QStringLiteral("/family.fnkc");
    if (!Write(sqlite, data, size))
        return 0;
    try {
        std::unique_ptr<cv::importers::fennick::FennickDatabase> db
            = cv::importers::fennick::OpenFennickDatabase(sqlite);
        int n = 0;
        db->WalkPeople([&](const cv::importers::fennick::FennickPersonRow& p) {
            if (++n > 16)
                return;
            const qint32 family = db->ParentFamily(p.personId);
            db->Parents(family);
            db->Children(db->OwnFamily(p.personId));
            db->Partner(p.personId);
            db->PersonMedia(p.personId);
            for (qint32 e : db->PersonEvents(p.personId))
                db->EventMedia(e);
        });
        db->FamilyEvents();
        for (int type : {1, 3, 5})
            db->MediaByType(type);
    } catch (const std::exception&) {
        // FennickError and the database layer's errors: a message, no crash.
    }
    return 0;
}
