/*
 * Finds out whether sound can be recorded and keeps the answer in a process-wide flag. The probe
 * selects input devices in turn and stops at the first that can record, leaving it selected in the
 * recorder. RecordingDeviceReady only reads the flag, so a probe has to run before it.
 */
#include "mdlAudioRecord.h"

#include "Prompt.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace cv {

SystemCaptureDevices::SystemCaptureDevices(const QString& pcmList, const QString& deviceFolder)
        : m_pcmList(pcmList), m_deviceFolder(deviceFolder)
{
}

// Lines look like "00-01: ALC3246 Analog : ALC3246 Analog : playback 1 : capture 1";
// the node of card 0, device 1 is pcmC0D1c.
QStringList SystemCaptureDevices::Nodes() const
{
    QStringList nodes;
    QFile file(m_pcmList);
    // An unreadable list simply means no devices.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return nodes;
    // Lines for playback-only devices have no "capture" part and do not match.
    static const QRegularExpression line(QStringLiteral("^(\\d+)-(\\d+):.*\\bcapture\\s+\\d+"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromUtf8(raw));
        if (m.hasMatch())
            nodes << QStringLiteral("%1/pcmC%2D%3c")
                         .arg(m_deviceFolder)
                         .arg(m.captured(1).toInt())
                         .arg(m.captured(2).toInt());
    }
    return nodes;
}

int SystemCaptureDevices::InputDeviceCount()
{
    return int(Nodes().size());
}

bool SystemCaptureDevices::SelectedDeviceCanRecord()
{
    // The list is read anew on each call, so the selected index counts positions in the current
    // list and is checked against its present length.
    const QStringList nodes = Nodes();
    if (m_selected < 0 || m_selected >= nodes.size())
        return false;
    const QFileInfo node(nodes.at(m_selected));
    return node.exists() && node.isReadable() && node.isWritable();
}

bool RecordingDeviceReady()
{
    if (mdlAudioRecord::RecordingPossible)
        return true;
    ShowMessage(QStringLiteral("No recording device found."), PromptIcon::Exclamation);
    return false;
}

} // namespace cv

namespace mdlAudioRecord {

bool ProbeRecordingDevices(cv::RecordingInputs& recorder)
{
    RecordingPossible = true;
    const auto count = qint16(recorder.InputDeviceCount());
    for (int i = 0; i <= count; ++i) {
        recorder.SelectInputDevice(i);
        if (recorder.SelectedDeviceCanRecord())
            return true;
    }
    RecordingPossible = false;
    return false;
}

bool ProbeRecordingDevices()
{
    // This object ends with the call; only the flag and the result remain.
    cv::SystemCaptureDevices devices;
    return ProbeRecordingDevices(devices);
}

} // namespace mdlAudioRecord
