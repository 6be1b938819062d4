/*
 * Drives the marking of staple articles through the real main window and compares the resulting
 * Laden.stamm byte for byte. A test selects a row, queues an answer for the dialog and then
 * triggers the menu action; the answer must be queued first because the dialog runs inside
 * trigger(). Undo and redo work on the same file, so their tests follow its content through the
 * steps of the document's undo stack. Messages to the user land in the platform fake, where the
 * tests count them and look for the file's path.
 */
#include "catalogue/sicheresschreiben.h"
#include "editing/katalogdokument.h"
#include "mainwindow/tmainform.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/fensterumgebung.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QUndoStack>

#include <cerrno>

#include <functional>
#include <memory>

namespace {

// Both articles belong to one group and appear in the list in this order, so row 0 is Bananen and
// row 1 is Äpfel in the tests below.
const QString Laden = QStringLiteral("[Einstellungen]\n"
                                     "Eingang=1\n"
                                     "Kasse=9\n"
                                     "#[01]  Obst\n"
                                     "[01]    Bananen  #pr EUR         0,89 #Datum:15.12.2025\n"
                                     "[01]    Äpfel  #pr EUR         1,99 #Datum:14.12.2025\n");

// The window is a member of the derived struct, so it is destroyed before the base and with it the
// session it was built on.
struct Umgebung : FensterUmgebung
{
    std::unique_ptr<TMainForm> form;

    Umgebung()
    {
        // Database and setting are in place before the window is built, so that it comes up with
        // Laden as its data file.
        dir.schreibe(QStringLiteral("Laden.DAT"), cp1252Zeilen(Laden));
        speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Laden"));
        form = std::make_unique<TMainForm>(sitzung);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The first build-up finishes in the event loop; selecting rows before ErsterAufbau is
        // cleared would work on a list that may not be filled yet.
        QTRY_VERIFY(!sitzung.ErsterAufbau);
    }

    // Sets the current row as well as the selection; ClearAndSelect drops an earlier choice, so
    // exactly one row is selected afterwards.
    void waehle(int zeile)
    {
        auto *liste = element<QAbstractItemView>(form.get(), "ListBox1");
        liste->setCurrentIndex(liste->model()->index(zeile, 0));
        liste->selectionModel()->select(liste->model()->index(zeile, 0), QItemSelectionModel::ClearAndSelect);
    }

    // The dialog answered as the user would: staple or not, interval, quantity.
    void antworte(bool stamm, int tage, int stueck)
    {
        // Captured by value, since the answer runs only when a later trigger() opens the dialog
        // and antworte has long returned. One queued entry answers one dialog.
        fake.dialogAntworten.enqueue([=](QDialog *d) {
            d->findChild<QCheckBox *>(QStringLiteral("StammCheckBox"))->setChecked(stamm);
            d->findChild<QSpinBox *>(QStringLiteral("AbstandEdit"))->setValue(tage);
            d->findChild<QSpinBox *>(QStringLiteral("MengeEdit"))->setValue(stueck);
            return int(QDialog::Accepted);
        });
    }

    // Raw bytes, so the comparisons pin the encoding too: the database is written as cp1252, while
    // the Ä here must be the UTF-8 pair C3 84.
    QByteArray stamm() const { return dir.lies(QStringLiteral("Laden.stamm")); }
};

} // namespace

// Each slot builds an Umgebung of its own, so no marking, undo step or leftover file reaches the
// next test.
class TstStammmarkierung : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void markieren();
    void ohneAuswahl();
    void fremdeDatei();
    void rueckgaengig();
    void neuerMarktbogen();
    void rueckgaengigOhnePlatz();
};

void TstStammmarkierung::markieren()
{
    Umgebung u;
    // Kept to prove at the end that four trips through the dialog left the database as it was.
    const QByteArray datenbank = u.dir.lies(QStringLiteral("Laden.DAT"));
    u.waehle(1);
    u.antworte(true, 14, 2);
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    QVERIFY(u.fake.nachrichten.isEmpty());
    // Below the header line stand the name in lower case as key, the interval of 14 days, the
    // quantity 2, a still empty purchase date and the name as written, separated by tabs.
    QCOMPARE(u.stamm(), QByteArray("Marktbogen-Stammartikel 1\n\xC3\xA4pfel\t14\t2\t\t\xC3\x84pfel\n"));

    // The context menu changes it; the dialog starts from what the file holds.
    u.fake.dialogAntworten.enqueue([](QDialog *d) {
        // A quantity other than 2 means the dialog was not filled from the file. It is then
        // rejected, the interval stays 14 and the comparison below fails.
        if (d->findChild<QSpinBox *>(QStringLiteral("MengeEdit"))->value() != 2)
            return int(QDialog::Rejected);
        d->findChild<QSpinBox *>(QStringLiteral("AbstandEdit"))->setValue(7);
        return int(QDialog::Accepted);
    });
    // Row 1 is still selected, so this edits the entry just made. The quantity is not set here, so
    // the 2 in the result can only come from the file.
    element<QAction>(u.form.get(), "ArtikelStamm1")->trigger();
    QCOMPARE(u.stamm(), QByteArray("Marktbogen-Stammartikel 1\n\xC3\xA4pfel\t7\t2\t\t\xC3\x84pfel\n"));

    // Bananen is added before Äpfel is unmarked, so the removal has to drop one entry and keep the
    // other.
    u.waehle(0);
    u.antworte(true, 30, 1);
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    u.waehle(1);
    // Interval and quantity do not matter once the box is unchecked: the whole line of Äpfel
    // disappears.
    u.antworte(false, 7, 2);
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    QCOMPARE(u.stamm(), QByteArray("Marktbogen-Stammartikel 1\nbananen\t30\t1\t\tBananen\n"));
    QCOMPARE(u.dir.lies(QStringLiteral("Laden.DAT")), datenbank); // the database is never touched
}

void TstStammmarkierung::ohneAuswahl()
{
    Umgebung u;
    // clear() resets the current index along with the selection. No dialog answer is queued,
    // because only an information message is expected.
    element<QAbstractItemView>(u.form.get(), "ListBox1")->selectionModel()->clear();
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information).size(), 1);
    QVERIFY(!u.dir.existiert(QStringLiteral("Laden.stamm")));
}

void TstStammmarkierung::fremdeDatei()
{
    Umgebung u;
    // Lacks the header line that a staple file starts with, so it counts as somebody else's file:
    // one warning names its path and its bytes stay as they are.
    u.dir.schreibe(QStringLiteral("Laden.stamm"), "Meine Notizen\n");
    u.waehle(0);
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung).size(), 1);
    QVERIFY(u.fake.texte(FakePlattform::Art::Warnung).first().contains(u.dir.datei(QStringLiteral("Laden.stamm"))));
    QCOMPARE(u.stamm(), QByteArray("Meine Notizen\n"));
}

void TstStammmarkierung::rueckgaengig()
{
    Umgebung u;
    const QByteArray vierzehn("Marktbogen-Stammartikel 1\n\xC3\xA4pfel\t14\t2\t\t\xC3\x84pfel\n");
    const QByteArray sieben("Marktbogen-Stammartikel 1\n\xC3\xA4pfel\t7\t2\t\t\xC3\x84pfel\n");
    auto *zurueck = element<QAction>(u.form.get(), "rueckgaengig1");
    auto *vor = element<QAction>(u.form.get(), "wiederholen1");
    u.waehle(1);
    u.antworte(true, 14, 2);
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    QCOMPARE(u.stamm(), vierzehn);
    // The undo item names the article it would take back.
    QVERIFY2(zurueck->text().contains(QStringLiteral("Äpfel")), qPrintable(zurueck->text()));

    // The first marking made the file: undone, there is none again; redone, it is back.
    zurueck->trigger();
    QVERIFY(!u.dir.existiert(QStringLiteral("Laden.stamm")));
    vor->trigger();
    QCOMPARE(u.stamm(), vierzehn);

    u.antworte(true, 7, 2);
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    QCOMPARE(u.stamm(), sieben);
    zurueck->trigger();
    QCOMPARE(u.stamm(), vierzehn);
    vor->trigger();
    QCOMPARE(u.stamm(), sieben);
    // Undo reports its trouble from the event loop, as the QTRY_COMPARE further down shows;
    // without this turn a pending warning would escape the check.
    QCoreApplication::processEvents();
    QVERIFY(u.fake.nachrichten.isEmpty());
    // Confirmed unchanged: no step of its own, so undo takes back the change before it.
    u.antworte(true, 7, 2);
    // Had this pushed a step, the undo below would only go from 7 to 7 and the file would not
    // return to 14.
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    zurueck->trigger();
    QCOMPARE(u.stamm(), vierzehn);
    vor->trigger();
    QCOMPARE(u.stamm(), sieben);

    // A saved list noted a purchase meanwhile: undo leaves that file and says so.
    const QByteArray gekauft("Marktbogen-Stammartikel 1\n\xC3\xA4pfel\t7\t2\t2026-12-15\t\xC3\x84pfel\n");
    // Differs from what the last step wrote by the purchase date alone. Writing the 14-day version
    // over it would lose that purchase.
    u.dir.schreibe(QStringLiteral("Laden.stamm"), gekauft);
    zurueck->trigger();
    QTRY_COMPARE(u.fake.texte(FakePlattform::Art::Warnung).size(), 1);
    QVERIFY(u.fake.texte(FakePlattform::Art::Warnung).first().contains(u.dir.datei(QStringLiteral("Laden.stamm"))));
    QCOMPARE(u.stamm(), gekauft);
    // The step is gone; the one before it (the first marking) is next.
    QVERIFY2(zurueck->isEnabled(), qPrintable(zurueck->text()));
    QCOMPARE(u.dir.lies(QStringLiteral("Laden.DAT")), cp1252Zeilen(Laden));
}

void TstStammmarkierung::neuerMarktbogen()
{
    Umgebung u;
    auto *menue = element<QMenu>(u.form.get(), "Marktbogen1");
    auto *neu = element<QAction>(u.form.get(), "MarktbogenNeu1");
    // Set up before the trigger, since a spy records only what is emitted after its construction.
    QSignalSpy neueListe(u.form.get(), &TMainForm::marktbogenNeu);
    // The item's text is brought up to date when the menu is about to show, so the signal is
    // emitted by hand instead of opening a popup. Without a staple article the plain text stands.
    Q_EMIT menue->aboutToShow();
    QCOMPARE(neu->text(), QStringLiteral("&Neu"));
    u.waehle(1);
    u.antworte(true, 14, 2);
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    // Never bought: due at once, and the menu says so when it opens.
    Q_EMIT menue->aboutToShow();
    QCOMPARE(neu->text(), QStringLiteral("&Neu – 1 Stammartikel fällig"));
    neu->trigger();
    QCOMPARE(neueListe.size(), 1);
}

void TstStammmarkierung::rueckgaengigOhnePlatz()
{
    Umgebung u;
    auto *zurueck = element<QAction>(u.form.get(), "rueckgaengig1");
    u.waehle(1);
    u.antworte(true, 14, 2);
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    u.antworte(true, 7, 2);
    element<QAction>(u.form.get(), "Stammartikel1")->trigger();
    const QByteArray sieben = u.stamm();

    // The disk is full: undo writes nothing, says why, and stays possible.
    Katalog::setzeSchreibFehlerInjektion(
        [](Katalog::SchreibSchritt s) { return s == Katalog::SchreibSchritt::Schreiben ? ENOSPC : 0; });
    // Only the Schreiben step fails, with ENOSPC; the other steps return 0 and run normally.
    zurueck->trigger();
    QTRY_COMPARE(u.fake.texte(FakePlattform::Art::Warnung).size(), 1);
    // Lifted before the second undo, which has to write for real.
    Katalog::setzeSchreibFehlerInjektion({});
    QVERIFY(u.fake.texte(FakePlattform::Art::Warnung).first().contains(u.dir.datei(QStringLiteral("Laden.stamm"))));
    QCOMPARE(u.stamm(), sieben);
    // Two markings made two steps, and the failed undo must end at index 2 again. The index
    // settles in the event loop, hence the waiting compare. A file changed by others loses its
    // step instead, as rueckgaengig shows.
    QTRY_COMPARE(u.form->dokument().stapel()->index(), 2);

    zurueck->trigger();
    QCOMPARE(u.stamm(), QByteArray("Marktbogen-Stammartikel 1\n\xC3\xA4pfel\t14\t2\t\t\xC3\x84pfel\n"));
}

QTEST_MAIN(TstStammmarkierung)
#include "tst_stammmarkierung.moc"
