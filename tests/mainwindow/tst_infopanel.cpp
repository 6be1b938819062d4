/*
 * Drives the main window with its info panel, picture viewer and text editor, from a selected
 * article to what the panel shows. Umgebung writes a small shop database and the article's files
 * into a test directory, builds and connects the windows and offers access to their widgets. Files
 * that the start should find are written before starte(), and answers to dialogs are queued before
 * the action that opens them. Loading runs on after a selection returns, so waehle() and menue()
 * wait for the loader, while tests about timing set the row directly.
 */
#include "app/fenster.h"
#include "catalogue/cp1252.h"
#include "mainwindow/infolader.h"
#include "mainwindow/tmainform.h"
#include "platform/einstellungen.h"
#include "platform/jpeg.h"
#include "platform/sitzung.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/grundfarbe.h"
#include "support/testverzeichnis.h"
#include "texts/rtf.h"
#include "texts/tbildanzeigedlg.h"
#include "texts/ttextbearbeitenform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

using Dateien = QList<QPair<QString, QByteArray>>;
// Makes the list usable as a test data column. The alias is needed because the comma in the QPair
// type would split the macro's argument.
Q_DECLARE_METATYPE(Dateien)

namespace {

// Butter becomes row 0 and the milk row 1 of the article list. The tests give the milk its files
// and use the butter as the article to come from or return to.
const QString Datenbank = QStringLiteral("[Einstellungen]\n"
                                         " \n"
                                         "Eingang=1\n"
                                         "Kasse=25\n"
                                         " \n"
                                         "#[01]  Molkerei\n"
                                         "[01]    Butter  #pr EUR         1,19 #Datum:14.03.2006\n"
                                         "[01]    Milch 1.5% 1l  #pr EUR         0,99 #Datum:12.03.2006\n");
// The article key of the second article: "." becomes a blank.
const QString Schluessel = QStringLiteral("Milch 1 5% 1l");

QByteArray jpeg(QColor farbe, QSize groesse = QSize(40, 30))
{
    QImage bild(groesse, QImage::Format_RGB32);
    bild.fill(farbe);
    return Jpeg::kodieren(bild, 90).daten;
}

QByteArray bmp(QColor farbe)
{
    QImage bild(40, 30, QImage::Format_RGB32);
    bild.fill(farbe);
    QByteArray daten;
    QBuffer puffer(&daten);
    puffer.open(QIODevice::WriteOnly);
    bild.save(&puffer, "BMP");
    return daten;
}

// A photo-like green picture (slight noise, so that it does not compress to nothing), cut
// after 60 % of its bytes.
QByteArray abgeschnittenesJpeg()
{
    QImage bild(400, 300, QImage::Format_RGB32);
    quint32 zufall = 12345;
    for (int y = 0; y < bild.height(); ++y) {
        for (int x = 0; x < bild.width(); ++x) {
            zufall = zufall * 1103515245u + 12345u;
            // The top four bits give 0 to 15, so green runs from 230 to 245 while red and blue
            // stay at 15 or below.
            const int r = int(zufall >> 28);
            bild.setPixel(x, y, qRgb(r, 230 + r, r));
        }
    }
    const QByteArray ganz = Jpeg::kodieren(bild, 90).daten;
    // The header and the upper rows survive the cut, so a decoder can still deliver part of the
    // picture.
    return ganz.left(ganz.size() * 6 / 10);
}

// A JPEG whose header claims a picture of 60000 x 60000 pixels.
QByteArray riesenJpeg()
{
    QByteArray daten = jpeg(Qt::green);
    // FF C0 marks the baseline frame header, which holds the dimensions. The length is passed
    // explicitly because these bytes are data and not text.
    const qsizetype sof = daten.indexOf(QByteArray("\xff\xc0", 2));
    // After the marker: length (2), precision (1), height (2), width (2).
    for (int i : {5, 7}) {
        // 60000 is 0xEA60, stored high byte first. Offset 5 sets the height in bytes 5 and 6,
        // offset 7 the width in bytes 7 and 8, counted from the marker.
        daten[sof + i] = char(0xEA);
        daten[sof + i + 1] = char(0x60);
    }
    return daten;
}

// Reads the colour from the pixmap the label holds and not from the screen, so it also answers
// while the label is hidden. The point (100, 100) has to lie inside the picture.
QString farbeVon(const QLabel *bild)
{
    return grundfarbe(bild->pixmap().toImage(), QPoint(100, 100));
}

// The member order matters: the settings store needs the directory for its file, and the session
// needs the store. The windows stay empty until starte(), so a test can lay out files first.
struct Umgebung
{
    Testverzeichnis dir;
    FakePlattform fake;
    Einstellungsspeicher speicher{dir.einstellungsdatei()};
    Sitzung sitzung{speicher};
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<TBildanzeigeDlg> bildanzeige;
    std::unique_ptr<TTextBearbeitenForm> editor;

    Umgebung()
    {
        // The window is created later with this directory as the current one, so relative names
        // such as "Laden" and "wagen.jpg" lead to the files written here.
        QDir::setCurrent(dir.pfad());
        dir.schreibe(QStringLiteral("Laden.DAT"), cp1252Zeilen(Datenbank));
        QDir(dir.pfad()).mkdir(QStringLiteral("Laden"));
        // The red picture stands in for articles without a file of their own, which makes "rot"
        // the colour of an untouched panel.
        dir.schreibe(QStringLiteral("wagen.jpg"), jpeg(Qt::red));
        speicher.SchreibeRegKey(QStringLiteral("Datendatei"), QStringLiteral("Laden"));
    }
    ~Umgebung()
    {
        // The viewer and the editor were built on the form, so they go before it. All three are
        // gone before the session and the fake platform, which are destroyed after this body.
        editor.reset();
        bildanzeige.reset();
        form.reset();
        // Leaves the test directory before its member is destroyed, so the process does not keep
        // it as the current one.
        QDir::setCurrent(QDir::tempPath());
    }

    QString artikelDatei(const QString &endung) const
    {
        return dir.datei(QStringLiteral("Laden/") + Schluessel + endung);
    }
    // The first part of a pair is the ending, appended to the article key: ".jpg" gives
    // "Laden/Milch 1 5% 1l.jpg". Calling it again with the same ending replaces the content, which
    // tests use to change a file while the window is open.
    void artikelDateien(const Dateien &dateien) const
    {
        for (const auto &[endung, inhalt] : dateien)
            dir.schreibe(QStringLiteral("Laden/") + Schluessel + endung, inhalt);
    }

    // Builds the windows, connects the editor and the viewer to the form and shows it. Two waits
    // follow: one for the first build-up of the window, one for the loads it started. After that
    // the panel has settled on the first article.
    void starte()
    {
        form = std::make_unique<TMainForm>(sitzung);
        bildanzeige = std::make_unique<TBildanzeigeDlg>(form.get());
        editor = std::make_unique<TTextBearbeitenForm>(form.get());
        verbindeHauptfensterMitTexten(*form, *bildanzeige, *editor);
        form->show();
        QTRY_VERIFY(!sitzung.ErsterAufbau);
        warte();
    }

    // Pictures and texts arrive after the selection has returned: until all are there.
    void warte() const { QTRY_VERIFY(!form->findChild<InfoLader *>()->arbeitet()); }

    QAbstractItemView *ListBox1() const { return element<QAbstractItemView>(form.get(), "ListBox1"); }
    QLabel *Image1() const { return element<QLabel>(form.get(), "Image1"); }
    QTextEdit *RichEdit1() const { return element<QTextEdit>(form.get(), "RichEdit1"); }
    // Returns with the panel settled. A test that wants to see the state in between calls
    // setzeZeile() itself and waits later.
    void waehle(int zeile) const
    {
        setzeZeile(ListBox1(), zeile);
        warte();
    }
    QString panelText() const { return RichEdit1()->toPlainText(); }
    // A dialog opened by the action takes its answer from the queue in the fake platform, so the
    // answer has to be queued before this call.
    void menue(const char *name) const
    {
        element<QAction>(form.get(), name)->trigger();
        warte();
    }
};

} // namespace

class TstInfopanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void panel_data();
    void panel();
    void richTextFormat();
    void klickAufText_data();
    void klickAufText();
    void klickAufBild();
    void bildanzeige();
    void rtfBearbeiten();
    void neuerTextUnterDemSchluessel();
    void neuVorschlagOhneArtikel();
    void neuereAuswahlGewinnt();
    void zweiteAuswahlAusDemSpeicher();
    void langerTextZeigtSeinenAnfang();
};

void TstInfopanel::panel_data()
{
    QTest::addColumn<Dateien>("dateien");
    QTest::addColumn<QString>("bild");      // colour of the picture when it shows, empty when the text shows
    QTest::addColumn<QString>("text");      // the text area when it shows
    QTest::addColumn<QString>("infodatei"); // its ending, empty when there is none
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<QString>("meldung"); // part of the one message, empty when none

    // The same rich text is stored under .txt and .rtf: the content decides about the format, not
    // the ending.
    const QByteArray rtf = "{\\rtf1\\ansi {\\b Vollmilch}\\par aus der Region}";
    const QString notiz = QStringLiteral(" \nEs ist eine HTML-Infoseite zu diesem Artikel vorhanden!\n \n"
                                         "Zum Starten der Seite hier klicken.");
    QTest::addRow("no files: wagen.jpg") << Dateien{} << "rot" << QString() << QString() << false << QString();
    QTest::addRow("own picture") << Dateien{{".jpg", jpeg(Qt::green)}} << "gruen" << QString() << QString() << false
                                 << QString();
    QTest::addRow("bitmap picture") << Dateien{{".bmp", bmp(Qt::blue)}} << "blau" << QString() << QString() << false
                                    << QString();
    // The byte 0x80 is the euro sign in code page 1252. The line break at the end of the file does
    // not appear in the expected text.
    QTest::addRow("plain text") << Dateien{{".txt", "Frisch\r\nvom Hof \x80 1\r\n"}} << QString()
                                << QStringLiteral("Frisch\nvom Hof € 1") << ".txt" << false << QString();
    QTest::addRow("rich text in .txt") << Dateien{{".txt", rtf}} << QString()
                                       << QStringLiteral("Vollmilch\naus der Region") << ".txt" << true << QString();
    // The two results are independent: the picture shows because the text is empty, yet the info
    // file is still the .txt.
    QTest::addRow("empty text leaves the picture")
        << Dateien{{".txt", ""}, {".jpg", jpeg(Qt::green)}} << "gruen" << QString() << ".txt" << false << QString();
    // This row and the next two set the order of precedence: .rtf beats .txt, .htm beats .rtf, and
    // .html beats .htm.
    QTest::addRow("rtf over txt") << Dateien{{".txt", "alt"}, {".rtf", rtf}} << QString()
                                  << QStringLiteral("Vollmilch\naus der Region") << ".rtf" << true << QString();
    QTest::addRow("htm over rtf: notice")
        << Dateien{{".rtf", rtf}, {".htm", "<html></html>"}} << QString() << notiz << ".htm" << false << QString();
    QTest::addRow("html over htm") << Dateien{{".htm", "<html></html>"}, {".html", "<html></html>"}} << QString()
                                   << QStringLiteral("HTML-Seite vorhanden") << ".html" << false << QString();
    // The expected "rot" is the picture of the article selected before, which stays when the new
    // one cannot be read.
    QTest::addRow("broken picture keeps the previous one")
        << Dateien{{".jpg", "BM not a jpeg"}} << "rot" << QString() << QString() << false
        << QStringLiteral("kann nicht gelesen werden: Die Datei ist kein JPEG-Bild.");
    QTest::addRow("empty picture file") << Dateien{{".jpg", ""}} << "rot" << QString() << QString() << false
                                        << QStringLiteral("leer");
    QTest::addRow("huge picture") << Dateien{{".jpg", riesenJpeg()}} << "rot" << QString() << QString() << false
                                  << QStringLiteral("zu groß");
    // No message is expected here: a partly decoded picture counts as a picture.
    QTest::addRow("cut picture shows what is there")
        << Dateien{{".jpg", abgeschnittenesJpeg()}} << "gruen" << QString() << QString() << false << QString();
}

void TstInfopanel::panel()
{
    QFETCH(Dateien, dateien);
    QFETCH(QString, bild);
    QFETCH(QString, text);
    QFETCH(QString, infodatei);
    QFETCH(bool, rtf);
    QFETCH(QString, meldung);

    Umgebung u;
    u.artikelDateien(dateien);
    u.starte();
    // The start has to end on the red picture, since the broken-picture rows rely on it as the
    // previous one.
    QCOMPARE(farbeVon(u.Image1()), QStringLiteral("rot"));
    u.waehle(1);

    // The picture and the text area take turns: exactly one of them is visible, decided by whether
    // the row names a colour.
    QCOMPARE(u.Image1()->isVisible(), !bild.isEmpty());
    QCOMPARE(u.RichEdit1()->isVisible(), bild.isEmpty());
    if (!bild.isEmpty())
        QCOMPARE(farbeVon(u.Image1()), bild);
    else
        QCOMPARE(u.panelText(), text);
    QCOMPARE(u.form->Infodatei, infodatei.isEmpty() ? QString() : u.artikelDatei(infodatei));
    QCOMPARE(u.form->InfoIstRtf, rtf);
    // The label keeps its size whichever picture was loaded, so a large photo cannot push the
    // layout apart.
    QCOMPARE(u.Image1()->size(), QSize(230, 215));

    QStringList meldungen;
    for (const FakePlattform::Nachricht &n : u.fake.nachrichten)
        meldungen << n.text;
    if (meldung.isEmpty()) {
        QCOMPARE(meldungen, QStringList());
    } else {
        QCOMPARE(meldungen.size(), 1);
        QCOMPARE(u.fake.nachrichten[0].art, FakePlattform::Art::Warnung);
        // The warning has to name the file as well as the reason, so that the user knows which
        // picture to mend.
        QVERIFY2(meldungen[0].contains(u.artikelDatei(QStringLiteral(".jpg"))) && meldungen[0].contains(meldung),
                 qPrintable(meldungen[0]));
        // Selecting the article again does not repeat the message about the same file.
        u.waehle(0);
        u.waehle(1);
        QCOMPARE(u.fake.nachrichten.size(), 1);
    }
}

void TstInfopanel::richTextFormat()
{
    Umgebung u;
    // The size in \fs28 counts half points, so 28 means 14 points. \cf1 picks the first entry
    // after the empty one in the colour table, and \'fc is the letter ü in code page 1252.
    u.artikelDateien(
        {{".rtf", "{\\rtf1{\\colortbl ;\\red0\\green102\\blue51;}{\\b\\fs28 Titel}\\par{\\cf1 gr\\'fcn}}"}});
    u.starte();
    u.waehle(1);
    const QTextDocument *dok = u.RichEdit1()->document();
    // The first fragment of the first block is the title, and the next block begins with the
    // coloured word. A fragment is a run of text in one format.
    const QTextCharFormat titel = dok->begin().begin().fragment().charFormat();
    QCOMPARE(titel.fontWeight(), int(QFont::Bold));
    QCOMPARE(titel.fontPointSize(), 14.0);
    const QTextCharFormat gruen = dok->begin().next().begin().fragment().charFormat();
    QCOMPARE(gruen.fontWeight(), int(QFont::Normal));
    QCOMPARE(gruen.foreground().color(), QColor(0, 102, 51));
    QCOMPARE(u.panelText(), QStringLiteral("Titel\ngrün"));

    // A plain text after it shows in the panel's own format, not in the green where the
    // rich text ended.
    u.dir.schreibe(QStringLiteral("Laden/Butter.txt"), "S\xfc\xdfrahm");
    u.waehle(0);
    QCOMPARE(u.panelText(), QStringLiteral("Süßrahm"));
    const QTextCharFormat schlicht = dok->begin().begin().fragment().charFormat();
    // Asks whether the property is set at all. Comparing colours would not tell a missing colour
    // from one that happens to equal the default.
    QVERIFY(!schlicht.hasProperty(QTextFormat::ForegroundBrush));
    QVERIFY(!schlicht.hasProperty(QTextFormat::FontPointSize));
}

void TstInfopanel::klickAufText_data()
{
    QTest::addColumn<QString>("endung");
    QTest::addColumn<bool>("geoeffnet");
    QTest::addRow("htm opens") << ".htm" << true;
    QTest::addRow("html opens") << ".html" << true;
    QTest::addRow("plain text does nothing") << ".txt" << false;
}

void TstInfopanel::klickAufText()
{
    QFETCH(QString, endung);
    QFETCH(bool, geoeffnet);
    Umgebung u;
    u.artikelDateien({{endung, "Seite"}});
    u.starte();
    u.waehle(1);
    // A text edit receives its mouse events through the viewport, so a click sent to the widget
    // itself would miss the handler.
    QTest::mouseClick(u.RichEdit1()->viewport(), Qt::LeftButton);
    QCOMPARE(u.fake.geoeffneteDateien, geoeffnet ? QStringList{u.artikelDatei(endung)} : QStringList{});
    QCOMPARE(u.fake.nachrichten.size(), 0);

    if (geoeffnet) {
        // The second click uses the other button and meets a failing desktop: the right button
        // opens the page as well, and the failure ends in a warning that names the file.
        u.fake.desktopOeffnenGelingt = false;
        QTest::mouseClick(u.RichEdit1()->viewport(), Qt::RightButton);
        QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung),
                 QStringList{QStringLiteral("Datei: ") + u.artikelDatei(endung) +
                             QStringLiteral(" kann nicht geöffnet werden")});
    }
}

void TstInfopanel::klickAufBild()
{
    Umgebung u;
    u.artikelDateien({{".jpg", jpeg(Qt::green, QSize(800, 600))}});
    u.starte();
    u.waehle(1);
    QString titel;
    QSize groesse;
    QString farbe;
    // The dialog exists only while the click below is handled, so the answer copies what is to be
    // checked into locals and closes it again.
    u.fake.dialogAntworten.enqueue([&](QDialog *d) {
        titel = d->windowTitle();
        const QPixmap bild = element<QLabel>(d, "Image1")->pixmap();
        groesse = bild.size();
        // One pixel near the corner is enough for a picture of a single colour. JPEG may shift the
        // value slightly, hence a threshold instead of an exact match.
        farbe = bild.toImage().pixelColor(10, 10).green() > 200 ? QStringLiteral("gruen") : QStringLiteral("?");
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(u.Image1(), Qt::LeftButton);
    QCOMPARE(titel, QStringLiteral("Bild"));
    QCOMPARE(farbe, QStringLiteral("gruen"));
    // The viewer shows the picture itself, not the panel's small square.
    QCOMPARE(groesse, QSize(800, 600));
}

void TstInfopanel::bildanzeige()
{
    FakePlattform fake;
    TBildanzeigeDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QLabel *bild = element<QLabel>(&dlg, "Image1");
    // The label is compared with its own earlier size, so the test does not depend on the margins:
    // 100 more in width and 50 more in height must reach it in full.
    const QSize vorher = bild->size();
    dlg.resize(dlg.width() + 100, dlg.height() + 50);
    QTRY_COMPARE(bild->size(), vorher + QSize(100, 50));
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QVERIFY(!dlg.isVisible());
}

// The editor on the example's kind of rich text: it stays rich text and the panel shows the
// change at once.
void TstInfopanel::rtfBearbeiten()
{
    Umgebung u;
    // Rich text under the ending .txt: saving must keep both the format and the name.
    u.artikelDateien({{".txt", "{\\rtf1\\ansi {\\b Vollmilch}\\par aus der Region}"}});
    u.starte();
    u.waehle(1);
    u.fake.dialogAntworten.enqueue([&](QDialog *d) {
        auto *text = element<QTextEdit>(d, "RichEdit1");
        QTextCursor c(text->document());
        c.movePosition(QTextCursor::End);
        c.insertText(QStringLiteral(", 3,5 % Fett"));
        // The click on the save button ends the dialog from within, so its own result is handed
        // back instead of a made-up one.
        QTest::mouseClick(element<QPushButton>(d, "SpeichernButton"), Qt::LeftButton);
        return d->result();
    });
    u.menue("InfotextBearbeiten");
    QCOMPARE(u.fake.nachrichten.size(), 0);
    const QByteArray gespeichert = u.dir.lies(QStringLiteral("Laden/") + Schluessel + QStringLiteral(".txt"));
    QVERIFY2(gespeichert.startsWith("{\\rtf1"), gespeichert.constData());
    // No new selection was made after saving, so the panel must have reloaded the text by itself.
    QCOMPARE(u.panelText(), QStringLiteral("Vollmilch\naus der Region, 3,5 % Fett"));
    QVERIFY(u.RichEdit1()->isVisible());
    // The bold word has survived the way through the editor, the file and back into the panel.
    QCOMPARE(u.RichEdit1()->document()->begin().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
}

void TstInfopanel::neuerTextUnterDemSchluessel()
{
    Umgebung u;
    u.starte();
    u.waehle(1);
    QVERIFY(u.Image1()->isVisible());
    Texte::InfotextAuftrag auftrag;
    // Listens in beside the editor's own connection, so the order can be inspected while the
    // editor still handles it.
    QObject::connect(u.form.get(), &TMainForm::infotextBearbeiten, u.form.get(),
                     [&](const Texte::InfotextAuftrag &a) { auftrag = a; });
    u.fake.dialogAntworten.enqueue([&](QDialog *d) {
        element<QTextEdit>(d, "RichEdit1")->setPlainText(QStringLiteral("Neu im Sortiment"));
        QTest::mouseClick(element<QPushButton>(d, "SpeichernButton"), Qt::LeftButton);
        return d->result();
    });
    // The user keeps the proposed name.
    u.fake.dateiAntworten.enqueue(u.artikelDatei(QStringLiteral(".txt")));
    u.menue("InfotextNeuErstellen");
    QVERIFY(auftrag.neu);
    QCOMPARE(auftrag.vorschlag, u.artikelDatei(QStringLiteral(".txt")));
    // The text typed without a line break is stored with a CR LF at its end, which the panel does
    // not show.
    QCOMPARE(u.dir.lies(QStringLiteral("Laden/") + Schluessel + QStringLiteral(".txt")),
             QByteArray("Neu im Sortiment\r\n"));
    QVERIFY(u.RichEdit1()->isVisible());
    QCOMPARE(u.panelText(), QStringLiteral("Neu im Sortiment"));
    // Leaving and returning shows that the text belongs to this article: the butter still gets its
    // picture.
    u.waehle(0);
    QVERIFY(u.Image1()->isVisible());
    u.waehle(1);
    QCOMPARE(u.panelText(), QStringLiteral("Neu im Sortiment"));
}

void TstInfopanel::neuVorschlagOhneArtikel()
{
    Umgebung u;
    u.starte();
    // Without a selected article there is no key to build a name from, so the proposal falls back
    // to "Produkt.txt" in the shop's folder.
    u.ListBox1()->clearSelection();
    Texte::InfotextAuftrag auftrag;
    QObject::connect(u.form.get(), &TMainForm::infotextBearbeiten, u.form.get(),
                     [&](const Texte::InfotextAuftrag &a) { auftrag = a; });
    u.fake.dialogAntworten.enqueue([](QDialog *) { return int(QDialog::Rejected); });
    u.menue("InfotextNeuErstellen");
    QCOMPARE(auftrag.vorschlag, u.dir.datei(QStringLiteral("Laden/Produkt.txt")));
}

// Leaving an article whose photo is still being decoded: the photo does not turn up over
// the article selected after it.
void TstInfopanel::neuereAuswahlGewinnt()
{
    Umgebung u;
    // Six million pixels keep the decoder busy long enough for the selection to move on.
    u.artikelDateien({{".jpg", jpeg(Qt::green, QSize(3000, 2000))}});
    u.starte();
    QCOMPARE(farbeVon(u.Image1()), QStringLiteral("rot"));
    setzeZeile(u.ListBox1(), 1);
    // The selection returns before the photo is there.
    QCOMPARE(farbeVon(u.Image1()), QStringLiteral("rot"));
    // The article without a picture of its own gets "wagen.jpg", decoded at the start,
    // before the photo can have arrived; the photo must not follow it.
    setzeZeile(u.ListBox1(), 0);
    u.warte();
    QCOMPARE(farbeVon(u.Image1()), QStringLiteral("rot"));
    // Dropping the photo is no error, so it must not leave a message either.
    QCOMPARE(u.fake.nachrichten.size(), 0);
}

// A picture seen before shows at once; a changed file is decoded again.
void TstInfopanel::zweiteAuswahlAusDemSpeicher()
{
    Umgebung u;
    u.artikelDateien({{".jpg", jpeg(Qt::green, QSize(800, 600))}});
    u.starte();
    u.waehle(1);
    QCOMPARE(farbeVon(u.Image1()), QStringLiteral("gruen"));
    // "wagen.jpg" was decoded at the start and the photo just now: neither waits.
    setzeZeile(u.ListBox1(), 0);
    QCOMPARE(farbeVon(u.Image1()), QStringLiteral("rot"));
    setzeZeile(u.ListBox1(), 1);
    QCOMPARE(farbeVon(u.Image1()), QStringLiteral("gruen"));

    // The new photo differs in width as well as in colour, 801 pixels against 800.
    u.artikelDateien({{".jpg", jpeg(Qt::blue, QSize(801, 600))}});
    setzeZeile(u.ListBox1(), 0);
    setzeZeile(u.ListBox1(), 1);
    // The old green picture must not appear from the cache. Until the blue one is decoded, the
    // panel keeps showing the red one.
    QCOMPARE(farbeVon(u.Image1()), QStringLiteral("rot"));
    u.warte();
    QCOMPARE(farbeVon(u.Image1()), QStringLiteral("blau"));
}

// A text far longer than anyone reads beside an article shows its beginning under a note
// that says so; the file stays as it is.
void TstInfopanel::langerTextZeigtSeinenAnfang()
{
    QByteArray text;
    for (int i = 0; text.size() < 1024 * 1024; ++i)
        text += "Zeile " + QByteArray::number(i) + "\r\n";
    // The loop runs past 1 MiB and the rest is cut off, so the size is exact and the last line may
    // be incomplete.
    text.truncate(1024 * 1024);
    const qsizetype letztesEnde = text.lastIndexOf("\r\n");
    // Finds the last complete line: it ends at the last CR LF and starts after the line feed
    // before that. Searching from letztesEnde - 1 skips the break that ends the line itself.
    const QString letzteZeile =
        QString::fromLatin1(text.left(letztesEnde).mid(text.lastIndexOf('\n', letztesEnde - 1) + 1));
    Umgebung u;
    u.artikelDateien({{".txt", text}});
    u.starte();
    u.waehle(1);
    QVERIFY(u.RichEdit1()->isVisible());
    const QTextBlock hinweis = u.RichEdit1()->document()->begin();
    // 1024 * 1024 bytes appear as "1,0 MB", with a decimal comma.
    QVERIFY2(hinweis.text().startsWith(QStringLiteral("Gekürzt:")) && hinweis.text().contains(QStringLiteral("1,0 MB")),
             qPrintable(hinweis.text()));
    QVERIFY(hinweis.begin().fragment().charFormat().fontItalic());
    QCOMPARE(hinweis.next().text(), QStringLiteral("Zeile 0"));
    // The italics of the note must end with it and not run on into the text of the file.
    QVERIFY(!hinweis.next().begin().fragment().charFormat().fontItalic());
    const QString gezeigt = u.panelText();
    // The limit applies to the text of the file alone. The length of the note's block includes its
    // line break, so it covers what is added on top.
    QVERIFY(gezeigt.size() <= Texte::InfoAnzeigeGrenze + hinweis.length());
    QVERIFY(letzteZeile.startsWith(QStringLiteral("Zeile ")));
    QVERIFY(!gezeigt.contains(letzteZeile));
    // The panel shows an excerpt, but the path still leads to the whole file, which is compared
    // byte for byte below.
    QCOMPARE(u.form->Infodatei, u.artikelDatei(QStringLiteral(".txt")));
    QCOMPARE(u.fake.nachrichten.size(), 0);
    QCOMPARE(u.dir.lies(QStringLiteral("Laden/") + Schluessel + QStringLiteral(".txt")), text);

    // A short text after it shows no note.
    u.dir.schreibe(QStringLiteral("Laden/Butter.txt"), "kurz");
    u.waehle(0);
    QCOMPARE(u.panelText(), QStringLiteral("kurz"));
}

QTEST_MAIN(TstInfopanel)
#include "tst_infopanel.moc"
