#include "FormMessageBox.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace cv {

namespace {
FormBoxHandler& Handler()
{
    static FormBoxHandler handler;
    return handler;
}
} // namespace

void SetFormBoxHandler(FormBoxHandler handler)
{
    Handler() = std::move(handler);
}

void ShowFormBox(const QString& text, const QString& title, FormBoxIcon icon)
{
    if (Handler()) {
        Handler()(text, title, icon);
        return;
    }
    QMessageBox box(icon == FormBoxIcon::Information ? QMessageBox::Information : QMessageBox::NoIcon,
        title.isEmpty() ? QCoreApplication::applicationName() : title, text, QMessageBox::Ok);
    box.exec();
}

} // namespace cv
