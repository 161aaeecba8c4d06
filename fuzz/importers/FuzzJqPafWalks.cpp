// A Lindmark or PAF database from outside: the input is the file itself,
// opened by both importers' reader, its people listed, then previewed for
// everyone and walked for the first person's ancestors and descendants, as
// the importers do before they write anything. Every position must stay in
// the file and every walk must end.
#include "FakePrompt.h"
#include "JqPafImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        const QString home = QDir::tempPath() + "/fuzz-jqpaf-" + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(home);
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + "/config").toUtf8());
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
    cv::FakePrompt prompt; // every box the reader shows is answered at once
    const QString path
        = QDir::tempPath() + "/fuzz-jqpaf-" + QString::number(QCoreApplication::applicationPid()) + "/in.db";
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    for (const auto build : {cv::importers::JqPafBuild::Lindmark, cv::importers::JqPafBuild::Paf}) {
        cv::importers::MemoryNamesList names;
        cv::importers::JqPafHost host;
        cv::importers::JqPafImport imp(build, names, host);
        imp.databasePath = path;
        imp.projectFolder = QDir::tempPath() + "/fuzz-jqpaf-none";
        if (imp.db.Open(path) != cv::importers::JqPafDatabase::OpenResult::Opened)
            continue;
        if (!imp.LoadPeopleIntoList())
            continue;
        imp.options.importItems = 1;
        imp.options.who = 0;
        imp.DoPreview();
        imp.options.who = 2;
        names.selectedRow = 0;
        imp.DoPreview();
    }
    return 0;
}
