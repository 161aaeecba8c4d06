#include "mdlRaredoAutoRunFiles.h"

#include "Prompt.h"

#include <QFileInfo>

namespace mdlRaredo {

QStringList PlayerRunTimeFileNames()
{
    return {};
}

void BuildAutoRunFilesList(const QString& programFolder, const QStringList& names, bool startupMessages)
{
    const QString separator = QStringLiteral("~!~");
    QString list = separator;
    double size = 0;
    for (const QString& name : names) {
        const QFileInfo info(programFolder + name);
        if (info.isFile()) {
            list += name + separator;
            size += double(info.size());
        } else if (startupMessages) {
            cv::ShowMessage(QStringLiteral("Run-time file not found: ") + name, cv::PromptIcon::Exclamation);
        }
    }
    AutoRunFilesList = list;
    AutoRunFilesSize = size;
}

} // namespace mdlRaredo
