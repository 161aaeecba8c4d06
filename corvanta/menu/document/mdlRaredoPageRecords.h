#pragma once

#include "CanvasControl.h"
#include "PageRecords.h"
#include "ParsedRecord.h"

#include <QHash>
#include <QString>

namespace cv {
class ImageControl;
}

// Readers, writers and comparisons of the page's shared sub-records. A
// reader takes the parsed enclosing section and reads its sub-section of
// the same name ("Fill", "Border", ...; the name matches exactly); a missing
// sub-section or key leaves the defaults. A writer gives the sub-section's
// text at the record writer's current depth.
namespace mdlRaredo {

cv::menu::FillInfo LoadFillInfo(const ParsedRecord& section);
cv::menu::BorderInfo LoadBorderInfo(const ParsedRecord& section);
cv::menu::RotateInfo LoadRotateInfo(const ParsedRecord& section);
cv::menu::SpecialEffectInfo LoadSpecialEffectInfo(const ParsedRecord& section);
// A font that is not installed is replaced; its name is added once to
// missingFonts ("~!~" between names).
cv::menu::TextInfo LoadTextInfo(const ParsedRecord& section, QString& missingFonts);
// Also moves and sizes the control (twips), to 0, 0, 0, 0 without a
// "Position" sub-section.
cv::menu::PositionInfo LoadPositionInfo(const ParsedRecord& section, cv::menu::CanvasControl& control);

QString WriteFillInfo(const cv::menu::FillInfo& info);
QString WriteBorderInfo(const cv::menu::BorderInfo& info);
QString WriteRotateInfo(const cv::menu::RotateInfo& info);
QString WriteSpecialEffectInfo(const cv::menu::SpecialEffectInfo& info);
QString WriteTextInfo(const cv::menu::TextInfo& info);
QString WritePositionInfo(const cv::menu::CanvasControl& control);

bool SameFillInfo(const cv::menu::FillInfo& a, const cv::menu::FillInfo& b);
bool SameBorderInfo(const cv::menu::BorderInfo& a, const cv::menu::BorderInfo& b);
bool SameRotateInfo(const cv::menu::RotateInfo& a, const cv::menu::RotateInfo& b);
bool SameSpecialEffectInfo(const cv::menu::SpecialEffectInfo& a, const cv::menu::SpecialEffectInfo& b);
bool SameTextInfo(const cv::menu::TextInfo& a, const cv::menu::TextInfo& b);
// The look only: fill (without its file name), effects and the text's font,
// size, styles, alignment and colour; not the text, "part of button" or
// rotation.
bool SameTextLook(const cv::menu::TextObjectInfo& a, const cv::menu::TextObjectInfo& b);

// A listing of the working folder: file name -> size and date.
using FileListing = QHash<QString, QString>;
// True when both listings hold the path's file name (any case) with
// different values.
bool CollectionItemChanged(const FileListing& a, const FileListing& b, const QString& path);

// The destination gets copies of the source's layers in order, layer 0
// current in both.
void CopyLeadBitmapList(cv::ImageControl& source, cv::ImageControl& destination);

} // namespace mdlRaredo
