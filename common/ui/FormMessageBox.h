#pragma once

#include <QString>

#include <functional>

// The few plain boxes that the window helpers show themselves ("Not found in
// FormList: ...", debug messages). They go through one replaceable handler,
// so that a test reads them instead of a box appearing.
namespace cv {

enum class FormBoxIcon { None, Information };

using FormBoxHandler = std::function<void(const QString& text, const QString& title, FormBoxIcon icon)>;

// Installs the handler; an empty function restores the default, the
// program's prompt.
void SetFormBoxHandler(FormBoxHandler handler);
void ShowFormBox(const QString& text, const QString& title = QString(), FormBoxIcon icon = FormBoxIcon::None);

} // namespace cv
