/*
 * Drives the split dialog and the unit price displays through the real windows, with a fake
 * platform supplying file names and answers. Umgebung opens the list window, goes from there to
 * the price comparison and clicks on to the split; the tests then change the limits, print or save
 * and read the widgets, settings and files that result. Answers are queued before the click that
 * uses them up. The two unit price tests build their own smaller surroundings, one with the
 * comparison dialog, one with the list window's tooltip.
 */
#include "platform/druckgeraet.h"
#include "platform/qtdruckgeraet.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_listendatei.h"
#include "shoppinglist/taufteilendlg.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "shoppinglist/tpreisvergleichdlg.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/fensterumgebung.h"
#include "vergleichslaeden.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolTip>
#include <QTreeWidget>

#include <memory>

namespace {

// The list window with a list built in the Frischmarkt, the Bauernhof beside it. Alone, the
// Frischmarkt is cheapest (5,26); Butter at the Bauernhof saves 0,04 more.
struct Umgebung : FensterUmgebung
{
    // Being a member of the derived struct, the window is destroyed before the folder, session and
    // fake of the base.
    std::unique_ptr<TBtnRightDlg> fenster;

    Umgebung()
    {
        dir.schreibe(QStringLiteral("Frischmarkt.DAT"), cp1252Zeilen(Frischmarkt));
        dir.schreibe(QStringLiteral("Bauernhof.DAT"), cp1252Zeilen(Bauernhof));
        sitzung.Startverzeichnis = dir.pfad();
        // The session must point to the folder and the own shop's file before the window is built
        // from it, and the list is told the same shop below.
        sitzung.Datenbankdatei = dir.datei(QStringLiteral("Frischmarkt.DAT"));
        fake.heuteWert = QDate(2025, 6, 1);
        fenster = std::make_unique<TBtnRightDlg>(sitzung, nullptr);
        fenster->einkaufsliste().setzeLaden({sitzung.Datenbankname(), sitzung.Datenbankdatei});
        // A true result means that the lines could not be summed. A constructor cannot use QVERIFY
        // to fail the test, so the run is stopped.
        if (fenster->einkaufsliste().ersetzen(frischListe()))
            qFatal("fixture list cannot be summed");
        fenster->show();
        fenster->GesamtSumme();
        fenster->preisvergleich();
        // The split dialog is reached as a user reaches it, from the open comparison, so
        // preisvergleich must come first.
        element<QPushButton>(vergleich(), "AufteilenBtn")->click();
    }

    // Both dialogs are looked up anew on each call as children of the list window; the result is
    // null if the dialog does not exist.
    TPreisvergleichDlg *vergleich() const { return fenster->findChild<TPreisvergleichDlg *>(); }
    TAufteilenDlg *aufteilen() const { return fenster->findChild<TAufteilenDlg *>(); }
    // Flattens the tree into texts such as "Frischmarkt|5,26", each shop followed directly by its
    // items, so that one comparison checks grouping, order and amounts.
    QStringList baum() const
    {
        QStringList zeilen;
        const QTreeWidget *b = element<QTreeWidget>(aufteilen(), "Baum");
        for (int i = 0; i < b->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *laden = b->topLevelItem(i);
            zeilen << laden->text(0) + u'|' + laden->text(1);
            for (int k = 0; k < laden->childCount(); ++k)
                zeilen << laden->child(k)->text(0).trimmed() + u'|' + laden->child(k)->text(1);
        }
        return zeilen;
    }
    // setText alone does not emit editingFinished, which a line edit sends on Enter or when it
    // loses focus. The signal is raised by hand so that the dialog takes over the new minimum.
    void mindestens(const QString &text)
    {
        auto *edit = element<QLineEdit>(aufteilen(), "MindestErsparnisEdit");
        edit->setText(text);
        Q_EMIT edit->editingFinished();
    }
};

} // namespace

class TestAufteilenFenster : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtDieAufteilung();
    void speichertEineListeJeLaden();
    void fragtVorDemErsetzen();
    void druckenJeLadenMitKopf();
    void grundpreisImVergleich();
    void grundpreisImListenfenster();
};

void TestAufteilenFenster::zeigtDieAufteilung()
{
    Umgebung u;
    QVERIFY(u.aufteilen() && u.aufteilen()->isVisible());
    QCOMPARE(element<QSpinBox>(u.aufteilen(), "HoechstensSpin")->value(), 2);
    QCOMPARE(element<QLineEdit>(u.aufteilen(), "MindestErsparnisEdit")->text(), QStringLiteral("2,00"));
    // 0,04 is less than the minimum: one shop.
    QCOMPARE(u.baum(), (QStringList{"Frischmarkt|5,26", "1 x Äpfel|1,99", "1 x Butter|1,19", "2 x Milch|1,78",
                                    "3 x Wasser|0,30"}));

    // With no minimum the Butter moves to the Bauernhof for 1,15 instead of 1,19: 4,07 + 1,15 =
    // 5,22, which is 0,04 below 5,26. The entry "0" is stored in the two-digit form "0,00".
    u.mindestens(QStringLiteral("0"));
    QCOMPARE(u.speicher.text(Einstellung::AufteilenMindestErsparnis), QStringLiteral("0,00"));
    QCOMPARE(u.baum(), (QStringList{"Frischmarkt|4,07", "1 x Äpfel|1,99", "2 x Milch|1,78", "3 x Wasser|0,30",
                                    "Bauernhof|1,15", "1 x Butter|1,15"}));
    QVERIFY(element<QLabel>(u.aufteilen(), "ErgebnisLabel")->text().contains(QStringLiteral("0,04 €")));

    // One shop at most: the cheapest alone, whatever the minimum.
    element<QSpinBox>(u.aufteilen(), "HoechstensSpin")->setValue(1);
    QCOMPARE(u.speicher.zahl(Einstellung::AufteilenHoechstensLaeden), 1);
    QCOMPARE(u.baum().first(), QStringLiteral("Frischmarkt|5,26"));

    // A minimum that is no amount is refused and the old one stays.
    u.mindestens(QStringLiteral("-1"));
    // Exactly one warning also shows that the valid entry "0" before it raised none.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung).size(), 1);
    QCOMPARE(element<QLineEdit>(u.aufteilen(), "MindestErsparnisEdit")->text(), QStringLiteral("0,00"));
    QCOMPARE(u.speicher.text(Einstellung::AufteilenMindestErsparnis), QStringLiteral("0,00"));
}

// "Drucken": one print job, one printout per shop of the split, each headed with its shop,
// holding that shop's lines and its subtotal.
void TestAufteilenFenster::druckenJeLadenMitKopf()
{
    Umgebung u;
    u.mindestens(QStringLiteral("0"));
    // A page per sheet, as the user set it in the preview: each shop's page by itself.
    u.speicher.setzeSchalter(Einstellung::VierSeitenJeBlatt, false);
    QtDruckgeraet geraet;
    const QString pdf = u.dir.datei(QStringLiteral("aufteilung.pdf"));
    // Printing into a file gives the test real pages whose text can be read back.
    geraet.setzeAusgabedatei(pdf);
    setzeDruckgeraet(&geraet);
    int dialoge = 0;
    // Replaces the print dialog, which would otherwise wait for a user. The function counts its
    // calls and returns true each time, which stands for a confirmed dialog.
    u.aufteilen()->druckDialog = [&](QWidget *) { return ++dialoge > 0; };
    element<QPushButton>(u.aufteilen(), "DruckenBtn")->click();
    // The registered device is a local variable, so it is taken out again before any check can
    // leave the function early.
    setzeDruckgeraet(nullptr);
    // One confirmation covers both shops; a dialog per shop would count 2.
    QCOMPARE(dialoge, 1);
    QVERIFY(u.fake.nachrichten.isEmpty());

    QProcess p;
    // Needs the pdftotext program in the search path; if it does not start, the next check fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
    // pdftotext ends each page with a form feed, so the split leaves an empty part after the last
    // page, which is removed before the pages are counted.
    QStringList seiten = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    seiten.removeIf([](const QString &seite) { return seite.trimmed().isEmpty(); });
    QCOMPARE(seiten.size(), 2);
    QCOMPARE(seiten[0].trimmed().section(u'\n', 0, 0).trimmed(),
             QStringLiteral("Aufteilung: Frischmarkt (Laden 1 von 2)"));
    QCOMPARE(seiten[1].trimmed().section(u'\n', 0, 0).trimmed(),
             QStringLiteral("Aufteilung: Bauernhof (Laden 2 von 2)"));
    // Each article must be on its own shop's page and absent from the other, which would catch a
    // printout that repeats the whole list for both shops.
    for (const QString &artikel : {QStringLiteral("Äpfel"), QStringLiteral("Milch"), QStringLiteral("Wasser")}) {
        QVERIFY2(seiten[0].contains(artikel), qPrintable(seiten[0]));
        QVERIFY2(!seiten[1].contains(artikel), qPrintable(seiten[1]));
    }
    QVERIFY(!seiten[0].contains(QStringLiteral("Butter")));
    QVERIFY(seiten[1].contains(QStringLiteral("Butter")));
    QVERIFY2(seiten[0].contains(QRegularExpression(QStringLiteral("Gesamt EUR:\\s+4,07"))), qPrintable(seiten[0]));
    QVERIFY2(seiten[1].contains(QRegularExpression(QStringLiteral("Gesamt EUR:\\s+1,15"))), qPrintable(seiten[1]));
}

void TestAufteilenFenster::speichertEineListeJeLaden()
{
    Umgebung u;
    u.mindestens(QStringLiteral("0"));
    // The answer must be in the queue before the click, because saving asks for the file name
    // while the click is being handled.
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Wochenende.TXT")));
    element<QPushButton>(u.aufteilen(), "ListenSpeichernBtn")->click();
    // None of the target files exists yet, so nothing may be asked.
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage), QStringList());
    // Shop, total and number of lines for each file. The three articles of the Frischmarkt make
    // three lines although the list counts 1 + 2 + 3 pieces.
    for (const auto &[laden, summe, zeilen] : {std::tuple{QStringLiteral("Frischmarkt"), QStringLiteral("4,07"), 3},
                                               std::tuple{QStringLiteral("Bauernhof"), QStringLiteral("1,15"), 1}}) {
        const QString pfad = u.dir.datei(QStringLiteral("Wochenende – %1.TXT").arg(laden));
        const Einkauf::OeffnenErgebnis e = Einkauf::MarktbogenOeffnen(pfad);
        QVERIFY2(e.ok, qPrintable(pfad));
        const Einkauf::SummenErgebnis s = Einkauf::GesamtSumme(e.ChosenLines);
        QCOMPARE(s.gesamt, summe);
        QCOMPARE(s.zeilen.size(), zeilen);
    }
    // The chosen name only serves as a pattern for the shops' files and must not become a file of
    // its own.
    QVERIFY(!u.dir.existiert(QStringLiteral("Wochenende.TXT")));
    // The list itself is as it was.
    QCOMPARE(u.fenster->einkaufsliste().gesamt(), QStringLiteral("5,26"));
}

void TestAufteilenFenster::fragtVorDemErsetzen()
{
    Umgebung u;
    u.mindestens(QStringLiteral("0"));
    u.dir.schreibe(QStringLiteral("Wochenende – Frischmarkt.TXT"), "alt\r\n");
    u.dir.schreibe(QStringLiteral("Wochenende – Bauernhof.TXT"), "alt\r\n");
    // Given without an extension this time; the resulting names still end in .TXT.
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Wochenende")));
    // The answers are used in the order of the split, Frischmarkt first. Refusing the first file
    // must not stop the second from being written.
    u.fake.antworten.enqueue(false); // keep the Frischmarkt's
    u.fake.antworten.enqueue(true);  // replace the Bauernhof's
    element<QPushButton>(u.aufteilen(), "ListenSpeichernBtn")->click();
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage).size(), 2);
    QVERIFY(u.fake.texte(FakePlattform::Art::Frage).first().contains(QStringLiteral("Wochenende – Frischmarkt.TXT")));
    // The old content has to survive byte for byte after the refusal.
    QCOMPARE(u.dir.lies(QStringLiteral("Wochenende – Frischmarkt.TXT")), QByteArray("alt\r\n"));
    // The replaced file holds the Bauernhof's own Butter line with its placement [04], not the
    // line chosen in the Frischmarkt.
    QCOMPARE(Einkauf::MarktbogenOeffnen(u.dir.datei(QStringLiteral("Wochenende – Bauernhof.TXT"))).ChosenLines,
             QStringList{gewaehlt(zeileIn(Bauernhof, QStringLiteral("[04]    Butter")))});
}

void TestAufteilenFenster::grundpreisImVergleich()
{
    // Three shops whose articles state their pack size; the Hof has the big pack too, the
    // Markt only the big one.
    FensterUmgebung f;
    f.dir.schreibe(QStringLiteral("Eck.DAT"), cp1252Zeilen(QStringLiteral("#[01]  Alles\n"
                                                                          "[01]    Butter 250 g  #pr EUR 2,49\n"
                                                                          "[02]    Tee  #pr EUR 1,00\n")));
    f.dir.schreibe(QStringLiteral("Hof.DAT"), cp1252Zeilen(QStringLiteral("#[01]  Alles\n"
                                                                          "[03]    Butter 250 g  #pr EUR 2,29\n"
                                                                          "[04]    Butter 500g  #pr EUR 4,40\n")));
    f.dir.schreibe(QStringLiteral("Markt.DAT"), cp1252Zeilen(QStringLiteral("#[01]  Alles\n"
                                                                            "[01]    Butter 1 kg  #pr EUR 9,50\n"
                                                                            "[01]    Butter 1 l  #pr EUR 1,00\n")));
    f.sitzung.Startverzeichnis = f.dir.pfad();
    f.sitzung.Datenbankdatei = f.dir.datei(QStringLiteral("Eck.DAT"));
    Einkauf::Einkaufsliste liste;
    liste.setzeLaden({QStringLiteral("Eck"), f.sitzung.Datenbankdatei});
    QVERIFY(!liste.ersetzen({gewaehlt(QStringLiteral("[01]    Butter 250 g  #pr EUR 2,49")),
                             gewaehlt(QStringLiteral("[02]    Tee  #pr EUR 1,00"))}));
    Einkauf::LadenSpeicher laeden;
    TPreisvergleichDlg dlg(f.sitzung, liste, laeden);
    // The table is filled by this call, so the cells can be read without showing the dialog.
    dlg.aufbauen();
    const auto *tabelle = element<QTableWidget>(&dlg, "Tabelle");
    // Columns 1 to 3 are the shops Eck, Hof and Markt; rows 0 and 1 are Butter and Tee, and row 2
    // holds the totals.
    const auto texte = [&](int zeile) {
        QStringList t;
        for (int s = 1; s <= 3; ++s)
            t << tabelle->item(zeile, s)->text();
        return t;
    };
    // 250 g is a quarter of a kilo, so 2,49 x 4 = 9,96 and 2,29 x 4 = 9,16. Tee states no size and
    // gets no such line in its tooltip.
    QVERIFY(tabelle->item(0, 1)->toolTip().endsWith(QStringLiteral("\nGrundpreis: 9,96 €/kg")));
    QVERIFY(tabelle->item(0, 2)->toolTip().endsWith(QStringLiteral("\nGrundpreis: 9,16 €/kg")));
    QVERIFY(!tabelle->item(1, 1)->toolTip().contains(QStringLiteral("Grundpreis")));
    // The Markt has no 250 g pack, so its cell stays a dash until unit prices are compared. Bold
    // marks the cheapest shop of the row.
    QCOMPARE(texte(0), (QStringList{"2,49", "2,29", "–"}));
    QVERIFY(tabelle->item(0, 2)->font().bold());

    // Per kg the Hof's big pack is cheapest; the Markt has the article only by the kilo (its
    // litre is another unit and does not count).
    element<QCheckBox>(&dlg, "JeKgBox")->setChecked(true);
    // The Hof's cell names the 500g pack because its 8,80 per kg beats the 9,16 of the small one.
    // The Eck has only the listed article, so its own unit price is enough.
    QCOMPARE(texte(0),
             (QStringList{"2,49  (9,96 €/kg)", "2,29  (500g: 4,40 € = 8,80 €/kg)", "–  (1 kg: 9,50 € = 9,50 €/kg)"}));
    QCOMPARE(QList<bool>({tabelle->item(0, 1)->font().bold(), tabelle->item(0, 2)->font().bold(),
                          tabelle->item(0, 3)->font().bold()}),
             QList<bool>({false, true, false}));
    QCOMPARE(tabelle->item(1, 1)->text(), QStringLiteral("1,00"));
    QVERIFY(tabelle->item(1, 1)->font().bold()); // no size: the line total decides
    // The totals stay those of the list's own articles.
    QCOMPARE(tabelle->item(2, 3)->text(), QStringLiteral("0,00"));
    // Starts as false, so the check passes only if ticking the box really stored the setting.
    bool an = false;
    f.speicher.schalterLesen(Einstellung::JeKgVergleichen, an);
    QVERIFY(an);
}

void TestAufteilenFenster::grundpreisImListenfenster()
{
    FensterUmgebung f;
    TBtnRightDlg fenster(f.sitzung, nullptr);
    QVERIFY(!fenster.einkaufsliste().ersetzen({gewaehlt(QStringLiteral("[01]    Butter 250 g  #pr EUR 2,49")),
                                               gewaehlt(QStringLiteral("[02]    Tee  #pr EUR 1,00"))}));
    // The window is shown and the list filled first, because the position of a text line is
    // measured in the laid-out text.
    fenster.show();
    fenster.GesamtSumme();
    auto *text = element<QTextEdit>(&fenster, "RichEdit1");
    // Imitates the mouse resting on a line: the event carries the middle of the line's cursor
    // position and goes to the viewport, whose coordinates cursorRect uses.
    const auto zeige = [&](int zeile) {
        const QTextBlock block = text->document()->findBlockByNumber(zeile);
        const QPoint stelle = text->cursorRect(QTextCursor(block)).center();
        QHelpEvent ereignis(QEvent::ToolTip, stelle, text->viewport()->mapToGlobal(stelle));
        QCoreApplication::sendEvent(text->viewport(), &ereignis);
    };
    zeige(0);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Grundpreis: 9,96 €/kg"));
    // Tee states no size: the hint goes.
    zeige(1);
    // Qt may hide a tooltip with a short delay, so this check is repeated for a while instead of
    // being made once.
    QTRY_VERIFY(!QToolTip::isVisible());
}

// The tests create widgets, so they need the full application object.
QTEST_MAIN(TestAufteilenFenster)
#include "tst_aufteilenfenster.moc"
