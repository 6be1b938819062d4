/*
 * Drives the phone dialog through the real list window: a test fills the list, presses the
 * window's button and checks the text, codes and files that come out. Umgebung prepares the shop
 * database, a fixed date and the window; liste() must come before handy(), except where the empty
 * list is the case under test. The codes are read back by the external program zbarimg, so the run
 * needs it installed. Names for saving are queued in the fake platform before a click, and
 * messages are looked up there afterwards.
 */
#include "platform/sitzung.h"
#include "shoppinglist/kern_handytext.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "shoppinglist/thandydlg.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/fensterumgebung.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

// The two "#[..]" lines supply the headings that einCode expects above the articles; changing a
// group's name here changes that expected text.
const QString laden = QStringLiteral("[Einstellungen]\n \nEingang=1\nKasse=99\n \n"
                                     "#[01]  Obst und Gemüse\n"
                                     "[01]    Äpfel  #pr EUR         1,99 #Datum:01.02.2026\n"
                                     "#[05]  Milchprodukte\n"
                                     "[05]    Milch  #pr EUR         0,89 #Datum:01.02.2026\n");

struct Umgebung : FensterUmgebung
{
    // As a member of the derived struct the window is destroyed before the base's dir and fake, so
    // it never outlives them.
    std::unique_ptr<TBtnRightDlg> fenster;

    Umgebung()
    {
        // The file, the session's paths and the date are in place before the window is created, so
        // its constructor already finds them.
        dir.schreibe(QStringLiteral("Frischmarkt.DAT"), cp1252Zeilen(laden));
        sitzung.Startverzeichnis = dir.pfad();
        sitzung.Datenbankdatei = dir.datei(QStringLiteral("Frischmarkt.DAT"));
        fake.heuteWert = QDate(2026, 12, 18);
        fenster = std::make_unique<TBtnRightDlg>(sitzung, nullptr);
    }

    // QVERIFY returns from this helper only: if a line is refused, the calling test still goes on,
    // with the window neither shown nor its total updated.
    void liste(const QStringList &zeilen)
    {
        fenster->einkaufsliste().setzeLaden({sitzung.Datenbankname(), sitzung.Datenbankdatei});
        QVERIFY(!fenster->einkaufsliste().ersetzen(zeilen));
        fenster->show();
        fenster->GesamtSumme();
    }

    // The click runs to its end before the search, so the result is null when no dialog was
    // opened; leereListe relies on that. The dialog is a child of the window and must not be
    // deleted by the test.
    THandyDlg *handy()
    {
        element<QPushButton>(fenster.get(), "HandyBtn")->click();
        return fenster->findChild<THandyDlg *>();
    }
};

// Milch stands on both sides of Äpfel, so the text has to merge it to 2 x 0,89 = 1,78 and sort it
// behind group 01; with 1,99 the total is 3,77.
QStringList kurzeListe()
{
    return {QStringLiteral("[05\t]    Milch\tEUR         0,89"), QStringLiteral("[01\t]    Äpfel\tEUR         1,99"),
            QStringLiteral("[05\t]    Milch\tEUR         0,89")};
}

// The number in the name keeps the 70 articles from being counted together, which makes the text
// long enough for several codes.
QStringList langeListe()
{
    QStringList zeilen;
    for (int i = 0; i < 70; ++i)
        zeilen << QStringLiteral("[05\t]    Grüne Äpfel Sorte %1 für 2 €\tEUR         1,%2").arg(i).arg(i + 10);
    return zeilen;
}

// What a phone reads from the code the dialog shows.
QByteArray gelesen(const QLabel *bild, const QString &datei)
{
    // A failed save or read comes back as a text in brackets, so the caller's QCOMPARE fails and
    // shows the reason next to the expected bytes.
    if (!bild->pixmap().toImage().save(datei, "PNG"))
        return "(nicht gespeichert)";
    QProcess leser;
    // --raw leaves out the symbol type before the data. All symbologies are switched off first and
    // QR codes on again, so the order of the two -S options matters.
    leser.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("--nodbus"),
                                            QStringLiteral("-Sdisable"), QStringLiteral("-Sqrcode.enable"), datei});
    if (!leser.waitForFinished(60000) || leser.exitCode() != 0)
        return "(nicht gelesen)";
    QByteArray daten = leser.readAllStandardOutput();
    // zbarimg adds one line break after the symbol; the text's own closing line break stays.
    daten.chop(1);
    return daten;
}

} // namespace

class TstHandyDlg final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void einCode();
    void mehrereCodesBlaettern();
    void speichern_data();
    void speichern();
    void leereListe();
};

// Qt Test runs this first and skips the test functions if it fails, so a missing reader gives one
// clear message instead of a failure per code.
void TstHandyDlg::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        QFAIL("zbarimg fehlt: scripts/install-deps installiert zbar-tools");
}

void TstHandyDlg::einCode()
{
    Umgebung u;
    u.liste(kurzeListe());
    THandyDlg *dlg = u.handy();
    // Child widgets count as invisible while their window is hidden, so the two negative isVisible
    // checks below prove something only once the dialog is shown.
    QVERIFY(dlg && dlg->isVisible());
    const QString text = QStringLiteral("Frischmarkt\n18.12.2026\n\nObst und Gemüse\n[ ] 1 x Äpfel  1,99\n\n"
                                        "Milchprodukte\n[ ] 2 x Milch  1,78\n\nGesamt: 3,77 €\n");
    QCOMPARE(element<QPlainTextEdit>(dlg, "TextFeld")->toPlainText(), text);
    QVERIFY(!element<QLabel>(dlg, "TeilLabel")->isVisible());
    QVERIFY(!element<QPushButton>(dlg, "WeiterBtn")->isVisible());
    QCOMPARE(gelesen(element<QLabel>(dlg, "CodeBild"), u.dir.datei(QStringLiteral("code.png"))), text.toUtf8());

    element<QPushButton>(dlg, "KopierenBtn")->click();
    QCOMPARE(QApplication::clipboard()->text(), text);

    // A second press shows the same dialog with the list as it is now.
    u.fenster->einkaufsliste().hinzufuegen(QStringLiteral("[01\t]    Äpfel\tEUR         1,99"));
    QCOMPARE(u.handy(), dlg);
    // findChild returns just one match, so the count is needed to notice a second dialog.
    QCOMPARE(u.fenster->findChildren<THandyDlg *>().size(), 1);
    QVERIFY(element<QPlainTextEdit>(dlg, "TextFeld")->toPlainText().contains(QStringLiteral("[ ] 2 x Äpfel  3,98")));
}

void TstHandyDlg::mehrereCodesBlaettern()
{
    Umgebung u;
    u.liste(langeListe());
    THandyDlg *dlg = u.handy();
    QVERIFY(dlg);
    // The expected parts are cut from the text on show, so this test covers the paging; the
    // cutting itself is tested in tst_handytext.cpp.
    const QStringList teile = Einkauf::handyTeile(element<QPlainTextEdit>(dlg, "TextFeld")->toPlainText());
    // Three parts give at least one in the middle, with a neighbour on both sides.
    QVERIFY2(teile.size() >= 3, qPrintable(QString::number(teile.size())));
    auto *label = element<QLabel>(dlg, "TeilLabel");
    auto *zurueck = element<QPushButton>(dlg, "ZurueckBtn");
    auto *weiter = element<QPushButton>(dlg, "WeiterBtn");
    QVERIFY(label->isVisible());
    QVERIFY(!zurueck->isEnabled());
    for (qsizetype k = 0; k < teile.size(); ++k) {
        QCOMPARE(label->text(), QStringLiteral("%1/%2").arg(k + 1).arg(teile.size()));
        QCOMPARE(gelesen(element<QLabel>(dlg, "CodeBild"), u.dir.datei(QStringLiteral("code.png"))), teile[k].toUtf8());
        QCOMPARE(weiter->isEnabled(), k + 1 < teile.size());
        // On the last part the button is disabled and click() does nothing, so after the loop the
        // last part is still shown and one step back leads to the last but one, such as 2/3 after
        // 3/3.
        weiter->click();
    }
    zurueck->click();
    QCOMPARE(label->text(), QStringLiteral("%1/%2").arg(teile.size() - 1).arg(teile.size()));
}

void TstHandyDlg::speichern_data()
{
    QTest::addColumn<QByteArray>("knopf");
    QTest::addColumn<QString>("gewaehlt");
    QTest::addColumn<QString>("datei"); // empty: nothing written, a warning
    QTest::addColumn<QByteArray>("beginn");

    QTest::addRow("text, extension added") << QByteArray("TextSpeichernBtn") << QStringLiteral("Woche")
                                           << QStringLiteral("Woche.txt") << QByteArray("Frischmarkt\n18.12.2026\n");
    QTest::addRow("Markdown") << QByteArray("MarkdownSpeichernBtn") << QStringLiteral("Woche.md")
                              << QStringLiteral("Woche.md") << QByteArray("# Frischmarkt\n18.12.2026\n\n## Obst");
    QTest::addRow("folder missing") << QByteArray("TextSpeichernBtn") << QStringLiteral("fehlt/Woche.txt") << QString()
                                    << QByteArray();
}

void TstHandyDlg::speichern()
{
    QFETCH(QByteArray, knopf);
    QFETCH(QString, gewaehlt);
    QFETCH(QString, datei);
    QFETCH(QByteArray, beginn);

    Umgebung u;
    u.liste(kurzeListe());
    THandyDlg *dlg = u.handy();
    QVERIFY(dlg);
    // Taken after the setup has written the database, so the later comparison notices only what
    // the save adds or removes.
    const QStringList vorher = u.dir.dateien();
    // The answer must be queued before the click, because the click asks for the file name and
    // finishes before it returns.
    u.fake.dateiAntworten.enqueue(u.dir.datei(gewaehlt));
    element<QPushButton>(dlg, knopf.constData())->click();
    if (datei.isEmpty()) {
        QCOMPARE(u.dir.dateien(), vorher);
        QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung).size(), 1);
        QVERIFY(u.fake.texte(FakePlattform::Art::Warnung).first().contains(u.dir.datei(gewaehlt)));
        return;
    }
    QVERIFY(u.fake.nachrichten.isEmpty());
    const QByteArray inhalt = u.dir.lies(datei);
    QVERIFY2(inhalt.startsWith(beginn), inhalt.constData());
    // Plain text ends with the bare total, Markdown with the total in bold; the three escaped
    // bytes are the euro sign in UTF-8.
    QVERIFY(inhalt.endsWith("3,77 \xE2\x82\xAC\n") || inhalt.endsWith("3,77 \xE2\x82\xAC**\n"));
}

void TstHandyDlg::leereListe()
{
    // Leaves out liste(), so the window keeps the empty list it starts with.
    Umgebung u;
    u.fenster->show();
    QVERIFY(!u.handy());
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information), QStringList{QStringLiteral("Der Marktbogen ist leer.")});
}

// The dialog needs widgets and the clipboard, hence the main function with a full QApplication.
QTEST_MAIN(TstHandyDlg)
#include "tst_handydlg.moc"
