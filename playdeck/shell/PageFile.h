#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <array>

// One menu button as the player needs it; an entry no Button record fills
// keeps these values.
struct PageButton {
    qint32 Function = 0; // the button function code
    QString FunctionInfo;
    QString FunctionInfoCaption;
    qint16 Style = 0;
    QString Tooltip;
};

// What the player takes from the page file "FrontPg/Image.knvl": the
// "Background" and "Button" records (names with case), nothing else.
struct PageFileReading {
    std::array<PageButton, 256> Buttons; // by the integer part of "zorder"
    bool HasBackground = false;
    quint32 FillBackAreaColor = 0; // red + 256 x green + 65536 x blue
    bool FillBackArea = false;
    bool RoundCorners = false;
    bool HasExitButton = false;
    // Buttons skipped (an index outside 0 to 255, a number that is not one),
    // one sentence each, for the error reporter.
    QStringList Problems;
};

PageFileReading ReadPageFile(const QString& text);

// The page's button map: one byte per pixel, a button's index where it lies
// and 255 elsewhere.
class ButtonMap final {
public:
    // From the map file; false (and why, when asked) when it cannot be read
    // or decoded.
    bool Load(const QString& path, QString* why = nullptr);
    void SetImage(const QImage& image);
    // The byte under the pixel; 255 outside the map.
    int ButtonAt(int x, int y) const;
    QSize Size() const { return m_map.size(); }

private:
    QImage m_map; // Format_Grayscale8: the red value of each pixel
};

// The menu page's files and what was read of them.
struct MenuPageFiles {
    // The message for the first required file that is missing, or for a
    // picture that cannot be decoded (in the order project record, page file,
    // page picture, button map), or "" when all are there.
    QString Missing;
    QString Title; // "title" of the project record
    PageFileReading Page;
    QImage Picture;
    ButtonMap Map;
};

MenuPageFiles ReadMenuPageFiles(const QString& projectPath);
