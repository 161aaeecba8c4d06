#pragma once

#include <QList>
#include <QWidget>

// The visualisation beside a sound player: one bar per channel showing the
// peak level of the samples sent last. An empty array clears it.
class AudioLevelDisplay final : public QWidget {
    Q_OBJECT
public:
    explicit AudioLevelDisplay(QWidget* parent = nullptr);

    void SetFormatArray(int sampleRate, int channels);
    // Interleaved 16-bit samples at the format set.
    void SendArray(const QList<qint16>& samples);

    // Peak of each channel, 0.0 to 1.0 (for tests and the painter).
    double Level(int channel) const;
    int Channels() const { return m_channels; }

    QSize sizeHint() const override { return QSize(120, 24); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_channels = 2;
    double m_levels[2] = {0.0, 0.0};
};
