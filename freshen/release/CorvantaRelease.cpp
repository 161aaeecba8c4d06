// corvanta-release: the publisher's tool for updates. Makes the release key
// once, signs an update folder for the web server, and checks a signed one.
#include "UpdateRelease.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

const char kUsage[]
    = "Usage:\n"
      "  corvanta-release keygen FOLDER\n"
      "      makes the release key pair in FOLDER (update-private-key.pem, readable by you only,\n"
      "      and update-public-key.pem, which the build embeds)\n"
      "  corvanta-release sign UPDATE_FOLDER PRIVATE_KEY --base ADDRESS [--category TEXT] [--release N]\n"
      "      writes update-manifest.txt, update-manifest.sig and UpdateFile.php into UPDATE_FOLDER;\n"
      "      ADDRESS is the update address the installations use (install.ini [Update] UpdateBase);\n"
      "      the update is the next release of the key (counted in update-last-release.txt beside\n"
      "      it), or release N, which must be above the last one\n"
      "  corvanta-release verify UPDATE_FOLDER PUBLIC_KEY\n"
      "      checks the signature and every file of a signed UPDATE_FOLDER\n";

// Success goes to stdout with exit code 0, a refusal to stderr with 1, so scripts can tell them
// apart from the 2 of a wrong command line.
int Report(const freshen::release::Outcome& outcome)
{
    std::fprintf(outcome.ok ? stdout : stderr, "%s\n", outcome.message.toLocal8Bit().constData());
    return outcome.ok ? 0 : 1;
}

// The code also picks the stream: help that was asked for goes to stdout, a complaint about the
// command line to stderr.
int Usage(int code)
{
    std::fputs(kUsage, code == 0 ? stdout : stderr);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    // The first argument is the program itself.
    args.removeFirst();
    // Started without a command (as from the file manager), it says what it
    // does; a wrong command line is an error.
    if (args.isEmpty())
        return Usage(0);
    const QString command = args.takeFirst();
    if (command == QLatin1String("--help") || command == QLatin1String("help"))
        return Usage(0);
    // A known command with the wrong number of arguments matches no branch and ends at the last
    // return with code 2.
    if (command == QLatin1String("keygen") && args.size() == 1)
        return Report(freshen::release::MakeKeyPair(args[0]));
    if (command == QLatin1String("verify") && args.size() == 2)
        return Report(freshen::release::VerifyUpdate(args[0], args[1]));
    if (command == QLatin1String("sign")) {
        QStringList plain;
        QString base;
        QString category = QStringLiteral("Corvanta update");
        // 0 stands for "not given"; SignUpdate then takes the number after the last one.
        qint64 release = 0;
        // Options may stand before, between or after the two plain arguments; only the order of
        // the plain ones counts, folder first and then key.
        for (qsizetype i = 0; i < args.size(); ++i) {
            // An option at the very end has no value to take. It fails this test, reaches the "--"
            // branch below and is refused there.
            if (args[i] == QLatin1String("--base") && i + 1 < args.size())
                base = args[++i];
            else if (args[i] == QLatin1String("--category") && i + 1 < args.size())
                category = args[++i];
            else if (args[i] == QLatin1String("--release") && i + 1 < args.size()) {
                bool number = false;
                release = args[++i].toLongLong(&number);
                // "12a" fails the conversion. 0 and negative numbers are refused here because
                // SignUpdate would read them as "not given" and choose a number itself.
                if (!number || release <= 0)
                    return Usage(2);
            } else if (args[i].startsWith(QLatin1String("--")))
                return Usage(2);
            else
                plain << args[i];
        }
        // The base has no default, so leaving out --base is an error, while the category falls
        // back to the text above.
        if (plain.size() != 2 || base.isEmpty())
            return Usage(2);
        return Report(freshen::release::SignUpdate(plain[0], plain[1], base, category, release));
    }
    return Usage(2);
}
