// One update item downloaded in a process of its own, as bench_freshen_download
// times it beside curl: fetched in chunks through the chunk script, checked
// against the list's hash and put into the Updates folder with the sync that
// makes it durable, as the update checker does.
//   download_process <update base> <item address> <size> <sha256> <working folder>
#include "ItemDownload.h"
#include "UpdateManifest.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <update base> <item address> <size> <sha256> <working folder>\n", argv[0]);
        return 2;
    }
    const QStringList args = app.arguments();
    freshen::UpdateItem item;
    item.url = args[2];
    item.name = item.url.section(QLatin1Char('/'), -1);
    item.size = args[3].toLongLong();
    item.canUseChunks = true;
    const freshen::Manifest manifest
        = freshen::ParseManifest(args[4].toLatin1() + ' ' + QByteArray::number(item.size) + ' ' + item.name.toUtf8() + '\n');
    freshen::DownloadContext context;
    context.appData = args[5];
    context.base = args[1];
    context.manifest = &manifest;
    freshen::NetTransport transport;
    if (!freshen::DownloadThisFile(item, context, transport)) {
        std::fprintf(stderr, "%s\n", qPrintable(context.error));
        return 1;
    }
    return QFileInfo(context.appData + QStringLiteral("Updates/") + item.name).size() == item.size ? 0 : 1;
}
