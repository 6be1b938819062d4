/*
 * Drives the info text editor through its dialog without a user: files lie in a test directory,
 * and a fake platform records the messages and answers the dialogs from queues. The answer is a
 * function that gets the dialog, types, presses the save button and notes the outcome. So it must
 * be queued before the editor is started, and what it noted is checked afterwards together with
 * the file's bytes, the messages and the signal that reports a written file. The cases cover
 * editing, failed saving and new texts.
 */
#include "catalogue/sicheresschreiben.h"
#include "support/fakeplattform.h"
#include "support/fensterelement.h"
#include "support/testverzeichnis.h"
#include "texts/rtf.h"
#include "texts/ttextbearbeitenform.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <cerrno>

namespace {

// Ends in italic red, the format a new text must not inherit.
const QByteArray RichInfo =
    "{\\rtf1\\ansi{\\colortbl ;\\red153\\green0\\blue0;}{\\b Oliven\\'f6l}\\par kalt {\\i\\cf1 gepresst}}";

struct Umgebung
{
    Testverzeichnis dir;
    FakePlattform fake;
    TTextBearbeitenForm editor;
    // Declared after the editor it watches, since members are built in this order and destroyed in
    // the reverse one.
    QSignalSpy geschrieben{&editor, &TTextBearbeitenForm::infotextGeschrieben};

    void bearbeiten(const QString &name)
    {
        Texte::InfotextAuftrag a;
        a.infodatei = dir.datei(name);
        a.infoLeer = false;
        editor.ausfuehren(a);
    }
    void neu(const QString &vorschlag = QStringLiteral("Produkt.txt"))
    {
        Texte::InfotextAuftrag a;
        a.neu = true;
        a.vorschlag = dir.datei(vorschlag);
        editor.ausfuehren(a);
    }
    // The user's part in the dialog: types at the end and presses Speichern. Records
    // whether the dialog closed with OK and what the editor held.
    void tippeUndSpeichere(const QString &text, bool *geschlossen = nullptr, QString *inhalt = nullptr)
    {
        // Captured by value because the function runs later, after this call has returned. The two
        // pointers are copied too, so the caller's variables must still live when the editor is
        // started.
        fake.dialogAntworten.enqueue([=](QDialog *d) {
            auto *edit = element<QTextEdit>(d, "RichEdit1");
            // Into an empty editor the user types where the cursor already stands.
            if (!edit->document()->isEmpty())
                edit->moveCursor(QTextCursor::End);
            edit->insertPlainText(text);
            // The click is handled before mouseClick returns, so the next lines already see
            // whether the dialog was accepted; after a refused save the text can still be read
            // from the editor.
            QTest::mouseClick(element<QPushButton>(d, "SpeichernButton"), Qt::LeftButton);
            if (geschlossen)
                *geschlossen = d->result() == QDialog::Accepted;
            if (inhalt)
                *inhalt = edit->toPlainText();
            return d->result();
        });
    }
};

} // namespace

class TstTextBearbeiten : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void bearbeitenBehaeltDasFormat_data();
    void bearbeitenBehaeltDasFormat();
    void keinInfotext();
    void speichernScheitert();
    void zeichenAusserhalbWindows1252();
    void neuSpeichern_data();
    void neuSpeichern();
    void neuNachBearbeitenIstLeer();
};

void TstTextBearbeiten::bearbeitenBehaeltDasFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("vorher");
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<QByteArray>("nachher"); // exact bytes of a plain text

    QTest::addRow("rich text stays rich") << "Öl.txt" << RichInfo << true << QByteArray();
    QTest::addRow("rich .rtf stays rich") << "Öl.rtf" << RichInfo << true << QByteArray();
    // In the file \x80 is the euro sign. The last line end closes the line instead of opening
    // another, so the typed word lands before it: "Zweite € neu".
    QTest::addRow("plain text stays plain")
        << "Öl.txt" << QByteArray("Erste\r\nZweite \x80\r\n") << false << QByteArray("Erste\r\nZweite \x80 neu\r\n");
    // The RTF marker inside the page does not switch the editor to rich mode.
    QTest::addRow("page stays plain, also with an RTF start")
        << "Öl.htm" << QByteArray("<p>{\\rtf1 x}</p>\r\n") << false << QByteArray("<p>{\\rtf1 x}</p> neu\r\n");
}

void TstTextBearbeiten::bearbeitenBehaeltDasFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, vorher);
    QFETCH(bool, rtf);
    QFETCH(QByteArray, nachher);

    Umgebung u;
    u.dir.schreibe(name, vorher);
    bool geschlossen = false;
    u.tippeUndSpeichere(QStringLiteral(" neu"), &geschlossen);
    u.bearbeiten(name);
    QVERIFY(geschlossen);
    QCOMPARE(u.editor.windowTitle(), QStringLiteral("Produkt-Infotext bearbeiten"));
    QCOMPARE(u.editor.istRtfModus(), rtf);
    QCOMPARE(u.fake.nachrichten.size(), 0);
    QCOMPARE(u.geschrieben.size(), 1);
    QCOMPARE(u.geschrieben.at(0).at(0).toString(), u.dir.datei(name));

    const QByteArray gespeichert = u.dir.lies(name);
    // Plain text must match byte for byte; rich text is written anew, so it is read back and
    // compared by content.
    if (!rtf) {
        QCOMPARE(gespeichert, nachher);
        return;
    }
    QVERIFY(gespeichert.startsWith("{\\rtf1"));
    const Texte::RichText gelesen = Texte::rtfLesen(gespeichert);
    QCOMPARE(gelesen.klartext(), QStringLiteral("Olivenöl\nkalt gepresst neu"));
    QVERIFY(gelesen.absaetze[0][0].format.fett);
    QVERIFY(!gelesen.absaetze[1][0].format.fett);
}

void TstTextBearbeiten::keinInfotext()
{
    Umgebung u;
    Texte::InfotextAuftrag a;
    a.infodatei = u.dir.datei(QStringLiteral("x.txt"));
    // An empty info text gives just a message, so no dialog answer is queued here.
    a.infoLeer = true;
    u.editor.ausfuehren(a);
    QCOMPARE(u.fake.texte(FakePlattform::Art::Information),
             QStringList{QStringLiteral("Kein Produkt-Infotext vorhanden!")});
    QCOMPARE(u.geschrieben.size(), 0);

    // A file that has gone since the panel showed it: said, and nothing is edited.
    u.fake.leeren();
    a.infoLeer = false;
    u.editor.ausfuehren(a);
    const QStringList warnungen = u.fake.texte(FakePlattform::Art::Warnung);
    QCOMPARE(warnungen.size(), 1);
    QVERIFY(warnungen[0].startsWith(QStringLiteral("Die Datei ") + a.infodatei +
                                    QStringLiteral(" kann nicht gelesen werden")));
}

void TstTextBearbeiten::speichernScheitert()
{
    Umgebung u;
    u.dir.schreibe(QStringLiteral("Öl.txt"), RichInfo);
    // Fails the write at its Sync step with "no space left"; 0 lets the other steps through.
    Katalog::setzeSchreibFehlerInjektion(
        [](Katalog::SchreibSchritt schritt) { return schritt == Katalog::SchreibSchritt::Sync ? ENOSPC : 0; });
    // Starts as true, so the check below also proves that the dialog's function ran.
    bool geschlossen = true;
    QString inhalt;
    u.tippeUndSpeichere(QStringLiteral(" neu"), &geschlossen, &inhalt);
    u.bearbeiten(QStringLiteral("Öl.txt"));
    // Taken back before the first check, because a failing check returns from the test and would
    // leave the fault in place for the later ones.
    Katalog::setzeSchreibFehlerInjektion({});

    QVERIFY(!geschlossen);
    QCOMPARE(inhalt, QStringLiteral("Olivenöl\nkalt gepresst neu"));
    QCOMPARE(u.dir.lies(QStringLiteral("Öl.txt")), RichInfo);
    QCOMPARE(u.fake.texte(FakePlattform::Art::Warnung),
             QStringList{QStringLiteral("Die Datei ") + u.dir.datei(QStringLiteral("Öl.txt")) +
                         QStringLiteral(" konnte nicht gespeichert werden: Kein Speicherplatz mehr auf dem Gerät")});
    QCOMPARE(u.geschrieben.size(), 0);
}

void TstTextBearbeiten::zeichenAusserhalbWindows1252()
{
    Umgebung u;
    u.dir.schreibe(QStringLiteral("plain.txt"), "Fette\r\n");
    bool geschlossen = true;
    u.tippeUndSpeichere(QStringLiteral(" mit Ω-3"), &geschlossen);
    u.bearbeiten(QStringLiteral("plain.txt"));
    QVERIFY(!geschlossen);
    QCOMPARE(u.dir.lies(QStringLiteral("plain.txt")), QByteArray("Fette\r\n"));
    const QStringList infos = u.fake.texte(FakePlattform::Art::Information);
    QCOMPARE(infos.size(), 1);
    // The message has to name the file and the character that does not fit, here the omega.
    QVERIFY2(infos[0].contains(u.dir.datei(QStringLiteral("plain.txt"))) && infos[0].contains(QStringLiteral("„Ω“")),
             qPrintable(infos[0]));

    // Rich text holds any character.
    u.fake.leeren();
    u.dir.schreibe(QStringLiteral("rich.txt"), RichInfo);
    u.tippeUndSpeichere(QStringLiteral(" mit Ω-3"), &geschlossen);
    u.bearbeiten(QStringLiteral("rich.txt"));
    QVERIFY(geschlossen);
    QCOMPARE(u.fake.nachrichten.size(), 0);
    const QByteArray gespeichert = u.dir.lies(QStringLiteral("rich.txt"));
    // Omega is U+03A9, in decimal 937; the question mark is what a reader without Unicode shows.
    QVERIFY2(gespeichert.contains("\\u937?"), gespeichert.constData());
    QCOMPARE(Texte::rtfLesen(gespeichert).klartext(), QStringLiteral("Olivenöl\nkalt gepresst mit Ω-3"));
}

void TstTextBearbeiten::neuSpeichern_data()
{
    QTest::addColumn<QString>("gewaehlt"); // name chosen in the save dialog, empty = cancelled
    QTest::addColumn<bool>("vorhanden");   // the file is there already
    QTest::addColumn<bool>("ersetzen");    // the answer to the question
    QTest::addColumn<QString>("datei");    // the file written, empty when none
    QTest::addColumn<bool>("geschlossen");

    QTest::addRow("proposed name") << "Butter.txt" << false << false << "Butter.txt" << true;
    QTest::addRow(".txt appended") << "Butter" << false << false << "Butter.txt" << true;
    // The ending is recognised in capitals too, while one other than .txt is kept and extended, so
    // Butter.doc becomes Butter.doc.txt.
    QTest::addRow(".TXT kept") << "Butter.TXT" << false << false << "Butter.TXT" << true;
    QTest::addRow("other ending gets .txt") << "Butter.doc" << false << false << "Butter.doc.txt" << true;
    // Refusing to replace counts like cancelling: nothing is written and the dialog stays open.
    QTest::addRow("existing file, not replaced") << "Butter.txt" << true << false << QString() << false;
    QTest::addRow("existing file, replaced") << "Butter.txt" << true << true << "Butter.txt" << true;
    QTest::addRow("save dialog cancelled") << QString() << false << false << QString() << false;
}

void TstTextBearbeiten::neuSpeichern()
{
    QFETCH(QString, gewaehlt);
    QFETCH(bool, vorhanden);
    QFETCH(bool, ersetzen);
    QFETCH(QString, datei);
    QFETCH(bool, geschlossen);

    Umgebung u;
    if (vorhanden)
        u.dir.schreibe(gewaehlt, "alt\r\n");
    // An empty optional stands for the cancelled save dialog; the name proposed below is
    // Butter.txt in every row.
    u.fake.dateiAntworten.enqueue(gewaehlt.isEmpty() ? std::nullopt : std::optional(u.dir.datei(gewaehlt)));
    if (vorhanden)
        u.fake.antworten.enqueue(ersetzen);
    bool zu = false;
    QString inhalt;
    u.tippeUndSpeichere(QStringLiteral("Süßrahmbutter"), &zu, &inhalt);
    u.neu(QStringLiteral("Butter.txt"));

    QCOMPARE(u.editor.windowTitle(), QStringLiteral("Produkt-Infotext neu erstellen"));
    QCOMPARE(zu, geschlossen);
    QCOMPARE(inhalt, QStringLiteral("Süßrahmbutter"));
    // A fresh editor writes a new text plain: ü is fc and ß is df in Windows-1252, and a line end
    // is added.
    if (!datei.isEmpty())
        QCOMPARE(u.dir.lies(datei), QByteArray("S\xfc\xdfrahmbutter\r\n"));
    if (vorhanden && !ersetzen)
        QCOMPARE(u.dir.lies(gewaehlt), QByteArray("alt\r\n"));
    QCOMPARE(u.fake.texte(FakePlattform::Art::Frage).size(), vorhanden ? 1 : 0);
    QCOMPARE(u.geschrieben.size(), datei.isEmpty() ? 0 : 1);
    QCOMPARE(u.dir.dateien().contains(QStringLiteral("Butter.doc")), false);
}

void TstTextBearbeiten::neuNachBearbeitenIstLeer()
{
    Umgebung u;
    u.dir.schreibe(QStringLiteral("Öl.txt"), RichInfo);
    // Typing nothing still saves, and leaves the editor in rich mode with italic red at the end.
    u.tippeUndSpeichere(QString());
    u.bearbeiten(QStringLiteral("Öl.txt"));

    // The new text starts empty and is written in the mode of the last edited one.
    QString inhalt = QStringLiteral("?");
    // The "?" above would remain if this function never ran, so the empty string expected below
    // proves both.
    u.fake.dialogAntworten.enqueue([&](QDialog *d) {
        inhalt = element<QTextEdit>(d, "RichEdit1")->toPlainText();
        return int(QDialog::Rejected);
    });
    u.neu();
    QCOMPARE(inhalt, QString());
    // Neither starting a new text nor cancelling it changes the mode.
    QVERIFY(u.editor.istRtfModus());
    u.fake.dateiAntworten.enqueue(u.dir.datei(QStringLiteral("Neu.txt")));
    u.tippeUndSpeichere(QStringLiteral("Neu"));
    u.neu();
    const Texte::RichText neu = Texte::rtfLesen(u.dir.lies(QStringLiteral("Neu.txt")));
    QCOMPARE(neu.klartext(), QStringLiteral("Neu"));
    // Typed in the editor's font, not in the format where the last text ended.
    QCOMPARE(neu.absaetze[0][0].format.fett, true);
    // The last text ended italic and red but not bold, so each of these three checks would show an
    // inherited format.
    QCOMPARE(neu.absaetze[0][0].format.kursiv, false);
    QCOMPARE(neu.absaetze[0][0].format.farbe, std::nullopt);
}

// Widgets and mouse clicks need a full application, unlike the reader's tests.
QTEST_MAIN(TstTextBearbeiten)
#include "tst_textbearbeiten.moc"
