/*
 * Drives the settings dialog through the main window's own menu item and checks what a user's
 * clicks leave behind in three places: the running session, the settings file and the database
 * file. Umgebung builds a fresh directory, settings store, session, main window and dialog for
 * each run, and its oeffnen replaces the modal loop with a list of steps queued in the fake
 * platform. The steps act on widgets found by object name and end by pressing a button or a key,
 * whose result the queued answer hands back. Checks on stored values read the file through a new
 * store, so a value held in memory alone does not pass.
 */
#include "app/fenster.h"
#include "mainwindow/teinstellform.h"
#include "mainwindow/tmainform.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/testverzeichnis.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Articles out of order in both groups.
const QString Laden = QStringLiteral("[Einstellungen]\n"
                                     " \n"
                                     "Eingang=1\n"
                                     "Kasse=25\n"
                                     " \n"
                                     "#[01]  Obst\n"
                                     "[01]    Kiwi  #pr EUR         0,39 #Datum:01.02.2020\n"
                                     "[01]    Äpfel  #pr EUR         1,99 #Datum:13.03.2006\n"
                                     "#[05]  Milch\n"
                                     "[05]    Quark  #pr EUR         0,79 #Datum:04.01.2021\n"
                                     "[05]    Butter  #pr EUR         1,19 #Datum:02.01.2021\n");

// Object names of the check boxes, which differ from the names the same switches have in the
// settings file: this one belongs to Als_Grafik_speichern.
const char *const Grafik = "AlsGrafikSpeichernCheckBox";
const char *const Sortieren = "CheckBox_AlphabetischSort";
const char *const Position = "PositionsangabeRegaleWeglassenCheckbox";

// The members stand in order of dependence, each built from those above it, and are therefore
// destroyed in the reverse order. The dialog is also a child of the form, so it has to go first: a
// form destroyed earlier would delete it, and the unique_ptr would then delete it again.
struct Umgebung
{
    Testverzeichnis dir;
    FakePlattform fake;
    std::unique_ptr<Einstellungsspeicher> speicher;
    std::unique_ptr<Sitzung> sitzung;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TEinstellForm> dialog;

    // gespeichert: values in the settings file before the start ("name=value").
    explicit Umgebung(const QStringList &gespeichert = {}, const QString &laden = Laden)
    {
        // Has to come before the main window is built, because databases are looked up in the
        // current directory.
        QDir::setCurrent(dir.pfad());
        dir.schreibe(QStringLiteral("Laden.DAT"), cp1252Zeilen(laden));
        {
            // The store is started while still empty, so that the first-run defaults reach the
            // file before Datendatei is written; a start that already finds a Datendatei leaves
            // missing values missing. The block ends this store's life before the one under test
            // opens the same file.
            Einstellungsspeicher vorher(dir.einstellungsdatei());
            vorher.beimStart();
            vorher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Laden"));
            // Cuts at the first "=": "AlphabetischeSortierung=0" becomes the name
            // AlphabetischeSortierung and the value 0, and a further "=" would stay part of the
            // value.
            for (const QString &w : gespeichert)
                vorher.SchreibeRegKey(w.section(u'=', 0, 0), w.section(u'=', 1));
        }
        speicher = std::make_unique<Einstellungsspeicher>(dir.einstellungsdatei());
        sitzung = std::make_unique<Sitzung>(*speicher);
        form = std::make_unique<TMainForm>(*sitzung);
        dialog = std::make_unique<TEinstellForm>(*sitzung, form.get());
        verbindeHauptfensterMitEinstellungen(*form, *dialog);
        form->show();
        // The first paint finishes the window's set-up and clears ErsterAufbau; the macro keeps
        // the event loop running until then.
        QTRY_VERIFY(!sitzung->ErsterAufbau);
        // Messages from the start are dropped, so the later checks on nachrichten see just what
        // the dialog caused.
        fake.leeren();
    }
    ~Umgebung()
    {
        dialog.reset();
        form.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    // The menu item "Einstellungen"; the dialog's modal run is replaced by the given steps.
    void oeffnen(const std::function<void(TEinstellForm *)> &schritte)
    {
        // The answer has to be queued before the trigger, since the dialog runs inside that call.
        // The steps are captured by copy, and result() carries whatever the pressed button or key
        // set; with nothing pressed it is 0, which counts as rejected.
        fake.dialogAntworten.enqueue([schritte](QDialog *d) {
            schritte(static_cast<TEinstellForm *>(d));
            return d->result();
        });
        QAction *a = form->findChild<QAction *>(QStringLiteral("Einstellungen1"));
        // Triggering a disabled action does nothing, so this tells a greyed-out menu item apart
        // from a dialog that failed to open.
        QVERIFY(a->isEnabled());
        a->trigger();
        // An empty queue proves that the dialog was run and the steps were taken. Without this
        // check a menu item that opens nothing would skip every check inside the steps.
        QVERIFY(fake.dialogAntworten.isEmpty());
    }

    // The value as the settings file holds it, read by a fresh store.
    QString gespeichert(const char *name) const
    {
        return Einstellungsspeicher(dir.einstellungsdatei()).LeseRegKey(QLatin1String(name));
    }

    // An entry also carries the marker, price and date behind its name. Cutting at "#pr" and
    // trimming leaves, for example, "[05]    Quark".
    QStringList artikel() const
    {
        QStringList aus;
        const auto *l = element<QAbstractItemView>(form.get(), "ListBox1");
        for (int i = 0; i < zeilenAnzahl(l); ++i)
            aus << zeilenText(l, i).section(QStringLiteral("#pr"), 0, 0).trimmed();
        return aus;
    }
};

} // namespace

// Qt Test runs the private slots as test functions; a slot ending in _data fills the table whose
// rows its namesake then runs through one at a time, each with a new Umgebung.
class TestEinstelldialog final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeigtDieSchalter_data();
    void zeigtDieSchalter();
    void aenderungen_data();
    void aenderungen();
    void sortierenEinschaltenSortiertDieDatenbank();
    void grundpreisSpalteSchalten();
    void qrCodeAufDemAusdruck();
};

void TestEinstelldialog::zeigtDieSchalter_data()
{
    QTest::addColumn<QStringList>("gespeichert");
    QTest::addColumn<QList<bool>>("haken"); // graphic, sorting, position

    QTest::addRow("first-run values") << QStringList() << QList<bool>{true, true, false};
    // The position switch is stored as 10, not 1, and still has to show as ticked; the main
    // window's tests list which texts count as on.
    QTest::addRow("values from the file")
        << QStringList{"Als_Grafik_speichern=0", "AlphabetischeSortierung=0", "PositionsangabeRegaleWeglassen=10"}
        << QList<bool>{false, false, true};
}

// Each box shows its switch as the start set it; showing them stores nothing.
void TestEinstelldialog::zeigtDieSchalter()
{
    QFETCH(QStringList, gespeichert);
    QFETCH(QList<bool>, haken);

    Umgebung u(gespeichert);
    // Taken after the start, which may itself write settings, so that a difference can come from
    // the dialog alone. Raw bytes are compared, which also reveals a rewrite that changes no value
    // but the layout.
    const QByteArray vorher = u.dir.lies(QStringLiteral("einstellungen.ini"));
    QList<bool> gezeigt;
    u.oeffnen([&](TEinstellForm *d) {
        for (const char *name : {Grafik, Sortieren, Position}) {
            QVERIFY(!element<QCheckBox>(d, name)->isHidden());
            gezeigt << element<QCheckBox>(d, name)->isChecked();
        }
    });
    // A check that fails inside the steps leaves just the lambda; the list is then shorter than
    // three and fails here as well.
    QCOMPARE(gezeigt, haken);
    QCOMPARE(u.dir.lies(QStringLiteral("einstellungen.ini")), vorher);
    QVERIFY(u.fake.nachrichten.isEmpty());
}

// The column klicks holds check box names, or "monate" for the spin box. The column knopf holds a
// button's object name, Button1 for OK and Button2 for Abbrechen, or "Escape" for the key. The
// expected values start from the first-run state on, on, off.
void TestEinstelldialog::aenderungen_data()
{
    QTest::addColumn<QStringList>("klicks");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QList<bool>>("schalter");    // graphic, sorting, position
    QTest::addColumn<QStringList>("gespeichert"); // the same in the file

    // Two clicks on the same box cancel out, so OK has to store the value the dialog opened with.
    QTest::addRow("position ticked and unticked, then OK")
        << QStringList{Position, Position} << "Button1" << QList<bool>{true, true, false} << QStringList{"1", "1", "0"};
    QTest::addRow("position ticked, then OK")
        << QStringList{Position} << "Button1" << QList<bool>{true, true, true} << QStringList{"1", "1", "1"};
    QTest::addRow("position ticked, then Abbrechen cancels")
        << QStringList{Position} << "Button2" << QList<bool>{true, true, false} << QStringList{"1", "1", "0"};
    // Every kind of control is changed here, so a setting applied at the click instead of at OK
    // would show up after Escape.
    QTest::addRow("everything changed, then Escape cancels")
        << QStringList{Position, Grafik, Sortieren, "monate"} << "Escape" << QList<bool>{true, true, false}
        << QStringList{"1", "1", "0"};
    QTest::addRow("graphic unticked is remembered")
        << QStringList{Grafik} << "Button1" << QList<bool>{false, true, false} << QStringList{"0", "1", "0"};
    QTest::addRow("sorting unticked") << QStringList{Sortieren} << "Button1" << QList<bool>{true, false, false}
                                      << QStringList{"1", "0", "0"};
}

void TestEinstelldialog::aenderungen()
{
    QFETCH(QStringList, klicks);
    QFETCH(QString, knopf);
    QFETCH(QList<bool>, schalter);
    QFETCH(QStringList, gespeichert);

    Umgebung u;
    const QByteArray datenbank = u.dir.lies(QStringLiteral("Laden.DAT"));
    // The spin box is changed in the Escape row alone, so its stored value has to be the same
    // after every row.
    const QString monate = u.gespeichert("PreiseAelterAlsMonate");
    u.oeffnen([&](TEinstellForm *d) {
        for (const QString &name : klicks) {
            // "monate" is no object name: the spin box is found by its type instead.
            if (name == QLatin1String("monate"))
                d->findChild<QSpinBox *>()->setValue(1);
            else
                element<QCheckBox>(d, qPrintable(name))->click();
        }
        if (knopf == QLatin1String("Escape"))
            QTest::keyClick(d, Qt::Key_Escape);
        else
            element<QPushButton>(d, qPrintable(knopf))->click();
    });
    QCOMPARE(u.gespeichert("PreiseAelterAlsMonate"), monate);
    // The session in memory and the file are compared separately, since a switch could reach one
    // and not the other. The extra parentheses keep the preprocessor from splitting the braced
    // list at its commas.
    QCOMPARE((QList<bool>{u.sitzung->einstellungen.schalter(Einstellung::AlsGrafikSpeichern),
                          u.sitzung->einstellungen.schalter(Einstellung::AlphabetischeSortierung),
                          u.sitzung->einstellungen.schalter(Einstellung::PositionsangabeRegaleWeglassen)}),
             schalter);
    QCOMPARE((QStringList{u.gespeichert("Als_Grafik_speichern"), u.gespeichert("AlphabetischeSortierung"),
                          u.gespeichert("PositionsangabeRegaleWeglassen")}),
             gespeichert);
    // Only switching sorting on touches the database.
    QCOMPARE(u.dir.lies(QStringLiteral("Laden.DAT")), datenbank);
    QVERIFY(u.fake.nachrichten.isEmpty());
}

void TestEinstelldialog::qrCodeAufDemAusdruck()
{
    Umgebung u;
    QCOMPARE(u.gespeichert("QrCodeAufAusdruck"), QStringLiteral("0")); // off until asked for
    // Opens the dialog, flips the box and presses the given button. The box is first compared with
    // the file: after a cancelled tick it has to show the stored 0 again. The three calls go 0,
    // tick, cancel, 0; then tick, OK, 1; then untick, OK, 0.
    const auto ankreuzen = [&](const char *knopf) {
        u.oeffnen([&](TEinstellForm *d) {
            auto *box = element<QCheckBox>(d, "QrCodeAufAusdruckCheckBox");
            QCOMPARE(box->isChecked(), u.gespeichert("QrCodeAufAusdruck") == QLatin1String("1"));
            box->click();
            element<QPushButton>(d, knopf)->click();
        });
    };
    ankreuzen("Button2");
    QCOMPARE(u.gespeichert("QrCodeAufAusdruck"), QStringLiteral("0"));
    ankreuzen("Button1");
    QCOMPARE(u.gespeichert("QrCodeAufAusdruck"), QStringLiteral("1"));
    ankreuzen("Button1");
    QCOMPARE(u.gespeichert("QrCodeAufAusdruck"), QStringLiteral("0"));
    QVERIFY(u.fake.nachrichten.isEmpty());
}

void TestEinstelldialog::sortierenEinschaltenSortiertDieDatenbank()
{
    Umgebung u({QStringLiteral("AlphabetischeSortierung=0")});
    QVERIFY(!u.sitzung->einstellungen.schalter(Einstellung::AlphabetischeSortierung));
    auto *gruppen = element<QComboBox>(u.form.get(), "ComboBox1");
    gruppen->setCurrentIndex(1);
    // Setting the index from code does not emit activated as a user's choice does, so the handler
    // is called by hand to fill the lists for group 05.
    u.form->ComboBox1Change();
    QCOMPARE(u.artikel(), (QStringList{"[05]    Quark", "[05]    Butter"}));

    u.oeffnen([&](TEinstellForm *d) {
        element<QCheckBox>(d, Sortieren)->click();
        element<QPushButton>(d, "Button1")->click();
    });
    QVERIFY(u.sitzung->einstellungen.schalter(Einstellung::AlphabetischeSortierung));
    QCOMPARE(u.gespeichert("AlphabetischeSortierung"), QStringLiteral("1"));
    // The group shown before stays shown, now sorted; so is the file.
    QCOMPARE(gruppen->currentIndex(), 1);
    QCOMPARE(u.artikel(), (QStringList{"[05]    Butter", "[05]    Quark"}));
    const QByteArray datei = u.dir.lies(QStringLiteral("Laden.DAT"));
    QVERIFY(datei.indexOf("Butter") < datei.indexOf("Quark"));
    // Group 01 was not on display, so this shows that the whole file is sorted. The search text
    // leaves out the "Ä", which is a single byte in the cp1252 file but two in UTF-8 source text.
    QVERIFY(datei.indexOf("pfel") < datei.indexOf("Kiwi"));
    QVERIFY(u.fake.nachrichten.isEmpty());
}

// The unit price column: off at first; ticked, it shows each article's price per kg, l or
// piece beside its price (empty where the name states no size) and takes its width from
// the article names; unticked, it goes again. The printout's switch is stored beside it.
void TestEinstelldialog::grundpreisSpalteSchalten()
{
    // The sizes give the expected column: 1,19 for 250 g is 1,19 / 0,25 = 4,76 per kg, 1,50 for
    // 1,5 l is 1,00 per l, and Joghurt names no size and stays empty. The articles are already in
    // alphabetical order.
    const QString laden = QStringLiteral("[Einstellungen]\nEingang=1\nKasse=25\n"
                                         "#[05]  Milch\n"
                                         "[05]    Butter 250 g  #pr EUR         1,19 #Datum:02.01.2021\n"
                                         "[05]    Joghurt  #pr EUR         0,49 #Datum:02.01.2021\n"
                                         "[05]    Milch 1,5 l  #pr EUR         1,50 #Datum:02.01.2021\n");
    Umgebung u({}, laden);
    auto *artikel = element<QAbstractItemView>(u.form.get(), "ListBox1");
    auto *spalte = element<QAbstractItemView>(u.form.get(), "ListBox3");
    QVERIFY(spalte->isHidden());
    QCOMPARE(spalte->model(), nullptr);
    // Kept for two checks: the article list has to shrink while the column is shown and return to
    // exactly this width afterwards.
    const int breiteVorher = artikel->width();

    u.oeffnen([&](TEinstellForm *d) {
        QVERIFY(!element<QCheckBox>(d, "GrundpreisSpalteCheckBox")->isChecked());
        QVERIFY(!element<QCheckBox>(d, "GrundpreisDruckenCheckBox")->isChecked());
        element<QCheckBox>(d, "GrundpreisSpalteCheckBox")->click();
        element<QCheckBox>(d, "GrundpreisDruckenCheckBox")->click();
        element<QPushButton>(d, "Button1")->click();
    });
    QCOMPARE(u.gespeichert("GrundpreisSpalte"), QStringLiteral("1"));
    QCOMPARE(u.gespeichert("GrundpreisDrucken"), QStringLiteral("1"));
    QVERIFY(spalte->isVisible());
    QStringList gezeigt;
    for (int i = 0; i < zeilenAnzahl(spalte); ++i)
        gezeigt << zeilenText(spalte, i);
    QCOMPARE(gezeigt, (QStringList{"4,76 €/kg", "", "1,00 €/l"}));
    // Right-aligned in a cell no wider than the list, so no unit is cut off at its edge.
    QVERIFY(spalte->visualRect(spalte->model()->index(0, 0)).width() <= spalte->viewport()->width());
    QVERIFY(artikel->width() < breiteVorher);
    // right() is the last pixel inside the list, so "less than" still allows the two to touch but
    // not to overlap.
    QVERIFY(artikel->geometry().right() < spalte->geometry().left());
    // A click on a unit price chooses its article.
    QTest::mouseClick(spalte->viewport(), Qt::LeftButton, {},
                      spalte->visualRect(spalte->model()->index(2, 0)).center());
    QCOMPARE(artikel->currentIndex().row(), 2);

    u.oeffnen([&](TEinstellForm *d) {
        QVERIFY(element<QCheckBox>(d, "GrundpreisSpalteCheckBox")->isChecked());
        element<QCheckBox>(d, "GrundpreisSpalteCheckBox")->click();
        element<QPushButton>(d, "Button1")->click();
    });
    QCOMPARE(u.gespeichert("GrundpreisSpalte"), QStringLiteral("0"));
    QVERIFY(spalte->isHidden());
    QCOMPARE(spalte->model(), nullptr);
    QCOMPARE(artikel->width(), breiteVorher);
    QVERIFY(u.fake.nachrichten.isEmpty());
}

// Supplies main() with an application object. The class is declared in a .cpp file, so the
// generated moc code has to be included below it.
QTEST_MAIN(TestEinstelldialog)
#include "tst_einstelldialog.moc"
