// Any bytes as the downloaded update and news file: the lines, the version
// text and the headings with their links must hold, and no link that is
// not an http or https address may be offered for opening.
#include "LinkOpener.h"
#include "UpdateFile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const sx::UpdateFile file(sx::UpdateFile::SplitLines(bytes));
    (void)file.VersionMessage(QStringLiteral("STIRPEXLITE"), QStringLiteral("1.09"), QStringLiteral("Stirpex"));
    (void)sx::IsNotFoundAnswer(file.Lines());
    for (const sx::UpdateHeading& heading : file.Headings()) {
        for (const sx::UpdateLink& link : heading.links) {
            if (link.address.size() > 128 || (link.openable && !sx::IsWebAddress(link.address)))
                std::abort();
        }
    }
    return 0;
}
