#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Small procedures of the core that many windows share: rich-text names, the
// manual, the picture save-or-print window, the media libraries offer.
namespace mdlRaredo {

// True when the name ends with ".RTF" in any case.
bool IsRTF(const QString& fileName);

// Opens "Manual.pdf" of the program folder with the desktop's PDF reader;
// says so when there is no reader or no manual.
void ViewManual();
// Where the warnings of ViewManual send the user.
QString ManualWebAddress();
QString PdfReaderWebAddress();

// The save-or-print window's presets for one picture.
struct SaveOrPrintRequest {
    QString imageFilename;
    QString theCaption; // trimmed
    QString theTitle; // trimmed
    QString faceLabelsObjectContentsString;
    QString theDate; // trimmed
    bool printMode = false;
    QString caption; // of the window: "Print Picture" or "Save Picture As..."
    QString okCaption; // of cmdOK: "&Print..." or "&Save As..."
    unsigned previewBackground = 0; // the preview's colour, 0xRRGGBB
    struct Check {
        bool checked = false;
        bool enabled = true;
    };
    Check chkTitle, chkCaption, chkDate, chkFaceLabels;
};

// The presets, with the boxes' states from the section "Print or Save
// Images" of the settings (missing keys: ticked).
SaveOrPrintRequest MakeSaveOrPrintRequest(const QString& imageFile, bool printMode, const QString& faceLabelsText,
    const QString& title, const QString& caption, const QString& date);

// The window that saves or prints a picture; the picture editor installs it.
using SaveOrPrintWindow = std::function<void(const SaveOrPrintRequest&)>;
void SetSaveOrPrintWindow(SaveOrPrintWindow window);

// Shows the save-or-print window preset for the picture; nothing happens
// when the picture file is missing.
void SaveOrPrintImage(const QString& imageFile, bool printMode, const QString& faceLabelsText, const QString& title,
    const QString& caption, const QString& date);

// The media libraries that sound and movie features are built on.
QStringList MediaRuntimePackages();
// Offers to install the missing media libraries (through the system's
// package manager; nothing is downloaded or run here).
void OfferWindowsMediaUpdate();

} // namespace mdlRaredo
