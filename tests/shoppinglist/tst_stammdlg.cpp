#include "platform/sitzung.h"
#include "shoppinglist/kern_stamm.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "shoppinglist/tstammdlg.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/fensterumgebung.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

const QDate D(2026, 12, 18);

const QString laden = QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=99\n \n"
                                     "#[01]  Obst und Gemüse\n"
                                     "[01]    Äpfel  #pr EUR         1,99 #Datum:01.02.2026\n"
                                     "#[05]  Milchprodukte\n"
                                     "[05]    Milch  #pr EUR         0,89 #Datum:01.02.2026\n"
                                     "[05]    Butter  #pr EUR         1,19 #Datum:01.02.2026\n");
const QString aepfel = QStringLiteral("[01\t]    Äpfel\tEUR         1,99");

struct Umgebung : FensterUmgebung
{
    std::unique_ptr<TBtnRightDlg> fenster;
    QString stamm;

    explicit Umgebung(const QByteArray &stammDatei)
    {
        dir.schreibe(QStringLiteral("Frischmarkt.DAT"), cp1252Zeilen(laden));
        stamm = dir.datei(QStringLiteral("Frischmarkt.stamm"));
        if (!stammDatei.isNull())
            dir.schreibe(QStringLiteral("Frischmarkt.stamm"), stammDatei);
        sitzung.Startverzeichnis = dir.pfad();
        sitzung.Datenbankdatei = dir.datei(QStringLiteral("Frischmarkt.DAT"));
        fake.heuteWert = D;
        fenster = std::make_unique<TBtnRightDlg>(sitzung, nullptr);
        fenster->artikelHinzufuegen(aepfel);
    }

    QPushButton *knopf() const { return element<QPushButton>(fenster.get(), "StammBtn"); }
    TStammDlg *dialog()
    {
        knopf()->click();
        return fenster->findChild<TStammDlg *>();
    }
};

QStringList spalte0(const QTableWidget *t)
{
    QStringList s;
    for (int r = 0; r < t->rowCount(); ++r)
        s << t->item(r, 0)->text();
    return s;
}

// Milch bought 15 days ago and Butter 3 days ago, both every 14 days; Kaffee never, but
// the shop no longer sells it.
const QByteArray dreiStamm("Marktbogen-Stammartikel 1\n"
                           "butter\t14\t1\t2026-12-15\tButter\n"
                           "kaffee\t7\t1\t\tKaffee\n"
                           "milch\t14\t2\t2026-12-03\tMilch\n");

} // namespace

class TstStammDlg final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void faelligeHinzufuegen();
    void markierenUndKaufen();
    void fremdeDatei();
    void neueListe();
};

void TstStammDlg::faelligeHinzufuegen()
{
    Umgebung u(dreiStamm);
    QCOMPARE(u.knopf()->text(), QStringLiteral("2 Stammartikel fällig"));
    TStammDlg *dlg = u.dialog();
    QVERIFY(dlg && dlg->isVisible());
    QCOMPARE(element<QLabel>(dlg, "FaelligLabel")->text(), QStringLiteral("2 Stammartikel fällig"));
    auto *tabelle = element<QTableWidget>(dlg, "FaelligTabelle");
    QCOMPARE(spalte0(tabelle), (QStringList{"Milch", "Kaffee – nicht mehr im Laden"}));
    QVERIFY(!(tabelle->item(1, 0)->flags() & Qt::ItemIsUserCheckable));

    element<QPushButton>(dlg, "HinzufuegenBtn")->click();
    // Milch with its quantity of 2 joined the list beside the Äpfel and is no longer offered;
    // the missing Kaffee is still shown.
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen().count(QStringLiteral("[05\t]    Milch\tEUR         0,89")),
             2);
    QCOMPARE(u.fenster->gesamt(), QStringLiteral("3,77"));
    QCOMPARE(spalte0(tabelle), QStringList{"Kaffee – nicht mehr im Laden"});
    QCOMPARE(u.knopf()->text(), QStringLiteral("1 Stammartikel fällig"));
    QCOMPARE(u.dir.lies(QStringLiteral("Frischmarkt.stamm")), dreiStamm); // adding is no purchase
}

void TstStammDlg::markierenUndKaufen()
{
    Umgebung u{QByteArray()};
    QCOMPARE(u.knopf()->text(), QStringLiteral("S&tammartikel"));
    TStammDlg *dlg = u.dialog();
    auto *liste = element<QTableWidget>(dlg, "ListeTabelle");
    QCOMPARE(spalte0(liste), QStringList{"Äpfel"});
    liste->item(0, 0)->setCheckState(Qt::Checked);
    static_cast<QSpinBox *>(liste->cellWidget(0, 1))->setValue(7);
    element<QPushButton>(dlg, "SpeichernBtn")->click();
    QVERIFY(u.fake.nachrichten.isEmpty());
    QCOMPARE(u.dir.lies(QStringLiteral("Frischmarkt.stamm")),
             QByteArray("Marktbogen-Stammartikel 1\n\xC3\xA4pfel\t7\t1\t\t\xC3\x84pfel\n"));
    // Never bought, but on the list already: no reminder.
    dlg->close();
    QCOMPARE(u.knopf()->text(), QStringLiteral("S&tammartikel"));

    // Saving the list is the purchase: the staple is dated and no longer due.
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Woche")));
    element<QPushButton>(u.fenster.get(), "BitBtn1")->click();
    QVERIFY2(u.fake.nachrichten.isEmpty(), qPrintable(u.fake.nachrichten.value(0).text));
    QCOMPARE(u.dir.lies(QStringLiteral("Frischmarkt.stamm")),
             QByteArray("Marktbogen-Stammartikel 1\n\xC3\xA4pfel\t7\t1\t2026-12-18\t\xC3\x84pfel\n"));

    // A week on, the next list offers it: the count follows when the window comes to the front.
    u.fenster->einkaufsliste().leeren();
    u.fenster->einkaufsliste().hinzufuegen(QStringLiteral("[05\t]    Butter\tEUR         1,19"));
    QCOMPARE(u.knopf()->text(), QStringLiteral("S&tammartikel"));
    u.fake.heuteWert = D.addDays(7);
    QEvent aktiv(QEvent::WindowActivate);
    QCoreApplication::sendEvent(u.fenster.get(), &aktiv);
    QCOMPARE(u.knopf()->text(), QStringLiteral("1 Stammartikel fällig"));
}

void TstStammDlg::fremdeDatei()
{
    const QByteArray fremd("Einkaufszettel\nMilch\n");
    Umgebung u(fremd);
    TStammDlg *dlg = u.dialog();
    QVERIFY(element<QLabel>(dlg, "FaelligLabel")->text().contains(u.stamm));
    QVERIFY(!element<QPushButton>(dlg, "SpeichernBtn")->isEnabled());
    // Saving the list tells the user instead of writing over the file.
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Woche")));
    element<QPushButton>(u.fenster.get(), "BitBtn1")->click();
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung).size(), 1);
    QVERIFY(u.fake.texte(FakePlattform::Art::Warnung).first().contains(u.stamm));
    QVERIFY(u.dir.existiert(QStringLiteral("Woche.TXT")));
    QCOMPARE(u.dir.lies(QStringLiteral("Frischmarkt.stamm")), fremd);
}

void TstStammDlg::neueListe()
{
    Umgebung u(dreiStamm);
    u.fenster->hide();
    // The list with the Äpfel is not saved: Nein throws it away.
    u.fake.dreiAntworten.enqueue(false);
    u.fenster->listeNeu();
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage), QStringList{"Möchten Sie den Marktbogen speichern?"});
    QVERIFY(u.fenster->isVisible());
    QVERIFY(u.fenster->einkaufsliste().istLeer());
    // The empty list offers both due staples, the one the shop lost among them.
    QCOMPARE(u.knopf()->text(), QStringLiteral("2 Stammartikel fällig"));
    element<QPushButton>(u.dialog(), "HinzufuegenBtn")->click();
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen(),
             QStringList(2, QStringLiteral("[05\t]    Milch\tEUR         0,89")));

    // Abbrechen keeps the list.
    u.fake.dreiAntworten.enqueue(std::nullopt);
    u.fenster->listeNeu();
    QCOMPARE(u.fenster->einkaufsliste().gewaehlteZeilen().size(), 2);
}

QTEST_MAIN(TstStammDlg)
#include "tst_stammdlg.moc"
