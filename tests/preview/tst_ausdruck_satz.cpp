// What lands on paper: the printout laid out by the layout engine alone, with real fonts
// and no widget, read back as the text runs of its pages.
#include "preview/satzausgabe.h"
#include "shoppinglist/kern_einkaufsliste.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

#include <map>

using namespace Vorschau;

namespace {

// A4 paper on a 300 dpi printer with 4.2 mm unprintable edges.
Seitenmass::Druckerdaten drucker()
{
    Seitenmass::Druckerdaten d;
    d.vorhanden = true;
    d.dpiX = 300;
    d.dpiY = 300;
    d.papierPx = {2480, 3508};
    d.randPx = {50, 50};
    return d;
}

struct Lauf
{
    QString text;
    double x = 0;
    double rechts = 0; // x + width
};

// The runs of a page line by line (by baseline), each line left to right.
QList<QList<Lauf>> zeilen(const Seitenzuege &seite)
{
    std::map<int, QList<Lauf>> nachY;
    for (const Seitenzuege::Zug &z : seite.zuege()) {
        if (z.text.isEmpty())
            continue;
        const QFontMetricsF fm(z.schrift);
        nachY[int(std::lround(z.ort.y()))].append({z.text, z.ort.x(), z.ort.x() + fm.horizontalAdvance(z.text)});
    }
    QList<QList<Lauf>> aus;
    for (auto &[y, l] : nachY) {
        std::sort(l.begin(), l.end(), [](const Lauf &a, const Lauf &b) { return a.x < b.x; });
        aus.append(l);
    }
    return aus;
}

QStringList texte(const QList<Lauf> &zeile)
{
    QStringList aus;
    for (const Lauf &l : zeile)
        aus.append(l.text);
    return aus;
}

struct Druck
{
    std::vector<Seitenzuege> seiten;
    int nameRand = 0; // right edge of the name column, device pixels
    int textLinks = 0;
};

Druck setzeListe(Papierformat format, int punkte, Einkauf::DruckEingaben e, const QString &familie,
                 bool grundpreise = false);

Druck setze(Papierformat format, int punkte, const QStringList &artikel, bool stueckpreis = true,
            const QList<bool> &alt = {}, const QString &familie = QStringLiteral("Arial"))
{
    Einkauf::DruckEingaben e;
    for (qsizetype i = 0; i < artikel.size(); ++i)
        e.listenZeilen.append(
            stueckpreis ? QStringLiteral("[%1 G2 re\t]    2 x %2\t 1,99\t  3,98").arg(10 + i % 80).arg(artikel[i])
                        : QStringLiteral("[%1 G2 re\t]    1 x %2\t  3,29").arg(10 + i % 80).arg(artikel[i]));
    e.altePreise = alt;
    if (alt.contains(true))
        e.fussnote = QStringLiteral("* Preis älter als 12 Monate");
    return setzeListe(format, punkte, e, familie);
}

Druck setzeListe(Papierformat format, int punkte, Einkauf::DruckEingaben e, const QString &familie, bool grundpreise)
{
    e.datenbankName = QStringLiteral("Frischmarkt");
    e.eingang = QStringLiteral("1");
    e.kasse = QStringLiteral("20");
    e.gesamt = QStringLiteral("12,34");
    e.breite = [](const QString &s) { return int(s.size()) * 6; };

    QFont schrift(familie);
    schrift.setPointSize(punkte);
    Aufbau aufbau;
    aufbau.layout = skaliert(parameter(format), 300, 300);
    aufbau.schriftPunkte = punkte;
    aufbau.grundpreise = grundpreise;
    Seitensatz satz;
    seiteEinrichten(satz, drucker(), aufbau.layout, schrift);
    Druck d;
    d.textLinks = satz.textLinks();
    const double nameMm = QString(aufbau.layout.tabellenFormat.section(u'|', 0, 0)).remove(u'<').toDouble();
    d.nameRand = satz.textLinks() + satz.geometrie().pixelX(nameMm);
    d.seiten = ausdruckSetzen(satz, Einkauf::druckText(e), aufbau);
    return d;
}

// The lines of the page that hold the name's words, in order: from the one holding its
// first word to the one before the next article or the rule.
QList<QList<Lauf>> nameZeilen(const Druck &d, const QString &name)
{
    QList<QList<Lauf>> aus;
    bool drin = false;
    for (const QList<Lauf> &z : zeilen(d.seiten.front())) {
        QList<Lauf> imNamen;
        for (const Lauf &l : z)
            if (l.x < d.nameRand && !l.text.trimmed().isEmpty() && !l.text.startsWith(u'[') &&
                l.text != QLatin1StringView("2 x") && l.text != QLatin1StringView("1 x"))
                imNamen.append(l);
        if (!drin && !imNamen.isEmpty() &&
            name.startsWith(QString(imNamen.first().text).remove(QRegularExpression(QStringLiteral("-$")))))
            drin = true;
        else if (drin && (imNamen.isEmpty() || z.first().text.startsWith(u'[') || z.first().text.startsWith(u'_')))
            break;
        if (drin)
            aus.append(imNamen);
    }
    return aus;
}

} // namespace

class TestAusdruckSatz : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namenBrechenAnLeerstellen_data();
    void namenBrechenAnLeerstellen();
    void seitenzeileNieUmbrochen_data();
    void seitenzeileNieUmbrochen();
    void leereSpalteGibtDenNamenPlatz();
    void alterPreisTraegtSeinenStern();
    void grundpreisAlsSpalte_data();
    void grundpreisAlsSpalte();
    void schlusszeilenNieAlleinAufEinerSeite_data();
    void schlusszeilenNieAlleinAufEinerSeite();
};

void TestAusdruckSatz::namenBrechenAnLeerstellen_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("punkte");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("schrift");

    const int a6 = int(Papierformat::A6), a5 = int(Papierformat::A5), a4 = int(Papierformat::A4);
    const QString sechzig = QStringLiteral("Frühstücksspeck und Schweineschnitzel vom Hof Lindenau 500 g");
    QTest::addRow("A6 12 pt, 60 Zeichen, Arial") << a6 << 12 << sechzig << QStringLiteral("Arial");
    QTest::addRow("A6 10 pt, 60 Zeichen, Arial") << a6 << 10 << sechzig << QStringLiteral("Arial");
    QTest::addRow("A5 12 pt, 60 Zeichen, Arial") << a5 << 12 << sechzig << QStringLiteral("Arial");
    QTest::addRow("A4 12 pt, 60 Zeichen, Arial") << a4 << 12 << sechzig << QStringLiteral("Arial");
    QTest::addRow("A6 12 pt, Einheit am Ende, Arial")
        << a6 << 12 << QStringLiteral("Schweineschnitzel natur aus der Oberschale 500 g") << QStringLiteral("Arial");
    QTest::addRow("A4 10 pt, 6er Pack, Arial")
        << a4 << 10
        << QStringLiteral("Mineralwasser naturell aus der Lindenquelle im Odenwald, Glasflasche Mehrweg 6er Pack")
        << QStringLiteral("Arial");
    QTest::addRow("A6 12 pt, Wort länger als die Spalte, Arial")
        << a6 << 12 << QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmütze blau")
        << QStringLiteral("Arial");
    QTest::addRow("A6 12 pt, 60 Zeichen, Courier New") << a6 << 12 << sechzig << QStringLiteral("Courier New");
    QTest::addRow("A6 10 pt, 60 Zeichen, Courier New") << a6 << 10 << sechzig << QStringLiteral("Courier New");
    QTest::addRow("A5 12 pt, 60 Zeichen, Courier New") << a5 << 12 << sechzig << QStringLiteral("Courier New");
    QTest::addRow("A4 12 pt, 60 Zeichen, Courier New") << a4 << 12 << sechzig << QStringLiteral("Courier New");
    QTest::addRow("A6 12 pt, Einheit am Ende, Courier New")
        << a6 << 12 << QStringLiteral("Schweineschnitzel natur aus der Oberschale 500 g")
        << QStringLiteral("Courier New");
    QTest::addRow("A4 10 pt, 6er Pack, Courier New")
        << a4 << 10
        << QStringLiteral("Mineralwasser naturell aus der Lindenquelle im Odenwald, Glasflasche Mehrweg 6er Pack")
        << QStringLiteral("Courier New");
    QTest::addRow("A6 12 pt, Wort länger als die Spalte, Courier New")
        << a6 << 12 << QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmütze blau")
        << QStringLiteral("Courier New");
}

void TestAusdruckSatz::namenBrechenAnLeerstellen()
{
    QFETCH(int, format);
    QFETCH(int, punkte);
    QFETCH(QString, name);
    QFETCH(QString, schrift);

    const Druck d = setze(Papierformat(format), punkte, {name}, true, {}, schrift);
    const QList<QList<Lauf>> zeilenDesNamens = nameZeilen(d, name);
    QVERIFY(!zeilenDesNamens.isEmpty());

    QStringList stuecke;
    for (const QList<Lauf> &z : zeilenDesNamens) {
        QCOMPARE(z.size(), 1);
        const Lauf &l = z.first();
        // Nothing runs past the column into the prices.
        QVERIFY2(l.rechts <= d.nameRand + 1,
                 qPrintable(QStringLiteral("%1 ends at %2 of %3").arg(l.text).arg(l.rechts).arg(d.nameRand)));
        stuecke.append(l.text);
    }
    // Broken at blanks: each line is whole words, except a word too long for any line,
    // which goes on after a hyphen.
    QString zusammen;
    for (const QString &s : std::as_const(stuecke)) {
        if (zusammen.endsWith(u'-') && !name.contains(zusammen.section(u' ', -1) + u' '))
            zusammen.chop(1);
        else if (!zusammen.isEmpty())
            zusammen += u' ';
        zusammen += s;
    }
    QCOMPARE(zusammen, name);
    // A number stays with its unit, a line never holds a unit alone.
    for (const QString &s : std::as_const(stuecke)) {
        QVERIFY2(!QRegularExpression(QStringLiteral("^(g|kg|l|ml|Pack|%)( |$)")).match(s).hasMatch(), qPrintable(s));
        QVERIFY2(!QRegularExpression(QStringLiteral("\\d$")).match(s).hasMatch() || s == stuecke.last(), qPrintable(s));
    }
}

void TestAusdruckSatz::seitenzeileNieUmbrochen_data()
{
    QTest::addColumn<QString>("schrift");
    QTest::addRow("Arial") << QStringLiteral("Arial");
    QTest::addRow("Courier New") << QStringLiteral("Courier New");
}

void TestAusdruckSatz::seitenzeileNieUmbrochen()
{
    // "Seite 12 von 13" in the narrow columns of DIN A6 at 12 points.
    QFETCH(QString, schrift);
    QStringList artikel;
    for (int i = 0; i < 320; ++i)
        artikel.append(QStringLiteral("Artikel %1").arg(i + 1));
    const Druck d = setze(Papierformat::A6, 12, artikel, true, {}, schrift);
    QVERIFY(d.seiten.size() >= 10);
    for (const Seitenzuege &seite : d.seiten) {
        int seitenZeilen = 0;
        for (const QList<Lauf> &z : zeilen(seite))
            seitenZeilen += texte(z).join(u' ').contains(QRegularExpression(QStringLiteral("Seite|von")));
        QCOMPARE(seitenZeilen, 1);
    }
}

void TestAusdruckSatz::leereSpalteGibtDenNamenPlatz()
{
    // No line of the list has a unit price: the middle column is empty on every line, and
    // the names take its width. A name never takes more lines for it, and one that just
    // overran the name column now fits.
    int gewonnen = 0;
    for (const QString &name :
         {QStringLiteral("Vollkornbrot Sonnenblume"), QStringLiteral("Vollkornbrot Sonnenblumen"),
          QStringLiteral("Vollkornbrot mit Sonnenblumen"), QStringLiteral("Vollkornbrot mit Kernen")}) {
        const qsizetype mit = nameZeilen(setze(Papierformat::A6, 12, {name}, true), name).size();
        const qsizetype ohne = nameZeilen(setze(Papierformat::A6, 12, {name}, false), name).size();
        QVERIFY2(ohne <= mit, qPrintable(name));
        gewonnen += ohne < mit;
    }
    QVERIFY(gewonnen > 0);
}

void TestAusdruckSatz::alterPreisTraegtSeinenStern()
{
    const Druck d =
        setze(Papierformat::A6, 10, {QStringLiteral("Butter"), QStringLiteral("Milch")}, false, {true, false});
    QStringList gelesen;
    for (const QList<Lauf> &z : zeilen(d.seiten.front()))
        gelesen.append(texte(z).join(u'|'));
    QVERIFY2(gelesen.contains(QRegularExpression(QStringLiteral(".*Butter\\|\\s*3,29 \\*"))),
             qPrintable(gelesen.join(u'\n')));
    QVERIFY2(gelesen.contains(QRegularExpression(QStringLiteral(".*Milch\\|\\s*3,29"))),
             qPrintable(gelesen.join(u'\n')));
    QVERIFY(gelesen.contains(QRegularExpression(QStringLiteral("\\* Preis älter als 12 Monate.*"))));
}

void TestAusdruckSatz::grundpreisAlsSpalte_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("punkte");
    QTest::addColumn<QString>("familie");
    QTest::addRow("A6 10 pt Arial") << int(Papierformat::A6) << 10 << QStringLiteral("Arial");
    QTest::addRow("A6 12 pt Courier New") << int(Papierformat::A6) << 12 << QStringLiteral("Courier New");
    QTest::addRow("A5 10 pt Arial") << int(Papierformat::A5) << 10 << QStringLiteral("Arial");
    QTest::addRow("A4 12 pt Arial") << int(Papierformat::A4) << 12 << QStringLiteral("Arial");
}

// With the switch on, an article whose name states its pack size carries its price per kg
// or l in a cell of its own between name and prices; one without a size has none, and a
// long name still wraps under itself. Off, no such cell appears anywhere.
void TestAusdruckSatz::grundpreisAlsSpalte()
{
    QFETCH(int, format);
    QFETCH(int, punkte);
    QFETCH(QString, familie);

    Einkauf::DruckEingaben e;
    e.listenZeilen = {
        QStringLiteral("[03\t]    1 x Vollkornbrot mit Sonnenblumenkernen und Leinsamen aus der Region 750 g\t  1,50"),
        QStringLiteral("[05 G2 re\t]    2 x Butter 250 g\t 1,99\t  3,98"),
        QStringLiteral("[07\t]    1 x Brot vom Vortag\t  2,49"),
        QStringLiteral("[09\t]    1 x Cola 6 x 0,5 l\t  3,29"),
    };
    const Druck an = setzeListe(Papierformat(format), punkte, e, familie, true);
    const Druck aus = setzeListe(Papierformat(format), punkte, e, familie, false);

    // Each article's first line and the one below it.
    QList<QList<Lauf>> alle;
    for (const Seitenzuege &seite : an.seiten)
        alle += zeilen(seite);
    auto zeileMit = [&](const QString &wort) {
        for (qsizetype i = 0; i < alle.size(); ++i)
            if (texte(alle[i]).join(u'|').contains(wort))
                return i;
        return qsizetype(-1);
    };
    const QList<std::pair<QString, QString>> erwartet{{QStringLiteral("Butter"), QStringLiteral("7,96 €/kg")},
                                                      {QStringLiteral("|Brot"), QString()},
                                                      {QStringLiteral("Cola"), QStringLiteral("1,10 €/l")},
                                                      {QStringLiteral("Vollk"), QStringLiteral("2,00 €/kg")}};
    for (const auto &[wort, grundpreis] : erwartet) {
        const qsizetype i = zeileMit(wort);
        QVERIFY2(i >= 0 && i + 1 < alle.size(), qPrintable(wort));
        const QList<Lauf> &z = alle[i];
        const QString gelesen = texte(z).join(u'|') + QStringLiteral(" / ") + texte(alle[i + 1]).join(u'|');
        if (grundpreis.isEmpty()) {
            QVERIFY2(!texte(z).join(u'|').contains(QStringLiteral("€/")), qPrintable(gelesen));
            QCOMPARE(z.size(), qsizetype(4)); // place, quantity, name, price
            continue;
        }
        // Whole, or (where the names would lose too much room) its amount above its unit.
        const QString betrag = grundpreis.section(u' ', 0, 0);
        qsizetype zelle = -1;
        for (qsizetype k = 1; k + 1 < z.size(); ++k)
            if (z[k].text.trimmed() == grundpreis || z[k].text.trimmed() == betrag)
                zelle = k;
        QVERIFY2(zelle > 0, qPrintable(gelesen));
        if (z[zelle].text.trimmed() == betrag) {
            const QString einheit = grundpreis.section(u' ', 1);
            bool darunter = false;
            for (const Lauf &l : alle[i + 1])
                darunter = darunter || (l.text.trimmed() == einheit && std::abs(l.rechts - z[zelle].rechts) < 2);
            QVERIFY2(darunter, qPrintable(gelesen));
        }
        // Right of the name's text, left of the price, never overlapping either.
        QVERIFY2(z[zelle - 1].rechts <= z[zelle].x, qPrintable(gelesen));
        QVERIFY2(z[zelle].rechts <= z[zelle + 1].x, qPrintable(gelesen));
    }
    // The long name goes on below its beginning, none of it in the unit price's place.
    const QString lang = QStringLiteral("Vollkornbrot mit Sonnenblumenkernen und Leinsamen aus der Region 750 g");
    const QList<QList<Lauf>> name = nameZeilen(an, lang);
    QVERIFY(name.size() > 1);
    QStringList woerter;
    for (const QList<Lauf> &z : name)
        for (const Lauf &l : z)
            if (!l.text.contains(QStringLiteral("€/")) && l.text != QLatin1StringView("2,00"))
                woerter << l.text.trimmed();
    // A word too long for the column is cut with a hyphen.
    QCOMPARE(woerter.join(u' ').simplified().replace(QStringLiteral("- "), QString()), lang);

    for (const Seitenzuege &seite : aus.seiten)
        for (const QList<Lauf> &z : zeilen(seite))
            QVERIFY2(!texte(z).join(u'|').contains(QStringLiteral("€/")), qPrintable(texte(z).join(u'|')));
}

void TestAusdruckSatz::schlusszeilenNieAlleinAufEinerSeite_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("punkte");
    QTest::addRow("A6 10 pt") << int(Papierformat::A6) << 10;
    QTest::addRow("A6 12 pt") << int(Papierformat::A6) << 12;
    QTest::addRow("A5 12 pt") << int(Papierformat::A5) << 12;
}

void TestAusdruckSatz::schlusszeilenNieAlleinAufEinerSeite()
{
    // Whatever the length of the list, a page never holds only the closing line, the
    // footnote and its page line.
    QFETCH(int, format);
    QFETCH(int, punkte);
    const QStringList schluss{QStringLiteral("Erstellt mit Marktbogen"), QStringLiteral("* Preis älter als 12 Monate")};
    for (int n = 1; n <= 40; ++n) {
        QStringList artikel;
        for (int i = 0; i < n; ++i)
            artikel.append(QStringLiteral("Artikel %1").arg(i + 1));
        const Druck d = setze(Papierformat(format), punkte, artikel, false, QList<bool>(n, true));
        for (const Seitenzuege &seite : d.seiten) {
            bool nurSchluss = true;
            for (const QList<Lauf> &z : zeilen(seite)) {
                const QString t = texte(z).join(u' ').trimmed();
                if (!t.isEmpty() && !schluss.contains(t) && !t.startsWith(QLatin1StringView("Seite")))
                    nurSchluss = false;
            }
            QVERIFY2(!nurSchluss, qPrintable(QStringLiteral("%1 Artikel: eine Seite nur mit dem Schluss").arg(n)));
        }
    }
}

QTEST_MAIN(TestAusdruckSatz)
#include "tst_ausdruck_satz.moc"
