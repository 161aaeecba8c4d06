#include "FaceLabels.h"

#include "mdlFileFormat.h"

FaceLabelSet RecordFaceLabelReader::Read(const QString& recordText) const
{
    FaceLabelSet set;
    const ParsedRecord record = mdlFileFormat::ParseRecord(recordText);
    set.font = mdlFileFormat::GetField(record, QStringLiteral("font"), QStringLiteral("Arial"));
    set.backgroundColor = qint32(
        mdlFileFormat::GetField(record, QStringLiteral("background color"), QStringLiteral("12648447")).trimmed().toLongLong());
    set.fontColor = qint32(mdlFileFormat::GetField(record, QStringLiteral("font color"), QStringLiteral("0")).trimmed().toLongLong());
    for (qsizetype i = 0; i < record.ObjectCount; ++i) {
        if (record.ObjectNames[i].compare(QLatin1String("Face Label"), Qt::CaseInsensitive) != 0)
            continue;
        const ParsedRecord one = mdlFileFormat::ParseRecord(record.ObjectBodies[i]);
        auto number = [&](const char* name) {
            return mdlFileFormat::GetField(one, QString::fromLatin1(name), QStringLiteral("0")).trimmed().toDouble();
        };
        FaceLabel label;
        label.text = mdlFileFormat::GetField(one, QStringLiteral("text"), QString());
        label.boxLeft = number("box left");
        label.boxTop = number("box top");
        label.boxWidth = number("box width");
        label.boxHeight = number("box height");
        set.labels.push_back(label);
    }
    return set;
}
