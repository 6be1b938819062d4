#pragma once

#include <QComboBox>
#include <QDateTime>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QStringList>
#include <QStyledItemDelegate>

#include "texts/infodatei.h"

#include <memory>
#include <optional>

class InfoLader;
class QAbstractItemModel;
class QFileSystemWatcher;
class QTimer;
class QAction;
class QLabel;
class QAbstractItemView;
class QMenu;
class QUndoStack;
class QPlainTextEdit;
class QTextEdit;
class TDatenbankneuDlg;
class TGruppeNeuDlg;
class TGruppebearbeitenDlg;
struct Sitzung;
class TArtikelEingDlg;
class TArtikelNeuDlg;
class TMachPause;
namespace Bearbeitung {
struct ArtikelErgebnis;
struct Befehlsergebnis;
class ArtikelModell;
class GruppenModell;
class KatalogDokument;
} // namespace Bearbeitung

// Where the text of a group entry is drawn: one position per piece between TABs. A TAB
// moves to the next stop; stops lie every eight average character widths, counted from
// x = 10, so the "]" after the placement number stands in one column for every entry.
QList<int> tabStueckPositionen(const QString &text, const QFontMetrics &fm, int x);
// A piece that would run past the right edge ends in "…"; true when one did.
bool zeichneMitTabs(QPainter *painter, const QRect &rect, const QString &text, const QFont &font, const QColor &farbe);
// The part of a group entry the user reads: without the picture marker and the blanks
// before it.
QString sichtbarerGruppenText(const QString &eintrag);
// Whether that part fits into width pixels from x on, drawn with tab expansion.
bool passtMitTabs(const QString &text, const QFontMetrics &fm, int x, int breite);
// The most rows a drop-down list of the main window shows at once; more scroll.
int sichtbareZeilen(int anzahl);

// The style of the two drop-down boxes of the main window.
QStyle &ausklappStil();

// Draws the entries of the group selector's list with tab expansion in a given font.
class GruppenDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    GruppenDelegate(const QFont &schrift, QObject *parent);
    void setSchrift(const QFont &schrift) { m_schrift = schrift; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A name cut short shows whole as the entry's tooltip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    QFont m_schrift;
};

// The group selector: the closed box shows its entry with the same tab expansion as the
// open list.
class GruppenAuswahl final : public QComboBox
{
    Q_OBJECT
public:
    explicit GruppenAuswahl(QWidget *parent);
    void setTextSchrift(const QFont &schrift);
    const QFont &textSchrift() const { return m_schrift; }
    // The group is being changed by a key or the wheel in the closed box: the user steps
    // through the groups and keeps the keyboard here.
    bool schrittImFeld() const { return m_schritt; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    QFont m_schrift;
    GruppenDelegate *m_delegate;
    bool m_schritt = false;
};

class TMainForm final : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainForm(Sitzung &sitzung, QWidget *parent = nullptr);
    ~TMainForm() override;

    Sitzung &sitzung() { return m_sitzung; }

    // Loading: the groups and the search index from the whole file, then a group change
    // to the first group; the articles of the selected group into the two lists.
    void BereicheEinlesen(const QString &pfad);
    void DatenEinlesen(const QString &pfad);

    // Rewriting the current database file (used by the editing commands).
    void DatenbankSortieren();
    void LeerzeilenEntfernen(const QString &pfad);

    // The database file of a name in the start-up directory; ".DAT" matches in any case.
    QString datenbankPfad(const QString &name) const;
    // The sorting switch, read from the settings at each command: the store is its only home.
    bool alphabetischSortieren() const;

    const QStringList &ArtikelSuchListe() const;
    QString Infodatei;

    // The selected article, or -1 (a current row that is not selected does not count).
    int ListBox1ItemIndex() const;
    // The article entry of a row of the article list.
    QString artikelEintragVon(int zeile) const;

    // The open database, its lines, groups and articles; every change of the file goes
    // through it.
    Bearbeitung::KatalogDokument &dokument() { return *m_dokument; }

public Q_SLOTS:
    void ComboBox1Change();
    void ComboBox2Change();
    void ListBox1Click();
    void ListBox2Click();
    // Hands the selected article to the shopping list (artikelGewaehlt).
    void ListBox1DblClick();
    void inMarktbogeneinfgen1Click();
    void oeffnen1Click();

    // --- Search, settings, help and about ---
public Q_SLOTS:
    void suche1Click();
    void Einstellungen1Click();
    void Hilfethemen1Click();
    void Infober1Click();
    // Shows the article of an index entry: its group selected, then the article itself.
    void zumArtikelGehen(const QString &eintrag);
    // Sorting was switched on: sorts the open database and shows it sorted.
    void datenbankAlphabetischSortieren();
    // Shows the database of that file, as a choice in the database selector does.
    void ladenZeigen(const QString &datei);

public:
    // The help document of the start-up directory.
    QString hilfeDokument() const;

Q_SIGNALS:
    void suchfensterZeigen(const QStringList &artikelSuchListe);
    void einstellungenZeigen();
    void infoZeigen();

private:
    void sucheBefehleVerbinden();
    // --- end of search, settings, help and about ---

    // The price column's model: the prices, grey where older than the months set.
    QAbstractItemModel *preisModellMitAlter();
    void altePreiseKennzeichnen();
    // The unit price column ("9,96 €/kg"), shown while the settings switch it on. Its text
    // is made for the rows a view draws; while it is off the column has no model at all.
    void grundpreisSpalteZeigen();
    bool grundpreisSpalteAn() const;

Q_SIGNALS:
    // The user chose an article for the shopping list: its shopping-list line.
    void artikelGewaehlt(const QString &zeile);
    // The user wants to open a saved shopping list.
    void marktbogenOeffnen();
    // The user wants a new, empty shopping list.
    void marktbogenNeu();
    // The user wants to see what the shopping list costs in the other shops.
    void marktbogenVergleichen();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormPaint();
    void ListBox1KeyDown(int taste);
    void linksPfeil();
    void datumZeigen(int zeile);
    void menuesAnlegen();
    void komponentenAnlegen();
    void anordnen();
    QAction *aktion(QMenu *menue, const QString &text, const char *name, bool frei);

    Sitzung &m_sitzung;
    Bearbeitung::KatalogDokument *m_dokument = nullptr;
    Bearbeitung::GruppenModell *m_gruppenModell = nullptr;
    Bearbeitung::ArtikelModell *m_artikelModell = nullptr;
    Bearbeitung::ArtikelModell *m_preisModell = nullptr;
    Bearbeitung::ArtikelModell *m_grundpreisModell = nullptr;

    // Opens the database of that name in the start-up directory.
    void datenbankOeffnen(const QString &name);
    // The database the user opened is the one the next start opens.
    void datenbankMerken(const QString &name);
    // Shows what a command of the document refused or could not do.
    void zeigeErgebnis(const Bearbeitung::Befehlsergebnis &ergebnis);
    // The group selector follows the document's chosen group.
    void gruppeAusDokument();
    // Selects the article of that line (or the row ersatz when it is gone) and shows it.
    void artikelWaehlen(const QString &zeile, int ersatz);
    // The file changed outside while the program was idle: reloaded, with a short notice.
    void vonAussenGeladen(const QString &pfad);
    // A file without a settings section is no database of this program: said once, and the
    // section is added only on the user's yes.
    void dateiOhneEinstellungenPruefen();
    QStringList m_ohneEinstellungenGemeldet;
    // The database selector follows the start-up folder: a database copied in or removed
    // shows without a restart.
    void ordnerBeobachten();
    void ladenListeAktualisieren();
    QFileSystemWatcher *m_ordnerWaechter = nullptr;
    QTimer *m_ordnerRuhe = nullptr;
    // After a group change the first article is current and selected.
    void erstenArtikelWaehlen();
    // The article selected before the lists were last rebuilt, to find it again by its line.
    QString m_zuletztGewaehlt;
    int m_zuletztZeile = -1;
    QLabel *m_aussenHinweis = nullptr;
    void aussenHinweisAnordnen();

    QWidget *m_flaeche = nullptr;
    QAbstractItemView *ListBox1 = nullptr;
    QAbstractItemView *ListBox2 = nullptr;
    QAbstractItemView *ListBox3 = nullptr; // unit prices
    GruppenAuswahl *ComboBox1 = nullptr;
    QComboBox *ComboBox2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Image1 = nullptr;
    QTextEdit *RichEdit1 = nullptr;
    QPlainTextEdit *RichEdit2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_einfuegen = nullptr;
    QAction *m_popupEinfuegen = nullptr;

    // Groups and new databases (tmainform_gruppen.cpp).
public Q_SLOTS:
    void neu2Click();
    void bearbeiten2Click();
    void lschen2Click();
    void neu3Click();

private:
    void gruppenBefehleVerbinden();
    // The hint over the empty article list: no database yet, or no group in it.
    void leerHinweisAktualisieren();
    bool datenbankZeilenLesen(QStringList &zeilen);
    void gruppenNeuLaden(const QString &eintrag, int ersatzIndex);
    TGruppeNeuDlg *gruppeNeuDlg();
    TGruppebearbeitenDlg *gruppebearbeitenDlg();
    TDatenbankneuDlg *datenbankneuDlg();
    TGruppeNeuDlg *m_gruppeNeuDlg = nullptr;
    TGruppebearbeitenDlg *m_gruppebearbeitenDlg = nullptr;
    TDatenbankneuDlg *m_datenbankneuDlg = nullptr;
    QLabel *m_leerHinweis = nullptr;

    // ---- Article info panel (tmainform_info.cpp) ----
public:
    // The info text last loaded was rich text.
    bool InfoIstRtf = false;
    // What the panel shows, for the editor and the tests: the text area or the picture.
    bool zeigtInfotext() const;

public Q_SLOTS:
    void InfotextBearbeitenClick();
    void InfotextNeuErstellenClick();
    // The editor wrote an info text: the panel shows it at once.
    void infotextGeschrieben(const QString &pfad);

Q_SIGNALS:
    // A click on the picture: show it enlarged.
    void bildAnzeigen(const QPixmap &bild);
    // The info text editor is wanted for this task.
    void infotextBearbeiten(const Texte::InfotextAuftrag &auftrag);

private:
    void infoBefehleVerbinden();
    InfoLader &infoLader();
    void ZeigInfo();
    // Shows the picture at once when it is at hand, else when it has been decoded; true
    // when it shows now.
    bool BildLaden(const QString &pfad);
    void bildGeladen(quint64 anfrage, const QString &pfad, const QImage &bild, const QString &fehler);
    void textGeladen(quint64 anfrage, const QString &pfad, const Texte::InfoText &text);
    void bildZeigen(const QString &pfad, const QImage &bild);
    void Image1MouseDown();
    void RichEdit1MouseDown();
    bool MyExecuteFile(const QString &datei);

    InfoLader *m_infoLader = nullptr;
    // The picture Image1 shows: its file and the identity of the square it was given.
    QString m_bildPfad;
    qint64 m_bildKennung = 0;
    // The picture of the selected article, loaded once its info text has been read.
    QString m_bildNachText;
    int m_zeileVorKlick = -1; // the selected article when the mouse button went down
    // A file just reported as broken is not reported again at the next key press.
    QString m_gemeldeterFehler;

    // ---- Editing articles (tmainform_artikel.cpp) ----
public Q_SLOTS:
    void neu1Click();
    void bearbeiten1Click();
    void lschen1Click();
    void ausschneidenClick();
    void EinfuegenClick();

protected:
    // A cut article that was not pasted is offered back to its group before the program ends.
    void closeEvent(QCloseEvent *event) override;

private:
    void artikelBefehleVerbinden();
    // How a command ends in the window, whichever it was: what it says, and which group and
    // article show afterwards.
    struct Befehlsende
    {
        QString zeile;          // the article line selected when the command began
        int ersatz = -1;        // the row selected then, for an article no longer there
        bool neueZeile = false; // select the line the command wrote
        bool bleibt = false;    // select the same article again also after success
        QString gruppe;         // the group the command wrote into, shown afterwards
        bool pause = false;     // the short pause before the selection moves
        bool gruppenBefehl = false;
        int gruppenErsatz = 0; // the group row shown when the group is gone
    };
    void befehlBeenden(const Bearbeitung::Befehlsergebnis &ergebnis, const Befehlsende &ende);
    bool ausschnittBeimBeenden();
    // Puts the cut article back where it was cut from; false when that failed (told).
    bool zurueckInDieHerkunft();
    // A cut article a killed or crashed run left waiting is offered back at start.
    void wartendenAusschnittAnbieten();

    // ---- Undo and redo (tmainform_artikel.cpp) ----
public Q_SLOTS:
    void rueckgaengigClick();
    void wiederholenClick();

public:
    QUndoStack *rueckgaengigStapel() const;

private:
    void rueckgaengigVerbinden();
    QAction *m_rueckgaengigAktion = nullptr;
    QAction *m_wiederholenAktion = nullptr;

    TArtikelNeuDlg *artikelNeuDlg();
    TArtikelEingDlg *artikelEingDlg();
    TMachPause *MachPause1 = nullptr;
    TArtikelNeuDlg *m_artikelNeuDlg = nullptr;
    TArtikelEingDlg *m_artikelEingDlg = nullptr;
};
