/*
 * Prints a shopping list without showing a window, by driving the real print preview from code.
 * drucken() finds the shop, reads the list, builds the print text from a private copy of the
 * settings and sets up the shared print device. Then it installs Konsole as the platform, so that
 * the preview's messages are collected instead of shown. The device has to be set up before the
 * preview is made, because the preview asks the printer for its page at once. Any collected
 * message turns the call into a failure; otherwise a PDF is copied from the working folder to its
 * place.
 */
#include "app/druckausgabe.h"

#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"
#include "pageprinter/tmyprinter.h"
#include "platform/druckgeraet.h"
#include "platform/einstellungen.h"
#include "platform/plattform.h"
#include "platform/qtdruckgeraet.h"
#include "platform/sitzung.h"
#include "preview/ausdruck.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/kern_handytext.h"
#include "shoppinglist/kern_listendatei.h"
#include "shoppinglist/kern_vergleich.h"
#include "shoppinglist/tbtnrightdlg.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPageSize>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace Befehlszeile {

namespace {

// The desktop of a call without a window: every message is kept for standard error, every
// question is answered with Nein and no dialog is ever shown.
class Konsole final : public Plattform
{
public:
    // Doubles as the error state of the run: drucken() prints only while it is empty and reports a
    // failure when it is not. Even a plain information therefore makes the call fail.
    QStringList meldungen;

    void warnung(QWidget *, const QString &text) override { meldungen.append(text); }
    void information(QWidget *, const QString &text) override { meldungen.append(text); }
    // The question's text is kept as well, so a question that comes up during the run also ends it
    // with exit code 1.
    bool frage(QWidget *, const QString &text, Vorgabe) override
    {
        meldungen.append(text);
        return false;
    }
    std::optional<bool> frageMitAbbrechen(QWidget *, const QString &text) override
    {
        meldungen.append(text);
        return std::nullopt;
    }
    void meldung(QWidget *, const QString &text) override { meldungen.append(text); }
    std::optional<QString> dateiOeffnen(QWidget *, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<QString> dateiSpeichern(QWidget *, const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    std::optional<Schrift> schriftWaehlen(QWidget *, const Schrift &) override { return std::nullopt; }
    // Rejected is what a dialog returns when the user closes it without accepting, so the calling
    // code takes its cancel path.
    int ausfuehren(QDialog *) override { return QDialog::Rejected; }
    void zeigen(QWidget *) override {}
    bool mitDesktopOeffnen(const QString &) override { return false; }
    QDate heute() const override { return m_heute; }
    // Joins the day given for the call with the real time of the clock, so the date agrees with
    // heute() even when the call is run for another day.
    QDateTime jetzt() const override { return QDateTime(m_heute, QTime::currentTime()); }

    explicit Konsole(const QDate &heute) : m_heute(heute) {}

private:
    QDate m_heute;
};

// Installed for the time of one call, and the one before put back afterwards.
class PlattformFuerDenAufruf
{
public:
    // The address of the platform is handed over, so the object must live longer than this guard.
    explicit PlattformFuerDenAufruf(Plattform &p) { setzePlattform(&p); }
    ~PlattformFuerDenAufruf() { setzePlattform(nullptr); }
    // Copying is forbidden because the destructor of a copy would take the platform away while the
    // first guard is still in use.
    PlattformFuerDenAufruf(const PlattformFuerDenAufruf &) = delete;
    PlattformFuerDenAufruf &operator=(const PlattformFuerDenAufruf &) = delete;
};

AusgabeErgebnis fehlgeschlagen(const QString &meldung)
{
    AusgabeErgebnis e;
    e.exitCode = exitFehlgeschlagen;
    e.meldung = meldung;
    return e;
}

// The list's font as the list window takes it from the settings, at most 12 points like
// the printout.
QFont listenSchrift(const Einstellungsspeicher &speicher, QColor &farbe)
{
    // Font and colour get their defaults first and are then passed on to be adjusted from the
    // settings. The colour goes back to the caller through the reference parameter.
    QFont schrift(QStringLiteral("Arial"), 10);
    farbe = Qt::black;
    TBtnRightDlg::schriftAusEinstellungen(speicher, schrift, farbe);
    // A stored size of 14 becomes 12, while 10 stays. A font set in pixels reports -1 here and is
    // left as it is.
    if (schrift.pointSize() > 12)
        schrift.setPointSize(12);
    return schrift;
}

// Translates the word of the command line into the value the preview stores for its layout. Words
// other than A5 and A4 count as A6; lies() has already refused unknown ones.
QString papierformatEinstellung(const QString &format)
{
    if (format == QLatin1StringView("A5"))
        return Vorschau::parameter(Vorschau::Papierformat::A5).einstellung;
    if (format == QLatin1StringView("A4"))
        return Vorschau::parameter(Vorschau::Papierformat::A4).einstellung;
    return Vorschau::parameter(Vorschau::Papierformat::A6).einstellung;
}

} // namespace

AusgabeErgebnis drucken(const Aufruf &aufruf, const AusgabeUmgebung &umgebung)
{
    const LadenWahl laden = findeLaden(aufruf, umgebung);
    if (laden.datei.isEmpty())
        return fehlgeschlagen(laden.meldung);

    // A relative list path counts from the current directory of the call; an absolute path stays
    // unchanged.
    const Einkauf::OeffnenErgebnis datei =
        Einkauf::MarktbogenOeffnen(QDir(umgebung.aktuell).absoluteFilePath(aufruf.liste));
    if (!datei.ok)
        return fehlgeschlagen(datei.meldung);
    Einkauf::Einkaufsliste liste;
    liste.setzeLaden({laden.name, laden.datei});
    // A value in the optional is the error. The call stops here, before a working folder or a
    // printer is touched.
    if (const std::optional<Einkauf::SummenFehler> fehler = liste.ersetzen(datei.ChosenLines))
        return fehlgeschlagen(QStringLiteral("Die Summe der Liste %1 lässt sich nicht berechnen:\n%2")
                                  .arg(datei.pfad, fehler->anzeigeText()));

    // The preview stores the layout it builds: it works on a copy of the settings, so a
    // call with --format leaves the user's choice as it was.
    QTemporaryDir arbeit;
    // The folder and its content are deleted when the function returns, on failures too. It is
    // declared before the settings and the session, so these are gone before the folder is.
    if (!arbeit.isValid())
        return fehlgeschlagen(
            QStringLiteral("Kein Platz für den Ausdruck: Der Arbeitsordner konnte nicht angelegt werden (%1).")
                .arg(arbeit.errorString()));
    const QString kopie = arbeit.filePath(QStringLiteral("Marktbogen.ini"));
    // A missing settings file is no failure: the store is then opened on a path where no file
    // exists yet. Only a file that exists but cannot be copied ends the call.
    if (QFileInfo::exists(umgebung.einstellungsPfad) && !QFile::copy(umgebung.einstellungsPfad, kopie))
        return fehlgeschlagen(
            QStringLiteral("Die Einstellungen %1 konnten nicht gelesen werden.").arg(umgebung.einstellungsPfad));
    Einstellungsspeicher einstellungen(kopie);
    // Has to happen before the session and the preview are made, so that they find the requested
    // format in the settings.
    if (!aufruf.format.isEmpty())
        einstellungen.setze(Einstellung::Papierformat, papierformatEinstellung(aufruf.format));

    Sitzung sitzung(einstellungen);
    sitzung.Startverzeichnis = arbeit.path() + u'/';
    sitzung.Datenbankdatei = laden.datei;
    einstellungen.setzeSchalter(Einstellung::AlsGrafikSpeichern, false); // no picture beside the list

    // The print text as the list window's print button makes it.
    QColor farbe;
    const QFont schrift = listenSchrift(einstellungen, farbe);
    // Measured with the already limited font, so the text widths fit the font that is given to the
    // preview below.
    const QFontMetrics mass(schrift);
    Einkauf::DruckEingaben eingaben;
    eingaben.PositionWeglassen = einstellungen.schalter(Einstellung::PositionsangabeRegaleWeglassen);
    eingaben.datenbankName = laden.name;
    Einkauf::LadenSpeicher laeden;
    const Einkauf::EingangKasse ek = laeden.laden(laden.datei)->eingangKasse;
    eingaben.eingang = ek.eingang;
    eingaben.kasse = ek.kasse;
    eingaben.breite = [&mass](const QString &s) { return mass.horizontalAdvance(s); };
    const int monate = einstellungen.zahlOderStandard(Einstellung::PreiseAelterAlsMonate);
    // A limit of 0 months switches the check of old prices off, and an empty list has nothing to
    // check. The footnote is added only when at least one line is marked as old.
    if (monate > 0 && !liste.istLeer()) {
        eingaben.altePreise = Einkauf::alteZeilen(liste.zeilen(), *laeden.laden(laden.datei), umgebung.heute, monate);
        if (eingaben.altePreise.contains(true))
            eingaben.fussnote = Einkauf::altFussnote(monate);
    }
    // The right edge only sets the length of the rules, which the printout draws itself.
    constexpr int ListenBreite = 600;
    const QStringList drucktext = liste.druckText(eingaben, ListenBreite);

    // The printer: the PDF goes to a file of the working folder first and is written to its
    // place only when complete.
    auto *geraet = dynamic_cast<QtDruckgeraet *>(&druckgeraet());
    // Output file and QPrinter are reached through QtDruckgeraet alone; with any other device the
    // cast gives null and the call ends with a message.
    if (!geraet)
        return fehlgeschlagen(QStringLiteral("Es ist kein Drucker verfügbar."));
    const QString entwurf = arbeit.filePath(QStringLiteral("Ausdruck.pdf"));
    if (!aufruf.drucker.isEmpty()) {
        // The name must match an installed queue exactly, including capitals. When it does not,
        // the message lists the queues that exist.
        const QStringList warteschlangen = QPrinterInfo::availablePrinterNames();
        if (!warteschlangen.contains(aufruf.drucker)) {
            return fehlgeschlagen(
                warteschlangen.isEmpty()
                    ? QStringLiteral("Den Drucker „%1“ gibt es nicht: Es ist kein Drucker eingerichtet.")
                          .arg(aufruf.drucker)
                    : QStringLiteral("Den Drucker „%1“ gibt es nicht. Eingerichtet sind: %2")
                          .arg(aufruf.drucker, warteschlangen.join(QStringLiteral(", "))));
        }
        // An empty file name clears an earlier output file, since the device is shared and the
        // pages are meant for the queue.
        geraet->setzeAusgabedatei(QString());
        geraet->printer().setPrinterName(aufruf.drucker);
    } else {
        geraet->setzeAusgabedatei(entwurf);
        // The sheet of the PDF is set to A4 whatever "--format" says; the requested format reaches
        // the preview through the settings copy.
        geraet->printer().setPageSize(QPageSize(QPageSize::A4));
    }

    // The order of the declarations matters: the preview in the inner block ends first, then the
    // guard, then konsole. The preview can therefore report to it right up to its end.
    Konsole konsole(umgebung.heute);
    const PlattformFuerDenAufruf installiert(konsole);
    {
        // The preview itself, never shown: its layout, its sheets of several pages, its print.
        TVorschauDlg vorschau(sitzung);
        // Takes the place of the print dialog and answers as if the user had accepted it.
        vorschau.druckDialog = [](QWidget *) { return true; };
        // Nobody is there to watch the progress or cancel it.
        vorschau.MyPrinter1->setZeigFortschritt(false);
        vorschau.setzeDrucktext(drucktext, schrift, farbe);
        vorschau.setzeListenname(datei.listName);
        vorschau.handyText = [&] {
            Einkauf::HandyEingaben h;
            h.laden = laden.name;
            h.datum = umgebung.heute;
            h.ChosenLines = liste.gewaehlteZeilen();
            // An unreadable database is no failure at this point: the group names stay empty and
            // the phone text is made without them.
            if (const Katalog::LeseErgebnis datenbank = Katalog::leseTextdatei(laden.datei); datenbank.ok)
                h.gruppen = Einkauf::gruppenNamen(datenbank.zeilen);
            return Einkauf::handyText(h).text;
        };
        // A window that is not shown gets no paint event, so the layout is started by calling
        // FormPaint() directly, with the flag for a rebuild set before it.
        vorschau.VorschauNeuAufbauen = true;
        vorschau.FormPaint();
        // When the layout has already reported a problem, nothing is printed.
        if (konsole.meldungen.isEmpty())
            vorschau.BitBtn1Click();
    }
    // The shared device must not keep the path of the draft, whose folder disappears with this
    // call. This comes before the return on a failure, so it is done in both cases.
    if (aufruf.drucker.isEmpty())
        geraet->setzeAusgabedatei(QString());
    if (!konsole.meldungen.isEmpty())
        return fehlgeschlagen(konsole.meldungen.join(u'\n'));

    AusgabeErgebnis ergebnis;
    // A warning from reading the list goes along with exit code 0.
    ergebnis.meldung = datei.warnung;
    if (!aufruf.drucker.isEmpty())
        return ergebnis;
    QFile pdf(entwurf);
    QByteArray bytes;
    if (pdf.open(QIODevice::ReadOnly))
        bytes = pdf.readAll();
    // Covers both a draft that could not be opened and one that is empty, so an existing target
    // file is not replaced by nothing.
    if (bytes.isEmpty())
        return fehlgeschlagen(QStringLiteral("Der Ausdruck der Liste %1 ließ sich nicht erzeugen.").arg(datei.pfad));
    const QString ziel = QDir(umgebung.aktuell).absoluteFilePath(aufruf.pdf);
    const Katalog::SchreibErgebnis geschrieben = Katalog::schreibeSicher(ziel, bytes);
    if (!geschrieben)
        return fehlgeschlagen(
            QStringLiteral("Die Datei %1 konnte nicht gespeichert werden: %2").arg(ziel, geschrieben.ursache));
    // Scripts get the absolute path, even when "--pdf" was given a relative one.
    ergebnis.standardAusgabe = ziel.toUtf8() + '\n';
    return ergebnis;
}

} // namespace Befehlszeile
