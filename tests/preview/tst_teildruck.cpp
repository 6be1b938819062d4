// Several printouts in one print job, into a PDF file that QPrinter writes itself: every
// part on pages of its own, every page of a part headed with the part's heading, the page
// lines counting the part's own pages.
#include "pageprinter/tmyprinter.h"
#include "platform/qtdruckgeraet.h"
#include "preview/teildruck.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "support/fakeplattform.h"
#include "support/testverzeichnis.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace Vorschau;

namespace {

// Print text of one shop's list. The shop's name is part of each article line, so an article that
// strays onto another shop's page can be told from the page text alone.
QStringList drucktext(const QString &laden, int artikel, const QString &gesamt)
{
    Einkauf::DruckEingaben e;
    // The bracket number runs from 10 to 89 and then starts again, so it keeps two digits in long
    // lists; the articles themselves count from 1.
    for (int i = 0; i < artikel; ++i)
        e.listenZeilen.append(
            QStringLiteral("[%1\t]    2 x %2 Artikel %3\t 1,99\t  3,98").arg(10 + i % 80).arg(laden).arg(i + 1));
    e.datenbankName = laden;
    e.eingang = QStringLiteral("1");
    e.kasse = QStringLiteral("20");
    e.gesamt = gesamt;
    e.breite = [](const QString &s) { return int(s.size()) * 6; };
    return Einkauf::druckText(e);
}

// The text of each page of a PDF file, as pdftotext reads it.
QStringList pdfSeiten(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A tool that does not start, hangs or fails gives an empty list, which the caller has to
    // check before it looks at single pages.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so the split leaves an empty piece behind the
    // last page. Blank pages at the end go with it; blank ones in between stay and keep the count
    // right.
    QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    while (!seiten.isEmpty() && seiten.last().trimmed().isEmpty())
        seiten.removeLast();
    return seiten;
}

// First line with visible text, or an empty string for a blank page. It is trimmed because -layout
// keeps the blanks in front of a line, and the result is compared with a heading for equality.
QString ersteZeile(const QString &seite)
{
    for (const QString &z : seite.split(u'\n'))
        if (!z.trimmed().isEmpty())
            return z.trimmed();
    return {};
}

} // namespace

class TestTeildruck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void jederTeilMitSeinemKopf_data();
    void jederTeilMitSeinemKopf();
    void abgebrochenDrucktNichts();
};

void TestTeildruck::initTestCase()
{
    // A failure here keeps Qt Test from running the tests, which would otherwise report missing
    // pages and not the missing tool.
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "pdftotext fehlt (poppler-utils)");
}

void TestTeildruck::jederTeilMitSeinemKopf_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QList<int>>("artikel"); // per part
    QTest::addColumn<bool>("schnittbogen");  // A6 four to a sheet, as on the preview's A4 paper
    QTest::addRow("A6, long part between short ones") << int(Papierformat::A6) << QList<int>{3, 60, 2} << false;
    QTest::addRow("A4, two long parts") << int(Papierformat::A4) << QList<int>{90, 70} << false;
    QTest::addRow("A5, one part") << int(Papierformat::A5) << QList<int>{4} << false;
    QTest::addRow("A6 cut stack, two short parts") << int(Papierformat::A6) << QList<int>{3, 2} << true;
}

void TestTeildruck::jederTeilMitSeinemKopf()
{
    QFETCH(int, format);
    QFETCH(QList<int>, artikel);
    QFETCH(bool, schnittbogen);

    Testverzeichnis dir;
    FakePlattform fake;
    QtDruckgeraet geraet;
    const QString pdf = dir.datei(QStringLiteral("aufteilung.pdf"));
    geraet.setzeAusgabedatei(pdf);
    // The device is a local of this test, so it is taken back with nullptr before it goes out of
    // scope. No QVERIFY stands in between, since its early return would leave the pointer set.
    setzeDruckgeraet(&geraet);

    TeilDruckAuftrag auftrag;
    const QStringList laeden{QStringLiteral("Frischmarkt"), QStringLiteral("Bauernhof"), QStringLiteral("Biohof")};
    // Each part gets a total of its own, "1,00", "2,00" and so on, so the total on a part's last
    // page shows which part it belongs to.
    for (qsizetype i = 0; i < artikel.size(); ++i)
        auftrag.teile.append(
            {QStringLiteral("Aufteilung: %1 (Laden %2 von %3)").arg(laeden[i]).arg(i + 1).arg(artikel.size()),
             drucktext(laeden[i], artikel[i], QStringLiteral("%1,00").arg(i + 1))});
    auftrag.format = Papierformat(format);
    auftrag.schrift = QFont(QStringLiteral("Arial"), 10);
    auftrag.titel = QStringLiteral("Marktbogen – Aufteilung");
    auftrag.vierJeBlatt = schnittbogen;
    int dialoge = 0;
    // Counts the calls and accepts each one; a job of several parts may ask just once.
    auftrag.druckDialog = [&](QWidget *) { return ++dialoge > 0; };
    teileDrucken(nullptr, auftrag);
    setzeDruckgeraet(nullptr);
    QCOMPARE(dialoge, 1);
    QVERIFY2(fake.nachrichten.isEmpty(), qPrintable(fake.texte(FakePlattform::Art::Information).join(u'\n')));

    const QStringList seiten = pdfSeiten(pdf);
    QVERIFY(!seiten.isEmpty());
    if (schnittbogen) {
        // Both one-page parts on the one sheet, each heading once, in order.
        QCOMPARE(seiten.size(), 1);
        // From -1 the first heading may stand at index 0, and each later one has to follow the one
        // before it.
        qsizetype vorher = -1;
        for (const Teil &t : std::as_const(auftrag.teile)) {
            QCOMPARE(seiten[0].count(t.kopf), 1);
            QVERIFY(seiten[0].indexOf(t.kopf) > vorher);
            vorher = seiten[0].indexOf(t.kopf);
        }
        return;
    }
    // The pages in order: each part's pages together, each page starting with its heading,
    // its page line counting within the part; the first page of a part holds its title, the
    // last its total.
    qsizetype s = 0;
    for (qsizetype t = 0; t < auftrag.teile.size(); ++t) {
        const qsizetype anfang = s;
        // Counts the pages that open with this part's heading. The headings differ in shop and
        // number, so the run ends where the next part begins, and s is carried on to that part.
        while (s < seiten.size() && ersteZeile(seiten[s]) == auftrag.teile[t].kopf)
            ++s;
        const qsizetype anzahl = s - anfang;
        QVERIFY2(anzahl > 0, qPrintable(QStringLiteral("Teil %1 fehlt; Seite %2 beginnt mit: %3")
                                            .arg(t + 1)
                                            .arg(s + 1)
                                            .arg(s < seiten.size() ? ersteZeile(seiten[s]) : QString())));
        if (artikel[t] >= 60)
            QVERIFY2(anzahl > 1, qPrintable(auftrag.teile[t].kopf));
        for (qsizetype k = 0; k < anzahl; ++k) {
            const QString &seite = seiten[anfang + k];
            // Page 2 of a part with three pages has to read "2 von 3", wherever the part stands in
            // the file.
            QVERIFY2(seite.contains(QRegularExpression(QStringLiteral("Seite\\s+%1 von %2").arg(k + 1).arg(anzahl))),
                     qPrintable(seite));
            // No article of another shop on this shop's pages.
            for (qsizetype andere = 0; andere < auftrag.teile.size(); ++andere)
                if (andere != t)
                    QVERIFY2(!seite.contains(laeden[andere] + QStringLiteral(" Artikel")), qPrintable(seite));
        }
        QVERIFY(
            seiten[anfang].contains(QRegularExpression(QStringLiteral("\\[1\\] = Eingang\\s+-\\s+\\[20\\] = Kasse"))));
        QVERIFY2(seiten[s - 1].contains(QRegularExpression(QStringLiteral("Gesamt EUR:\\s+%1,00").arg(t + 1))),
                 qPrintable(seiten[s - 1]));
        // The last article is looked for on all pages of the part, as the last page may hold
        // little more than the total. The blank behind the number keeps "Artikel 6" from being
        // found in "Artikel 60".
        QVERIFY2(seiten.mid(anfang, anzahl)
                     .join(u'\n')
                     .contains(QStringLiteral("%1 Artikel %2 ").arg(laeden[t]).arg(artikel[t])),
                 qPrintable(seiten[s - 1]));
    }
    // Pages left over here would belong to no part, or to one whose pages do not stand together.
    QCOMPARE(s, seiten.size());
}

void TestTeildruck::abgebrochenDrucktNichts()
{
    Testverzeichnis dir;
    FakePlattform fake;
    QtDruckgeraet geraet;
    const QString pdf = dir.datei(QStringLiteral("aufteilung.pdf"));
    geraet.setzeAusgabedatei(pdf);
    setzeDruckgeraet(&geraet);
    TeilDruckAuftrag auftrag;
    auftrag.teile.append(
        {QStringLiteral("Aufteilung: Frischmarkt"), drucktext(QStringLiteral("Frischmarkt"), 3, "1,00")});
    auftrag.druckDialog = [](QWidget *) { return false; };
    teileDrucken(nullptr, auftrag);
    // Nothing to print at all: said, and no dialog.
    TeilDruckAuftrag leer;
    // qFail marks the test as failed but does not leave it, so the lambda still has to return an
    // answer.
    leer.druckDialog = [](QWidget *) {
        QTest::qFail("dialog shown for nothing", __FILE__, __LINE__);
        return false;
    };
    teileDrucken(nullptr, leer);
    setzeDruckgeraet(nullptr);
    QVERIFY(!QFileInfo::exists(pdf));
    // The single message comes from the empty order; the cancelled one says nothing.
    QCOMPARE(fake.texte(FakePlattform::Art::Information), QStringList{QStringLiteral("Es gibt nichts zum Drucken")});
}

QTEST_MAIN(TestTeildruck)
#include "tst_teildruck.moc"
