#include "app/befehlszeile.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace Befehlszeile {

namespace {

QString hilfe(const QString &programm)
{
    return QStringLiteral("Aufruf: %1 [Option] [Ordner]\n"
                          "Einkaufslisten in der Reihenfolge des Weges durch den Laden.\n"
                          "\n"
                          "Ordner: der Ordner mit den Datenbanken (*.DAT). Ohne Angabe das aktuelle\n"
                          "Verzeichnis, wenn es eine Datenbank enthält, sonst ~/Marktbogen (beim ersten\n"
                          "Start aus dem mitgelieferten Beispielladen angelegt).\n"
                          "\n"
                          "Optionen:\n"
                          "  -h, --help     diese Hilfe zeigen und beenden\n"
                          "  -v, --version  die Version zeigen und beenden\n"
                          "\n"
                          "Einstellungen: ~/.config/Tannwerk/Marktbogen.ini\n"
                          "Mehr in der Handbuchseite: man marktbogen\n")
        .arg(programm);
}

Aufruf fehler(const QString &grund, const QString &programm)
{
    return {Art::Fehler, QStringLiteral("%1: %2\nMehr mit: %1 --help\n").arg(programm, grund), {}, {}};
}

} // namespace

Aufruf lies(const QStringList &argumente, const QString &version)
{
    const QString programm =
        argumente.isEmpty() ? QStringLiteral("marktbogen") : QFileInfo(argumente.first()).fileName();

    QCommandLineParser leser;
    // "-abc" is one unknown option, not three, so a typo is never read as a request for help.
    leser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption hilfeOption(QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption versionOption(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption fotoOption(QStringLiteral("bildschirmfoto"), QString(), QStringLiteral("datei"));
    leser.addOptions({hilfeOption, versionOption, fotoOption});

    // A request for help or the version is answered even beside a mistake.
    const bool gelesen = leser.parse(argumente.isEmpty() ? QStringList{programm} : argumente);
    if (leser.isSet(hilfeOption))
        return {Art::Auskunft, hilfe(programm), {}, {}};
    if (leser.isSet(versionOption))
        return {Art::Auskunft, QStringLiteral("Marktbogen %1\n").arg(version), {}, {}};
    if (!gelesen) {
        const QStringList unbekannt = leser.unknownOptionNames();
        if (!unbekannt.isEmpty()) {
            const QString name = unbekannt.first();
            return fehler(QStringLiteral("unbekannte Option „%1%2“")
                              .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name),
                          programm);
        }
        return fehler(QStringLiteral("zur Option „--bildschirmfoto“ fehlt die Datei"), programm);
    }

    const QStringList ordner = leser.positionalArguments();
    if (ordner.size() > 1)
        return fehler(QStringLiteral("nur ein Ordner kann angegeben werden, nicht %1").arg(ordner.size()), programm);
    return {Art::Starten, {}, ordner.value(0), leser.value(fotoOption)};
}

} // namespace Befehlszeile
