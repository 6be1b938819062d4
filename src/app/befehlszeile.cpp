/*
 * Turns the words of a call into one Aufruf: start the program, print help or version, report a
 * mistake, or write a list for a script. lies() lets the Qt parser split the words, then checks in
 * a fixed order: help and version, parse errors, options that do not go together, empty values,
 * paper format. The first mistake found ends the check and comes back as a finished message.
 * Nothing is printed and the program is not ended here; the caller acts on art. hatQtOption()
 * looks at the raw words and shares no state with lies().
 */
#include "app/befehlszeile.h"

#include <QCommandLineParser>
#include <QFileInfo>

namespace Befehlszeile {

namespace {

// The help is written by hand, because the options in lies() carry empty descriptions and the
// parser's own help text is not used. A change to an option there has to be repeated here.
QString hilfe(const QString &programm)
{
    // The text may hold no second place marker: a single arg() call fills %1 with the program's
    // name, and a stray %2 would be printed as it stands.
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
                          "Ohne Fenster, für Skripte (auch ohne Bildschirm):\n"
                          "  --text LISTE            die Einkaufsliste LISTE als Text fürs Handy ausgeben\n"
                          "  --markdown              mit --text: als Markdown-Checkliste („- [ ] 2 x Milch“)\n"
                          "  --qr LISTE --png DATEI  die Liste als QR-Code(s) in DATEI speichern (bei mehr\n"
                          "                          als einem Code DATEI-2.png, DATEI-3.png …)\n"
                          "  --drucken LISTE --pdf DATEI\n"
                          "                          den Ausdruck der Liste, wie ihn die Druckvorschau\n"
                          "                          druckt, als PDF-Datei speichern\n"
                          "  --drucken LISTE --drucker NAME\n"
                          "                          den Ausdruck an die Druckerwarteschlange NAME senden\n"
                          "  --format A6|A5|A4       mit --drucken: das Papierformat des Ausdrucks; ohne\n"
                          "                          Angabe das zuletzt in der Druckvorschau gewählte\n"
                          "  --laden NAME            der Laden (Datenbank NAME.DAT im Ordner); ohne Angabe\n"
                          "                          der zuletzt im Programm gewählte\n"
                          "Rückgabewert: 0 erfolgreich, 1 fehlgeschlagen (mit Meldung), 2 falscher Aufruf.\n"
                          "\n"
                          "Einstellungen: ~/.config/Tannwerk/Marktbogen.ini\n"
                          "Mehr in der Handbuchseite: man marktbogen\n")
        .arg(programm);
}

// The text must already end in a line break, since none is added here. The remaining fields keep
// their defaults, so ausgabe stays Keine.
Aufruf auskunft(const QString &text)
{
    Aufruf aufruf;
    aufruf.art = Art::Auskunft;
    aufruf.text = text;
    return aufruf;
}

// Both values go into one arg() call, which fills the markers in a single pass. A reason that
// quotes user input such as "%1" is therefore not filled in a second time. With "marktbogen" the
// result starts "marktbogen: " and ends with the hint "Mehr mit: marktbogen --help".
Aufruf fehler(const QString &grund, const QString &programm)
{
    Aufruf aufruf;
    aufruf.art = Art::Fehler;
    aufruf.text = QStringLiteral("%1: %2\nMehr mit: %1 --help\n").arg(programm, grund);
    return aufruf;
}

// The option that lacks its value: the last word of the call when it is one of ours.
QString fehlenderWert(const QStringList &argumente)
{
    // Looking at the last word is enough for a missing value, because the parser takes whatever
    // word follows an option as its value. In "--laden --text" the shop would be named "--text";
    // only an option with nothing after it lacks one.
    const QString letztes = argumente.value(argumente.size() - 1);
    if (letztes == QLatin1StringView("--laden") || letztes == QLatin1StringView("--drucker"))
        return QStringLiteral("zur Option „%1“ fehlt der Name").arg(letztes);
    if (letztes == QLatin1StringView("--format"))
        return QStringLiteral("zur Option „--format“ fehlt das Papierformat (A6, A5 oder A4)");
    for (const QLatin1StringView name :
         {QLatin1StringView("--text"), QLatin1StringView("--qr"), QLatin1StringView("--png"),
          QLatin1StringView("--drucken"), QLatin1StringView("--pdf"), QLatin1StringView("--bildschirmfoto")}) {
        if (letztes == name)
            return QStringLiteral("zur Option „%1“ fehlt die Datei").arg(name);
    }
    return QStringLiteral("zur Option „--bildschirmfoto“ fehlt die Datei");
}

} // namespace

// Works on the raw words without the parser, so it can be asked about calls that lies() refuses.
// It does not know which words are values: a value that starts with a dash is tested like an
// option.
bool hatQtOption(const QStringList &argumente)
{
    // The options of QGuiApplication and QApplication, with one dash or two.
    static const QStringList qtOptionen =
        QStringLiteral("platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon qwindowtitle "
                       "reverse session style stylesheet widgetcount display geometry title name visual ncols cmap im "
                       "inputstyle nograb dograb sync qmljsdebugger testability fontengine qdevicepixelratio")
            .split(u' ');
    // Starts at 1 to pass over the program's name. With an empty list or the name alone the loop
    // does not run and the answer is false.
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QString &wort = argumente[i];
        // After a bare "--" the words are positional by convention, so a folder named "-style"
        // behind it does not count as an option.
        if (wort == QLatin1StringView("--"))
            break;
        if (!wort.startsWith(u'-'))
            continue;
        // Two dashes are tested before one, so "--style" and "-style" both give "style". A lone
        // "-" leaves an empty name, which is not in the list.
        QString name = wort.mid(wort.startsWith(QLatin1StringView("--")) ? 2 : 1);
        // The value after the equals sign is cut off before the comparison: "-platform=offscreen"
        // becomes "platform".
        if (const qsizetype gleich = name.indexOf(u'='); gleich >= 0)
            name.truncate(gleich);
        if (qtOptionen.contains(name))
            return true;
    }
    return false;
}

Aufruf lies(const QStringList &argumente, const QString &version)
{
    // Messages show the bare file name: "/usr/bin/marktbogen" gives "marktbogen". The fixed name
    // covers a call whose word list is empty.
    const QString programm =
        argumente.isEmpty() ? QStringLiteral("marktbogen") : QFileInfo(argumente.first()).fileName();

    // Only parse() is used on this parser, not process(), which would print messages and end the
    // program by itself. That is why help and version are plain options here and are handled
    // below.
    QCommandLineParser leser;
    // "-abc" is one unknown option, not three, so a typo is never read as a request for help.
    leser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption hilfeOption(QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption versionOption(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // The third argument names the value and thereby makes the option expect one. An option
    // without it, such as "--markdown", is a plain switch.
    const QCommandLineOption fotoOption(QStringLiteral("bildschirmfoto"), QString(), QStringLiteral("datei"));
    const QCommandLineOption textOption(QStringLiteral("text"), QString(), QStringLiteral("liste"));
    const QCommandLineOption qrOption(QStringLiteral("qr"), QString(), QStringLiteral("liste"));
    const QCommandLineOption pngOption(QStringLiteral("png"), QString(), QStringLiteral("datei"));
    const QCommandLineOption ladenOption(QStringLiteral("laden"), QString(), QStringLiteral("name"));
    const QCommandLineOption markdownOption(QStringLiteral("markdown"));
    const QCommandLineOption druckenOption(QStringLiteral("drucken"), QString(), QStringLiteral("liste"));
    const QCommandLineOption pdfOption(QStringLiteral("pdf"), QString(), QStringLiteral("datei"));
    const QCommandLineOption druckerOption(QStringLiteral("drucker"), QString(), QStringLiteral("name"));
    const QCommandLineOption formatOption(QStringLiteral("format"), QString(), QStringLiteral("format"));
    leser.addOptions({hilfeOption, versionOption, fotoOption, textOption, qrOption, pngOption, ladenOption,
                      markdownOption, druckenOption, pdfOption, druckerOption, formatOption});

    // A request for help or the version is answered even beside a mistake.
    const bool gelesen = leser.parse(argumente.isEmpty() ? QStringList{programm} : argumente);
    // These two tests must stay ahead of the test of gelesen. "--help --foo" then gives the help
    // with success instead of the message about "--foo". Help also wins when both help and version
    // are asked for.
    if (leser.isSet(hilfeOption))
        return auskunft(hilfe(programm));
    if (leser.isSet(versionOption))
        return auskunft(QStringLiteral("Marktbogen %1\n").arg(version));
    if (!gelesen) {
        // Unknown options are reported before a missing value, and just the first one is named
        // even if there are several.
        const QStringList unbekannt = leser.unknownOptionNames();
        if (!unbekannt.isEmpty()) {
            // The parser returns names without their dashes, so they are put back by length: "x"
            // is shown as "-x" and "foo" as "--foo". A mistyped "-foo" therefore appears with two
            // dashes.
            const QString name = unbekannt.first();
            return fehler(QStringLiteral("unbekannte Option „%1%2“")
                              .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name),
                          programm);
        }
        return fehler(fehlenderWert(argumente), programm);
    }

    // Positional words are those that are neither options nor their values. None is fine, one is
    // the folder, and two give the message with the number 2.
    const QStringList ordner = leser.positionalArguments();
    if (ordner.size() > 1)
        return fehler(QStringLiteral("nur ein Ordner kann angegeben werden, nicht %1").arg(ordner.size()), programm);

    Aufruf aufruf;
    // value(0) gives an empty string for an empty list, which stands for "no folder given". In the
    // same way leser.value() is empty for an option that was not set.
    aufruf.ordner = ordner.value(0);
    aufruf.bildschirmfoto = leser.value(fotoOption);
    const bool text = leser.isSet(textOption);
    const bool qr = leser.isSet(qrOption);
    const bool drucken = leser.isSet(druckenOption);
    // The three switches are added as numbers: "--text" with "--qr" gives 2 and is refused. From
    // here on at most one of them is true, which the choices further down rely on.
    if (int(text) + int(qr) + int(drucken) > 1)
        return fehler(QStringLiteral("„--text“, „--qr“ und „--drucken“ gehen nicht zusammen"), programm);
    if (qr && !leser.isSet(pngOption))
        return fehler(QStringLiteral("zu „--qr“ fehlt „--png DATEI“"), programm);
    if (!qr && leser.isSet(pngOption))
        return fehler(QStringLiteral("„--png“ gilt nur mit „--qr“"), programm);
    if (!text && leser.isSet(markdownOption))
        return fehler(QStringLiteral("„--markdown“ gilt nur mit „--text“"), programm);
    if (drucken && leser.isSet(pdfOption) && leser.isSet(druckerOption))
        return fehler(QStringLiteral("„--pdf“ und „--drucker“ gehen nicht zusammen"), programm);
    if (drucken && !leser.isSet(pdfOption) && !leser.isSet(druckerOption))
        return fehler(QStringLiteral("zu „--drucken“ fehlt „--pdf DATEI“ oder „--drucker NAME“"), programm);
    // Pointers are used so that the options are not copied into the list. Each has a single name,
    // so names().first() is the word for the message.
    for (const QCommandLineOption *option : {&pdfOption, &druckerOption, &formatOption}) {
        if (!drucken && leser.isSet(*option))
            return fehler(QStringLiteral("„--%1“ gilt nur mit „--drucken“").arg(option->names().first()), programm);
    }
    if (!text && !qr && !drucken && leser.isSet(ladenOption))
        return fehler(QStringLiteral("„--laden“ gilt nur mit „--text“, „--qr“ oder „--drucken“"), programm);
    if ((text || qr || drucken) && leser.isSet(fotoOption))
        return fehler(QStringLiteral("„--bildschirmfoto“ gilt nicht mit „--text“, „--qr“ oder „--drucken“"), programm);
    // The parser accepts "--laden=" or an empty quoted word as a value, so emptiness is tested
    // here. "--format" is not in the list because an empty format fails the next check with its
    // own message.
    for (const QCommandLineOption *option :
         {&textOption, &qrOption, &pngOption, &ladenOption, &druckenOption, &pdfOption, &druckerOption}) {
        if (leser.isSet(*option) && leser.value(*option).isEmpty())
            return fehler(QStringLiteral("zur Option „--%1“ fehlt %2")
                              .arg(option->names().first(), option == &ladenOption || option == &druckerOption
                                                                ? QStringLiteral("der Name")
                                                                : QStringLiteral("die Datei")),
                          programm);
    }
    // Blanks and small letters are forgiven: " a5 " becomes "A5". The message quotes the word as
    // it was typed, not this cleaned form.
    const QString format = leser.value(formatOption).trimmed().toUpper();
    if (leser.isSet(formatOption) && format != QLatin1StringView("A6") && format != QLatin1StringView("A5") &&
        format != QLatin1StringView("A4"))
        return fehler(
            QStringLiteral("unbekanntes Papierformat „%1“: möglich sind A6, A5 und A4").arg(leser.value(formatOption)),
            programm);
    // Without one of the three switches art keeps its default Starten, and just the folder and the
    // picture file are handed on.
    if (text || qr || drucken) {
        aufruf.art = Art::Ausgeben;
        aufruf.ausgabe = text ? Ausgabe::Text : qr ? Ausgabe::Qr : Ausgabe::Drucken;
        // The list file is the value of whichever switch was set. The order of the choice does not
        // matter, since two switches together were refused above.
        aufruf.liste = leser.value(text ? textOption : qr ? qrOption : druckenOption);
        aufruf.png = leser.value(pngOption);
        aufruf.laden = leser.value(ladenOption);
        aufruf.markdown = leser.isSet(markdownOption);
        aufruf.pdf = leser.value(pdfOption);
        aufruf.drucker = leser.value(druckerOption);
        // Stores the cleaned capitals, so users of the field can compare with "A6", "A5" and "A4"
        // directly. Without "--format" it is empty.
        aufruf.format = format;
    }
    return aufruf;
}

} // namespace Befehlszeile
