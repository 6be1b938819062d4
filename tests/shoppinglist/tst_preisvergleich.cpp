/*
 * Drives the list window's price comparison and checks what the user would see: table texts, bold
 * prices, list lines, totals and printout. Umgebung writes two shop files into a test directory,
 * opens one and builds the window. Most tests then fill the list with waehleFrischListe, open the
 * comparison and read it back through tabelle, kopf and spalte. Answers to file dialogs and
 * questions are queued in fake before the call that asks for them. The totals 5,26 and 5,54 recur
 * across tests, so a changed fixture price breaks several at once.
 */
#include "platform/sitzung.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "shoppinglist/tpreisvergleichdlg.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/fensterumgebung.h"
#include "vergleichslaeden.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// The list window with a list built in the Frischmarkt, the Bauernhof beside it.
struct Umgebung : FensterUmgebung
{
    std::unique_ptr<TBtnRightDlg> fenster;

    Umgebung()
    {
        dir.schreibe(QStringLiteral("Frischmarkt.DAT"), cp1252Zeilen(Frischmarkt));
        dir.schreibe(QStringLiteral("Bauernhof.DAT"), cp1252Zeilen(Bauernhof));
        sitzung.Startverzeichnis = dir.pfad();
        oeffne(QStringLiteral("Frischmarkt"));
        // Price ages are measured against this day. A price of 03.10.2024 is about eight months
        // old here: fresh under the 12 month limit, stale under 6.
        fake.heuteWert = QDate(2025, 6, 1);
        fenster = std::make_unique<TBtnRightDlg>(sitzung, nullptr);
    }

    // Changes only the session's database path. A list that is already filled keeps the shop given
    // to it by setzeLaden.
    void oeffne(const QString &laden) { sitzung.Datenbankdatei = dir.datei(laden + QStringLiteral(".DAT")); }

    void waehleFrischListe()
    {
        // The list is told its shop before its lines arrive, because the comparison and the saved
        // file refer to the shop it was built in.
        fenster->einkaufsliste().setzeLaden({sitzung.Datenbankname(), sitzung.Datenbankdatei});
        QVERIFY(!fenster->einkaufsliste().ersetzen(frischListe()));
        // Marks the list as unsaved, which is what makes a later replacement ask first; see
        // fragtVorDemErsetzen.
        sitzung.ListChanged = true;
        fenster->show();
        fenster->GesamtSumme();
    }

    // Looked up anew on each call and null until the comparison has been opened, so tabelle, kopf
    // and spalte may only be used after that.
    TPreisvergleichDlg *vergleich() const { return fenster->findChild<TPreisvergleichDlg *>(); }
    QTableWidget *tabelle() const { return element<QTableWidget>(vergleich(), "Tabelle"); }
    QStringList kopf() const
    {
        QStringList k;
        for (int s = 0; s < tabelle()->columnCount(); ++s)
            k << tabelle()->horizontalHeaderItem(s)->text();
        return k;
    }
    // A cell without an item reads as empty text instead of being skipped, so indexes stay equal
    // to table rows. The last row carries the buttons as cell widgets and therefore ends each
    // expected column with an empty string.
    QStringList spalte(int s) const
    {
        QStringList texte;
        for (int r = 0; r < tabelle()->rowCount(); ++r)
            texte << (tabelle()->item(r, s) ? tabelle()->item(r, s)->text() : QString());
        return texte;
    }
};

} // namespace

class TestPreisvergleich : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtDieLaeden();
    void sortiertNachSpalte();
    void uebernimmtInDenLaden();
    void fragtVorDemErsetzen();
    void gespeicherteListeAusAnderemLaden_data();
    void gespeicherteListeAusAnderemLaden();
    void alteListenpreise();
};

void TestPreisvergleich::zeigtDieLaeden()
{
    Umgebung u;
    u.waehleFrischListe();
    element<QPushButton>(u.fenster.get(), "VergleichBtn")->click();
    QVERIFY(u.vergleich() && u.vergleich()->isVisible());
    QCOMPARE(u.kopf(), (QStringList{"Artikel", "Frischmarkt", "Bauernhof"}));
    // Four articles are followed by the sum, the count and the button row.
    QCOMPARE(u.spalte(0), (QStringList{"1 x Äpfel", "1 x Butter", "2 x Milch", "3 x Wasser", "Summe der gefundenen",
                                       "Gefunden", QString()}));
    // The sum covers the whole line prices: 1,99 + 1,19 + 1,78 + 0,30 = 5,26, where 1,78 already
    // stands for two Milch.
    QCOMPARE(u.spalte(1), (QStringList{"1,99", "1,19 *", "1,78 *", "0,30", "5,26", "4 von 4 gefunden", QString()}));
    // Wasser is not sold here, so it shows a dash and is left out of both sum and count: 2,49 +
    // 1,15 + 1,90 = 5,54, 3 of 4.
    QCOMPARE(u.spalte(2), (QStringList{"2,49", "1,15 (mehrfach)", "1,90", "–", "5,54", "3 von 4 gefunden", QString()}));
    QCOMPARE(u.tabelle()->item(0, 1)->toolTip(), QStringLiteral("Preis vom 03.10.2024"));
    // Bold marks the cheaper shop of a row: 1,99 beats 2,49 for Äpfel, and 1,15 beats 1,19 for
    // Butter.
    QVERIFY(u.tabelle()->item(0, 1)->font().bold());
    QVERIFY(!u.tabelle()->item(0, 2)->font().bold());
    QVERIFY(u.tabelle()->item(1, 2)->font().bold());
    QCOMPARE(element<QLabel>(u.vergleich(), "FussnoteLabel")->text(), QStringLiteral("* Preis älter als 12 Monate"));
    // Reading the shops changed none of them.
    QCOMPARE(u.dir.lies(QStringLiteral("Bauernhof.DAT")), cp1252Zeilen(Bauernhof));
}

void TestPreisvergleich::sortiertNachSpalte()
{
    Umgebung u;
    u.waehleFrischListe();
    u.fenster->preisvergleich();
    // Emitting the header's signal stands in for a mouse click. The first click sorts upwards by
    // Bauernhof's prices: 1,15, 1,90, 2,49.
    u.tabelle()->horizontalHeader()->sectionClicked(2);
    QCOMPARE(u.spalte(0).mid(0, 5),
             (QStringList{"1 x Butter", "2 x Milch", "1 x Äpfel", "3 x Wasser", "Summe der gefundenen"}));
    // The second click on the same column reverses the prices, but Wasser without a price stays
    // behind the priced articles and the sum stays below them all.
    u.tabelle()->horizontalHeader()->sectionClicked(2);
    QCOMPARE(u.spalte(0).mid(0, 5),
             (QStringList{"1 x Äpfel", "2 x Milch", "1 x Butter", "3 x Wasser", "Summe der gefundenen"}));
}

void TestPreisvergleich::uebernimmtInDenLaden()
{
    Umgebung u;
    u.waehleFrischListe();
    // The list was saved before: the moved list is a new one that must not take its file.
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Lang")));
    element<QPushButton>(u.fenster.get(), "BitBtn1")->click();
    QCOMPARE(u.fenster->listName(), QStringLiteral("Lang"));
    QVERIFY(!u.sitzung.ListChanged);
    // Attached after the save, so that only signals from taking over the list are counted.
    QSignalSpy gewechselt(u.fenster.get(), &TBtnRightDlg::ladenGewechselt);
    u.fenster->preisvergleich();
    // Column 2 is Bauernhof, the shop the list is not from; its button sits in the last row.
    auto *knopf = qobject_cast<QPushButton *>(u.tabelle()->cellWidget(u.tabelle()->rowCount() - 1, 2));
    QVERIFY(knopf);
    QCOMPARE(knopf->text(), QStringLiteral("In diesen Laden übernehmen"));
    knopf->click();

    // The list was saved just before, so nothing would be lost and no question may appear.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage), QStringList());
    QCOMPARE(u.fenster->einkaufsliste().laden().name, QStringLiteral("Bauernhof"));
    QCOMPARE(u.fenster->windowTitle(), QStringLiteral("Mein Marktbogen"));
    QCOMPARE(u.fenster->listName(), QString());
    QCOMPARE(gewechselt.size(), 1);
    QCOMPARE(gewechselt.first().first().toString(), u.dir.datei(QStringLiteral("Bauernhof.DAT")));
    QCOMPARE(element<QLineEdit>(u.fenster.get(), "Edit1")->text(), QStringLiteral("5,54"));
    // The article missing from the new shop is kept as a placeholder line at the end, and adds
    // nothing to the 5,54 above.
    QVERIFY(u.fenster->listenZeilen().last().contains(QStringLiteral("Wasser\t(nicht in Bauernhof)")));
    QVERIFY(u.sitzung.ListChanged);
    // The comparison now starts with the list's new shop.
    QCOMPARE(u.kopf(), (QStringList{"Artikel", "Bauernhof", "Frischmarkt"}));
    // The printout names the shop.
    u.fenster->druckvorschau();
    QCOMPARE(u.fenster->druckText().first(), QStringLiteral("Bauernhof"));
}

void TestPreisvergleich::fragtVorDemErsetzen()
{
    Umgebung u;
    u.waehleFrischListe();
    const QStringList vorher = u.fenster->listenZeilen();
    u.fenster->preisvergleich();
    // The button below the table acts on the shop of the current column, so column 2 selects
    // Bauernhof.
    u.tabelle()->setCurrentCell(0, 2);
    u.fake.dreiAntworten.enqueue(std::nullopt); // Abbrechen
    element<QPushButton>(u.vergleich(), "UebernehmenBtn")->click();
    QCOMPARE(u.fenster->listenZeilen(), vorher);
    QCOMPARE(u.fenster->einkaufsliste().laden().name, QStringLiteral("Frischmarkt"));
}

void TestPreisvergleich::gespeicherteListeAusAnderemLaden_data()
{
    QTest::addColumn<bool>("ja");
    QTest::addColumn<QString>("laden");
    QTest::addColumn<QString>("gesamt");
    QTest::addRow("moved to the open database") << true << QStringLiteral("Bauernhof") << QStringLiteral("5,54");
    // Declined: the list stays as saved and belongs to the shop it was built in.
    QTest::addRow("kept as saved") << false << QStringLiteral("Frischmarkt") << QStringLiteral("5,26");
}

void TestPreisvergleich::gespeicherteListeAusAnderemLaden()
{
    QFETCH(bool, ja);
    QFETCH(QString, laden);
    QFETCH(QString, gesamt);
    Umgebung u;
    u.dir.schreibe(QStringLiteral("Wochenende.TXT"), cp1252Zeilen(frischListe().join(u'\n')));
    u.oeffne(QStringLiteral("Bauernhof"));
    // Two answers are needed in this run: the file to open, then yes or no to moving the list to
    // the open shop.
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Wochenende.TXT")));
    u.fake.antworten.enqueue(ja);
    u.fenster->listeOeffnen();
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage), QStringList{"Liste aus Frischmarkt für Bauernhof übernehmen?"});
    QCOMPARE(u.fenster->einkaufsliste().laden().name, laden);
    QCOMPARE(element<QLineEdit>(u.fenster.get(), "Edit1")->text(), gesamt);
    if (!ja)
        QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(), frischListe());
    // Moving the list rewrites its lines and leaves it unsaved; declining leaves it equal to its
    // file.
    QCOMPARE(u.sitzung.ListChanged, ja);
}

void TestPreisvergleich::alteListenpreise()
{
    Umgebung u;
    u.waehleFrischListe();
    // Fetches the window's lines on each call, so a changed setting shows without refilling the
    // list. Lines start like "[05<TAB>]    ...", with the tab inside the bracket, which is why the
    // second field begins with "]".
    const auto markiert = [&] {
        QStringList m;
        for (const QString &z : u.fenster->listenZeilen())
            if (z.endsWith(QLatin1StringView(" *")))
                m << z.section(u'\t', 1, 1).simplified();
        return m;
    };
    // Butter and Milch date from 2006; Äpfel from 03.10.2024, Wasser has no date.
    QCOMPARE(markiert(), (QStringList{"] 1 x Butter", "] 2 x Milch"}));
    u.fenster->druckvorschau();
    QVERIFY(u.fenster->druckText().contains(QStringLiteral("* Preis älter als 12 Monate")));
    // The printout marks the same lines the window does, not only its footnote.
    QStringList gedruckt;
    // Requiring a "[" keeps only article lines.
    for (const QString &z : u.fenster->druckText())
        if (z.contains(u'[') && z.endsWith(QLatin1StringView(" *")))
            gedruckt << z.section(u'\t', 1, 1).simplified();
    QCOMPARE(gedruckt, (QStringList{"] 1 x Butter", "] 2 x Milch"}));

    // Six months back from 01.06.2025 is 01.12.2024, so the Äpfel price of 03.10.2024 now counts
    // as old too.
    u.speicher.setze(Einstellung::PreiseAelterAlsMonate, QStringLiteral("6"));
    QCOMPARE(markiert(), (QStringList{"] 1 x Äpfel", "] 1 x Butter", "] 2 x Milch"}));

    // Zero switches the marking off altogether, and the printed footnote goes with it.
    u.speicher.setze(Einstellung::PreiseAelterAlsMonate, QStringLiteral("0"));
    QCOMPARE(markiert(), QStringList());
    u.fenster->druckvorschau();
    QVERIFY(!u.fenster->druckText().join(u'\n').contains(QStringLiteral("Preis älter")));
}

QTEST_MAIN(TestPreisvergleich)
#include "tst_preisvergleich.moc"
