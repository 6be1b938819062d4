#pragma once

#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>
#include <span>

// Every setting of the program. The table below gives each its name in the file, its
// first-run default and its type; nothing else in the program spells a setting's name.
enum class Einstellung {
    Datendatei,
    AlsGrafikSpeichern,
    AlphabetischeSortierung,
    FontName,
    FontSize,
    FontFarbe,
    FontStyle,
    Papierformat,
    PositionsangabeRegaleWeglassen,
    VierSeitenJeBlatt,
    ZweiSeitenJeBlatt,
    PreiseAelterAlsMonate,
    AufteilenHoechstensLaeden,
    AufteilenMindestErsparnis,
    JeKgVergleichen,
    GrundpreisSpalte,
    GrundpreisDrucken,
    QrCodeAufAusdruck,
};

enum class EinstellungsTyp {
    Text,     // stored as it is
    Schalter, // "1" on, "0" off; read as on when it holds a "1" anywhere
    Zahl,     // a decimal whole number
};

struct EinstellungsEintrag
{
    Einstellung einstellung;
    const char16_t *name;     // the value's name in the file
    const char16_t *standard; // written on the first run
    EinstellungsTyp typ;
};

// All settings in the order in which the first run writes them.
std::span<const EinstellungsEintrag> einstellungsTabelle();
const EinstellungsEintrag &eintragVon(Einstellung einstellung);
QString einstellungsName(Einstellung einstellung);

// The settings store: string values kept in an INI file in the user's configuration folder
// (~/.config/Tannwerk/Marktbogen.ini). The file is read once, when the store is made; from
// then on the values live in memory, and every change is written through the safe write,
// so a full disk never leaves a cut settings file (QSettings reports success in that case
// and truncates the file). A write puts only the values this store changed into the file
// as it is on disk at that moment, under a lock on its folder: two running instances keep
// each other's changes, and every other line keeps its bytes (also those that are not UTF-8).
class Einstellungsspeicher final : public QObject
{
    Q_OBJECT
public:
    // The path the program uses for the current user.
    static QString standardPfad();

    explicit Einstellungsspeicher(QString iniPfad, QObject *parent = nullptr);

    // A missing value reads as empty.
    QString text(Einstellung einstellung) const;
    // The switch rule: on when the value holds "1" anywhere, off when it is not empty and
    // holds no "1"; an empty value leaves the switch as it was.
    void schalterLesen(Einstellung einstellung, bool &schalter) const;
    // A switch as the program uses it: the switch rule over the table's default. The store is
    // the switches' only home, so a change through setzeSchalter is seen at once everywhere.
    bool schalter(Einstellung einstellung) const;
    // A whole number, or nothing when the value is empty or no number.
    std::optional<int> zahl(Einstellung einstellung) const;
    // The same, with the table's default for an empty value, one that is no number or a
    // negative one: settings files of older versions lack the newer values.
    int zahlOderStandard(Einstellung einstellung) const;

    // Stores a value; an unchanged value is not written again. Returns the cause when the
    // file could not be written (the value is kept in memory all the same), else empty.
    QString setze(Einstellung einstellung, const QString &text);
    QString setzeSchalter(Einstellung einstellung, bool an);

    // The same by the value's name in the file, for names the table does not hold.
    QString LeseRegKey(const QString &name) const;
    QString SchreibeRegKey(const QString &name, const QString &text);

    // What the start of the program does with the store. The first run is recognised by
    // "Datendatei" reading as empty: then all values of the table are written with their
    // defaults, in the table's order, whatever they held before. A settings file that
    // exists but cannot be read is never overwritten: the program goes on with the
    // defaults in memory. meldung tells the user when the settings cannot be read or
    // stored; empty when all is well.
    struct Start
    {
        bool ersterStart = false;
        QString meldung;
    };
    Start beimStart();
    bool standardwerteBeiErstemStart() { return beimStart().ersterStart; }

    // True once the start found that the file cannot be read or written: changes then stay
    // in memory until the program ends, and the user has been told so once.
    bool nurImSpeicher() const { return m_nurImSpeicher; }

    const QString &pfad() const { return m_pfad; }

    // The switch rule on a text.
    static void schalterLesen(const QString &wert, bool &schalter);

Q_SIGNALS:
    // A value changed (through this store); windows that show it follow.
    void geaendert(Einstellung einstellung);

private:
    QString schreiben();
    QString ordnerAnlegen() const;
    void meldeAenderung(const QString &name);

    QString m_pfad;
    QMap<QString, QString> m_werte;
    QSet<QString> m_ausstehend; // changed here and not yet in the file
    QString m_leseFehler;       // set when the file exists but could not be read
    bool m_nurImSpeicher = false;
};
