// A Raredo Tree Maker file from outside: the input is the file itself,
// opened, analysed (database streams, people, chains, names, notes and
// scrapbook lists) and previewed item by item, as the importer does before
// it writes anything.
#include "FakePrompt.h"
#include "FtmImport.h"
#include "ImportHandOff.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstddef>
#include <cstdint>

namespace {

struct Quiet final : cv::importers::ftm::FtmHost {
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        const QString home = QDir::tempPath() + "/fuzz-ftm-" + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
        qputenv("XDG_STATE_HOME", (home + "/state").toUtf8());
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
    cv::FakePrompt prompt; // every box the reader shows is answered at once
    const QString path = QDir::tempPath() + "/fuzz-ftm-" + QString::number(QCoreApplication::applicationPid()) + "/in.ftw";
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    cv::importers::ftm::FtmImport imp;
    imp.ftwPath = path;
    imp.projectFolder = QDir::tempPath() + "/fuzz-ftm-none";
    Quiet host;
    if (imp.LoadStuff(host, nullptr)) {
        cv::importers::ftm::FtmChoices choices;
        choices.dataFile = false;
        for (size_t n = 1; n < imp.people.size() && n < 2000; ++n)
            choices.rows.append({qint32(n), true, 1});
        imp.DoPreview(false, choices, host);
        if (imp.people.size() > 1) {
            imp.FindNumAncestors(1);
            imp.FindNumDescendants(1);
        }
    }
    imp.RemoveTempFiles();
    return 0;
}
