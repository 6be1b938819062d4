// Pictures of the program's real windows for the help document and the README: the
// windows are built offscreen on a copy of the example shop, driven the way a user drives
// them, and grabbed. Also writes every command of the main window's menus, so a check can
// make sure the help names them all.
//
//   hilfebilder BEISPIELLADEN AUSGABEORDNER

#include "app/fenster.h"
#include "mainwindow/teinstellform.h"
#include "mainwindow/tmainform.h"
#include "mainwindow/tsuchform.h"
#include "pageprinter/tmyprinter.h"
#include "platform/einstellungen.h"
#include "platform/sitzung.h"
#include "preview/tvorschaudlg.h"
#include "shoppinglist/taufteilendlg.h"
#include "shoppinglist/tbtnrightdlg.h"
#include "shoppinglist/tpreisvergleichdlg.h"
#include "start/startort.h"
#include "support/fakeplattform.h"
#include "texts/taboutbox.h"
#include "texts/tbildanzeigedlg.h"
#include "texts/ttextbearbeitenform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <functional>

#include <cstdio>

namespace {

QString ausgabe;
int fehler = 0;

void melde(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("hilfebilder: ") + text + u'\n'), stderr);
}

void warte(int ms = 50)
{
    for (int i = 0; i < ms / 10; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
}

void speichere(const QImage &bild, const QString &name)
{
    if (bild.isNull() || !bild.save(ausgabe + u'/' + name)) {
        melde(QStringLiteral("Das Bild ") + name + QStringLiteral(" konnte nicht gespeichert werden."));
        ++fehler;
    }
}

// A window as it stands on the screen: a thin frame and a title bar, so a reader sees a
// window and not a loose panel (the offscreen platform has no window manager to draw them).
QImage mitRahmen(QWidget *fenster)
{
    const QImage inhalt = fenster->grab().toImage();
    const int leiste = 26;
    QImage bild(inhalt.width() + 2, inhalt.height() + leiste + 1, QImage::Format_RGB32);
    bild.fill(QColor(0x5a, 0x6e, 0x8c));
    QPainter p(&bild);
    p.drawImage(1, leiste, inhalt);
    QFont schrift(QStringLiteral("Liberation Sans"));
    schrift.setPixelSize(13);
    schrift.setBold(true);
    p.setFont(schrift);
    p.setPen(Qt::white);
    p.drawText(QRect(10, 0, bild.width() - 20, leiste), Qt::AlignVCenter | Qt::AlignLeft, fenster->windowTitle());
    p.end();
    return bild;
}

template <typename T> T *element(QWidget *fenster, const char *name)
{
    T *w = fenster->findChild<T *>(QLatin1String(name));
    if (!w) {
        melde(QStringLiteral("Kein Element ") + QLatin1String(name));
        std::exit(2);
    }
    return w;
}

QString ohneKuerzel(QString text)
{
    return text.remove(u'&').trimmed();
}

// One line per command: "Menü|Befehl", or the command alone where it sits in the bar.
void menuesSchreiben(TMainForm &hauptfenster)
{
    QStringList zeilen;
    for (QAction *a : hauptfenster.menuBar()->actions()) {
        if (QMenu *m = a->menu()) {
            for (QAction *b : m->actions())
                if (!b->isSeparator() && !ohneKuerzel(b->text()).isEmpty())
                    zeilen << ohneKuerzel(a->text()) + u'|' + ohneKuerzel(b->text());
        } else {
            zeilen << ohneKuerzel(a->text());
        }
    }
    if (auto *popup = hauptfenster.findChild<QMenu *>(QStringLiteral("PopupMenu1")))
        for (QAction *b : popup->actions())
            if (!b->isSeparator() && !ohneKuerzel(b->text()).isEmpty())
                zeilen << ohneKuerzel(b->text());
    QFile datei(ausgabe + QStringLiteral("/menues.txt"));
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Text)) {
        ++fehler;
        return;
    }
    datei.write((zeilen.join(u'\n') + u'\n').toUtf8());
}

void waehleGruppe(TMainForm &hauptfenster, const QString &name)
{
    auto *gruppen = element<QComboBox>(&hauptfenster, "ComboBox1");
    for (int i = 0; i < gruppen->count(); ++i) {
        if (gruppen->itemText(i).contains(name)) {
            gruppen->setCurrentIndex(i);
            hauptfenster.ComboBox1Change();
            warte();
            return;
        }
    }
    melde(QStringLiteral("Keine Gruppe ") + name);
}

bool waehleArtikel(TMainForm &hauptfenster, const QString &name)
{
    auto *artikel = element<QAbstractItemView>(&hauptfenster, "ListBox1");
    for (int i = 0; i < artikel->model()->rowCount(); ++i) {
        if (artikel->model()->index(i, 0).data().toString().contains(name)) {
            artikel->setCurrentIndex(artikel->model()->index(i, 0));
            warte();
            return true;
        }
    }
    melde(QStringLiteral("Kein Artikel ") + name);
    return false;
}

void nimmInListe(TMainForm &hauptfenster, const QString &gruppe, const QString &artikel, int anzahl = 1)
{
    waehleGruppe(hauptfenster, gruppe);
    if (!waehleArtikel(hauptfenster, artikel))
        return;
    for (int i = 0; i < anzahl; ++i)
        hauptfenster.ListBox1DblClick();
    warte();
}

// Every article of every group once: a list long enough for several DIN A6 pages.
void nimmAllesInListe(TMainForm &hauptfenster)
{
    auto *gruppen = element<QComboBox>(&hauptfenster, "ComboBox1");
    auto *artikel = element<QAbstractItemView>(&hauptfenster, "ListBox1");
    for (int g = 0; g < gruppen->count(); ++g) {
        gruppen->setCurrentIndex(g);
        hauptfenster.ComboBox1Change();
        warte();
        for (int i = 0; i < artikel->model()->rowCount(); ++i) {
            artikel->setCurrentIndex(artikel->model()->index(i, 0));
            hauptfenster.ListBox1DblClick();
        }
        warte();
    }
}

// A printed sheet as it comes out of the printer, the given pixels wide.
QImage blattBild(const QPicture &blatt, QSize papierPixel, QPoint randPixel, int breite)
{
    const double massstab = double(breite) / papierPixel.width();
    QImage bild(breite, int(papierPixel.height() * massstab), QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(massstab, massstab);
    p.translate(randPixel);
    // The picture would scale itself from its own resolution to the image's.
    p.scale(double(blatt.logicalDpiX()) / bild.logicalDpiX(), double(blatt.logicalDpiY()) / bild.logicalDpiY());
    p.drawPicture(0, 0, blatt);
    p.end();
    return bild;
}

QList<QWidget *> sichtbareFenster()
{
    QList<QWidget *> fenster;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            fenster << w;
    return fenster;
}

// Runs a command of the main window and takes a picture of the window it opens: a modal
// dialog is handed to the platform seam (the picture is taken there and the dialog
// cancelled), any other window is found among the newly shown ones and closed again.
// vorbereiten may fill the dialog as a user would before the picture is taken.
void befehlsBild(TMainForm &hauptfenster, FakePlattform &plattform, const char *aktion, const QString &datei,
                 const std::function<void(QWidget *)> &vorbereiten = {})
{
    auto *befehl = hauptfenster.findChild<QAction *>(QLatin1String(aktion));
    if (!befehl || !befehl->isEnabled()) {
        melde(QStringLiteral("Kein Befehl ") + QLatin1String(aktion));
        return;
    }
    bool aufgenommen = false;
    const auto aufnehmen = [&](QWidget *fenster) {
        if (vorbereiten)
            vorbereiten(fenster);
        fenster->show();
        warte(300);
        speichere(mitRahmen(fenster), datei);
        aufgenommen = true;
    };
    plattform.dialogAntworten.enqueue([&](QDialog *dialog) {
        aufnehmen(dialog);
        dialog->hide();
        return int(QDialog::Rejected);
    });
    const QList<QWidget *> vorher = sichtbareFenster();
    befehl->trigger();
    warte(300);
    plattform.dialogAntworten.clear();
    if (aufgenommen)
        return;
    for (QWidget *w : sichtbareFenster()) {
        if (!vorher.contains(w)) {
            aufnehmen(w);
            w->hide();
            return;
        }
    }
    melde(QStringLiteral("Der Befehl ") + QLatin1String(aktion) + QStringLiteral(" zeigte kein Fenster"));
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Marktbogen"));
    QApplication::setOrganizationName(QStringLiteral("Tannwerk"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    if (argc != 3) {
        melde(QStringLiteral("Aufruf: hilfebilder BEISPIELLADEN AUSGABEORDNER"));
        return 2;
    }
    const QString beispiel = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    ausgabe = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    QDir().mkpath(ausgabe);

    // A copy of the example shop and settings of its own: the pictures never depend on the
    // user's settings, and the build never touches the checked-in shop.
    QTemporaryDir arbeit;
    const QString laden = arbeit.path() + QStringLiteral("/Marktbogen");
    if (const QString ursache = Start::ordnerKopieren(beispiel, laden); !ursache.isEmpty()) {
        melde(ursache);
        return 1;
    }
    QDir::setCurrent(laden);
    Einstellungsspeicher einstellungen(arbeit.path() + QStringLiteral("/Marktbogen.ini"));
    einstellungen.beimStart();
    einstellungen.setze(Einstellung::Datendatei, QStringLiteral("Frischmarkt Lindenhof"));

    FakePlattform plattform;
    Sitzung sitzung(einstellungen);
    TMainForm hauptfenster(sitzung);
    TBtnRightDlg listenfenster(sitzung, &hauptfenster, &hauptfenster);
    TBildanzeigeDlg bildanzeige(&hauptfenster);
    TVorschauDlg vorschau(sitzung, &hauptfenster);
    TEinstellForm einstelldialog(sitzung, &hauptfenster);
    TTextBearbeitenForm infotextEditor(&hauptfenster);
    TSuchForm suche(&hauptfenster);
    TAboutBox info(&hauptfenster);
    verbindeHauptfensterMitListe(hauptfenster, listenfenster);
    verbindeListeMitVorschau(listenfenster, vorschau);
    verbindeHauptfensterMitTexten(hauptfenster, bildanzeige, infotextEditor);
    verbindeHauptfensterMitEinstellungen(hauptfenster, einstelldialog);
    verbindeHauptfensterMitSuche(hauptfenster, suche);
    verbindeHauptfensterMitInfo(hauptfenster, info);
    hauptfenster.move(0, 0);
    hauptfenster.show();
    warte(300);

    menuesSchreiben(hauptfenster);

    waehleGruppe(hauptfenster, QStringLiteral("Obst und Gemüse"));
    waehleArtikel(hauptfenster, QStringLiteral("Äpfel Elstar"));
    warte(200);
    speichere(mitRahmen(&hauptfenster), QStringLiteral("hauptfenster.png"));

    // An article with an info text: the panel shows it, and the editor opens it.
    waehleArtikel(hauptfenster, QStringLiteral("Kartoffeln festkochend"));
    warte(200);
    speichere(mitRahmen(&hauptfenster), QStringLiteral("infotext-panel.png"));
    befehlsBild(hauptfenster, plattform, "InfotextBearbeiten", QStringLiteral("infotext-editor.png"));
    waehleArtikel(hauptfenster, QStringLiteral("Äpfel Elstar"));
    warte(200);

    // The editing dialogs, on the group of the main window's picture.
    befehlsBild(hauptfenster, plattform, "neu2", QStringLiteral("gruppe-neu.png"), [](QWidget *dialog) {
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("Edit1")))
            name->setText(QStringLiteral("Feinkost"));
        if (auto *nummer = dialog->findChild<QSpinBox *>(QStringLiteral("SpinEdit1")))
            nummer->setValue(19);
    });
    befehlsBild(hauptfenster, plattform, "bearbeiten2", QStringLiteral("gruppe-bearbeiten.png"));
    befehlsBild(hauptfenster, plattform, "neu3", QStringLiteral("datenbank-neu.png"), [](QWidget *dialog) {
        if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("Edit1")))
            name->setText(QStringLiteral("Wochenmarkt"));
    });

    // The search window as the user finds it after typing part of a name: the list has
    // jumped to the first article that matches.
    befehlsBild(hauptfenster, plattform, "suche1", QStringLiteral("suche.png"), [](QWidget *dialog) {
        QTest::keyClicks(element<QLineEdit>(dialog, "Edit1"), QStringLiteral("milch"));
    });
    befehlsBild(hauptfenster, plattform, "Einstellungen1", QStringLiteral("einstellungen.png"));
    befehlsBild(hauptfenster, plattform, "Infober1", QStringLiteral("info.png"));

    nimmInListe(hauptfenster, QStringLiteral("Obst und Gemüse"), QStringLiteral("Bananen"));
    nimmInListe(hauptfenster, QStringLiteral("Obst und Gemüse"), QStringLiteral("Äpfel Elstar"), 2);
    nimmInListe(hauptfenster, QStringLiteral("Backwaren"), QStringLiteral("Laugenbrezel"), 4);
    nimmInListe(hauptfenster, QStringLiteral("Milchprodukte"), QStringLiteral("Vollmilch"), 2);
    nimmInListe(hauptfenster, QStringLiteral("Kaffee und Tee"), QStringLiteral("Kaffee Crema"));
    nimmInListe(hauptfenster, QStringLiteral("Getränke"), QStringLiteral("Mineralwasser"), 6);
    nimmInListe(hauptfenster, QStringLiteral("Kassenzone"), QStringLiteral("Einkaufstasche"));
    warte(800); // the list window sets its columns half a second after a change
    speichere(mitRahmen(&listenfenster), QStringLiteral("marktbogen.png"));

    // Both windows side by side, as the user sees them: for the README.
    {
        const QImage links = mitRahmen(&hauptfenster);
        const QImage rechts = mitRahmen(&listenfenster);
        QImage beide(links.width() + rechts.width() + 12, qMax(links.height(), rechts.height()), QImage::Format_RGB32);
        beide.fill(QColor(0xe6, 0xe9, 0xee));
        QPainter p(&beide);
        p.drawImage(0, 0, links);
        p.drawImage(links.width() + 12, 0, rechts);
        p.end();
        speichere(beide, QStringLiteral("bildschirm.png"));
    }

    listenfenster.druckvorschau();
    warte(800);
    speichere(mitRahmen(&vorschau), QStringLiteral("vorschau.png"));
    // The printout itself, one A6 page as the picture export and the printer get it.
    speichere(vorschau.seitenBild(), QStringLiteral("ausdruck-a6.png"));

    // A long list, four DIN A6 pages to a sheet.
    einstellungen.setzeSchalter(Einstellung::VierSeitenJeBlatt, true);
    nimmAllesInListe(hauptfenster);
    listenfenster.druckvorschau();
    warte(800);
    if (vorschau.alsSchnittbogen()) {
        const QList<QPicture> blaetter = vorschau.schnittBlaetter(false);
        const TMyPrinter &d = *vorschau.MyPrinter1;
        speichere(blattBild(blaetter.first(), QSize(d.PixelX(d.PapierBreite()), d.PixelY(d.PapierHoehe())),
                            QPoint(d.PixelX(d.MinRandLinks()), d.PixelY(d.MinRandOben())), 827),
                  QStringLiteral("schnittbogen.png"));
    } else {
        melde(QStringLiteral("Die Druckvorschau legt keine vier Seiten auf ein Blatt"));
        ++fehler;
    }

    // The same list compared across the example shops, then moved to the discounter.
    listenfenster.preisvergleich();
    warte(300);
    if (auto *vergleich = listenfenster.findChild<TPreisvergleichDlg *>()) {
        vergleich->resize(980, 470);
        warte(300);
        speichere(mitRahmen(vergleich), QStringLiteral("preisvergleich.png"));
        // Which shops together are cheapest for it.
        vergleich->findChild<QPushButton *>(QStringLiteral("AufteilenBtn"))->click();
        warte(300);
        if (auto *aufteilen = vergleich->findChild<TAufteilenDlg *>()) {
            aufteilen->resize(640, 520);
            warte(300);
            speichere(mitRahmen(aufteilen), QStringLiteral("aufteilen.png"));
            aufteilen->close();
        } else {
            melde(QStringLiteral("Das Fenster Aufteilen öffnet sich nicht"));
            ++fehler;
        }
        plattform.dreiAntworten.enqueue(false); // the list is not saved first
        listenfenster.inLadenUebernehmen(sitzung.Startverzeichnis + QStringLiteral("Discountmarkt am Bahnhof.DAT"));
        vergleich->close();
        warte(800);
        speichere(mitRahmen(&listenfenster), QStringLiteral("marktbogen-uebernommen.png"));
    } else {
        melde(QStringLiteral("Kein Preisvergleich"));
        ++fehler;
    }

    // A start-up directory without any database: the main window says how to begin.
    {
        const QString leer = arbeit.path() + QStringLiteral("/Leer");
        QDir().mkpath(leer);
        QDir::setCurrent(leer);
        Einstellungsspeicher neu(arbeit.path() + QStringLiteral("/Leer.ini"));
        Sitzung ohneDatenbank(neu);
        TMainForm leeresFenster(ohneDatenbank);
        leeresFenster.move(0, 0);
        leeresFenster.show();
        warte(300);
        speichere(mitRahmen(&leeresFenster), QStringLiteral("leer.png"));
    }

    // A message while the pictures are taken means they may not show what the help says;
    // it is reported, but only a picture that could not be written stops the build.
    for (const FakePlattform::Nachricht &n : plattform.nachrichten)
        melde(QStringLiteral("Meldung beim Aufnehmen: ") + n.text);
    // The list window asks whether to save when it is closed; nothing is left to save here.
    sitzung.ListChanged = false;
    return fehler == 0 ? 0 : 1;
}
