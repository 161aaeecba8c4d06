/*
 * Turns each block of interleaved samples into one peak level per channel, held in m_levels until
 * the next block or format change, and paints those levels as horizontal bars.
 */
#include "AudioLevelDisplay.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

AudioLevelDisplay::AudioLevelDisplay(QWidget* parent)
    : QWidget(parent)
{
    // Qt no longer erases the background, so paintEvent must fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AudioLevelDisplay::SetFormatArray(int, int channels)
{
    // The count is a divisor and an array bound below, so 0 becomes 1 and 6 becomes 2.
    m_channels = std::clamp(channels, 1, 2);
    m_levels[0] = m_levels[1] = 0.0;
    update();
}

void AudioLevelDisplay::SendArray(const QList<qint16>& samples)
{
    int peak[2] = {0, 0};
    for (qsizetype i = 0; i + m_channels <= samples.size(); i += m_channels) {
        for (int c = 0; c < m_channels; ++c)
            peak[c] = std::max(peak[c], std::abs(int(samples[i + c])));
    }
    // A sample of -32768 gives 32768 / 32767, just over 1, hence the cap.
    for (int c = 0; c < 2; ++c)
        m_levels[c] = std::min(1.0, peak[c] / 32767.0);
    update();
}

double AudioLevelDisplay::Level(int channel) const
{
    return channel >= 0 && channel < m_channels ? m_levels[channel] : 0.0;
}

void AudioLevelDisplay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(16, 16, 16));
    const int gap = 2;
    // Two channels at height 24 give (24 - 6) / 2 = 9, so the bars start at 2 and 13.
    const int barHeight = std::max(1, (height() - gap * (m_channels + 1)) / m_channels);
    QLinearGradient gradient(0, 0, width(), 0);
    gradient.setColorAt(0.0, QColor(40, 200, 60));
    gradient.setColorAt(0.7, QColor(230, 220, 40));
    gradient.setColorAt(1.0, QColor(230, 40, 30));
    for (int c = 0; c < m_channels; ++c) {
        const int y = gap + c * (barHeight + gap);
        const QRect track(gap, y, width() - 2 * gap, barHeight);
        painter.fillRect(track, QColor(48, 48, 48));
        QRect lit = track;
        lit.setWidth(int(track.width() * m_levels[c] + 0.5));
        painter.fillRect(lit, gradient);
    }
}
