// Corvanta, the main program.
#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));
    QTextStream(stdout) << "Corvanta: the main window is not built yet.\n";
    return 0;
}
