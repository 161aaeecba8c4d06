// The clipboard of an X display, for tests that paste into a program as a
// user does: "hold TEXT" owns the clipboard with TEXT (says "held" once it
// does) until another program takes it or a few minutes have passed;
// "print" writes what the clipboard holds. The display has no other
// clipboard tool.
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (args.value(0) == QLatin1String("print") && args.size() == 1) {
        std::fputs(clipboard->text().toUtf8().constData(), stdout);
        return 0;
    }
    if (args.value(0) != QLatin1String("hold") || args.size() != 2) {
        std::fputs("usage: DisplayClipboard hold TEXT | print\n", stderr);
        return 2;
    }
    clipboard->setText(args[1]);
    if (!clipboard->ownsClipboard()) {
        std::fputs("the clipboard could not be taken\n", stderr);
        return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    // A copy made by the program under test ends the hold.
    QObject::connect(clipboard, &QClipboard::changed, &app, [&](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            app.quit();
    });
    QTimer::singleShot(5 * 60 * 1000, &app, &QGuiApplication::quit);
    return app.exec();
}
