// The clipboard of the display in DISPLAY, for program tests that paste
// into another program's fields instead of typing (a completion list can
// take typed keys). "set TEXT" owns the clipboard until it is ended and says
// "ready" on its output once it does; "get" prints what the clipboard holds.
#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() == 3 && args[1] == QLatin1String("set")) {
        QGuiApplication::clipboard()->setText(args[2], QClipboard::Clipboard);
        std::fputs("ready\n", stdout);
        std::fflush(stdout);
        return QGuiApplication::exec();
    }
    if (args.size() == 2 && args[1] == QLatin1String("get")) {
        std::fputs(QGuiApplication::clipboard()->text(QClipboard::Clipboard).toUtf8().constData(), stdout);
        return 0;
    }
    std::fputs("usage: cv_clipboard set TEXT | get\n", stderr);
    return 2;
}
