#pragma once

#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/kern_vergleich.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>
#include <QStringList>

enum class Einstellung;
class Einstellungsspeicher;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTimer;
class TPreisvergleichDlg;
struct Sitzung;

// The shopping-list window "Mein Marktbogen": the aggregated list with quantities, unit
// prices and line totals, the total in EUR, font choice, saving, deleting a line and the
// print text. A tool window that stays on top; created once, hidden, and shown by adding
// an article or opening a list file.
class TBtnRightDlg final : public QDialog
{
    Q_OBJECT

public:
    // hauptfenster gives the width on every showing and the place of the first showing; it is
    // only measured, never called.
    TBtnRightDlg(Sitzung &sitzung, QWidget *hauptfenster, QWidget *parent = nullptr);

    // The shopping list: the chosen articles and their aggregated lines and total.
    Einkauf::Einkaufsliste &einkaufsliste() { return m_einkaufsliste; }
    const Einkauf::Einkaufsliste &einkaufsliste() const { return m_einkaufsliste; }
    const Sitzung &sitzung() const { return m_sitzung; }

    // Shows the aggregated lines and the total of the shopping list.
    void GesamtSumme();
    void SetzeDieTabstops();

    // The base name of the list file last saved or opened; empty before.
    QString listName() const { return m_listName; }
    // Caption and list name after a list file has been saved or opened.
    void listenDateiGesetzt(const QString &pfad);

    // The lines of RichEdit1. Setting them rewrites the whole text in one edit and keeps
    // the tab stops.
    QStringList listenZeilen() const;
    void listenZeilenSetzen(const QStringList &zeilen);

    // The total as the window shows it ("5,97", "0").
    QString gesamt() const;

    // The lines of the print text (built by the print command).
    QStringList druckText() const;
    // The font of the list, which the printout uses too.
    QFont listenSchrift() const;
    // The text colour of the list, for a printout in the same colour.
    QColor listenFarbe() const;

    // Sets the list's font (the printout follows it).
    void setzeListenSchrift(const QFont &schrift);

    // BitBtn2 stays disabled until a print preview listens to druckvorschauAnzeigen().
    void setDruckvorschauVerfuegbar(bool verfuegbar);

    // Text in the list font as the re-layout and the print rule measure it.
    int textBreite(const QString &text) const;

    // Where the window first stands: below the main window (its frame hauptfenster) without
    // covering it, and whole within frei, the screen's free area.
    static QPoint ortUnter(const QRect &hauptfenster, const QSize &groesse, const QRect &frei);

    // The "FontStyle" texts of the settings store.
    static QString stilText(const QFont &font);
    // Applies a stored style text; false (font unchanged) for a text the table does not know.
    static bool stilAnwenden(const QString &text, QFont &font);
    // Windows colour numbers: red in the lowest byte, green next, blue in the third.
    static QString farbText(const QColor &farbe);
    // The list's font and colour as the settings give them, over the ones passed in: what the
    // settings leave out (no name, no size, a system colour) stays as it was.
    static void schriftAusEinstellungen(const Einstellungsspeicher &speicher, QFont &schrift, QColor &farbe);

public Q_SLOTS:
    // An article line chosen in the catalogue joins the list; the window shows itself.
    // A line whose price is no number is refused with a message.
    void artikelHinzufuegen(const QString &zeile);
    // Asks for a list file and shows it instead of the current list.
    void listeOeffnen();
    // A new, empty list of the open database, after asking to save an unsaved one; the
    // window shows itself with the staples that are due.
    void listeNeu();
    // The font dialog for the list, and the print text handed to the preview. The dialogs
    // stand over ueber (the preview, when its font button asks), so that closing them
    // gives the keyboard back to that window rather than bringing this one to the front.
    void schriftWaehlen(QWidget *ueber = nullptr);
    void druckvorschau();
    // The list was saved or printed: the staples on it are dated today.
    void gekauft();
    // "Preisvergleich": the list against every database of the start-up folder.
    void preisvergleich();
    // Rebuilds the list for the shop of that database file, after asking to save an
    // unsaved list; the articles it lacks stay at the end without a price.
    void inLadenUebernehmen(const QString &datei);

    void FormCreate();
    void FormShow();
    void FormPaint();
    // Offers to save, discards the list and stores the settings. False when the user wanted
    // the list saved and the save failed: the window then stays open with its list.
    bool FormClose();
    void RichEdit1MouseDown(const QPoint &position);
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    // "+" and "-": one unit more or less of the marked line; at one unit "-" asks as
    // "Zeile löschen" does.
    void mengeMehr();
    void mengeWeniger();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Timer1Timer();

    void reject() override;

Q_SIGNALS:
    // The print text stands in RichEdit2; the preview rebuilds and shows itself. alsGrafik
    // tells whether its picture button is offered.
    void druckvorschauAnzeigen(bool alsGrafik);
    // The list was moved to the shop of that database file: the main window shows it, so
    // that the next article comes from the same shop.
    void ladenGewechselt(const QString &datei);

protected:
    bool event(QEvent *ereignis) override;
    bool eventFilter(QObject *objekt, QEvent *ereignis) override;
    void keyPressEvent(QKeyEvent *ereignis) override;
    void showEvent(QShowEvent *ereignis) override;
    void paintEvent(QPaintEvent *ereignis) override;

private:
    // Reads a list file into the shopping list; false when the list stayed as it was (no
    // file, unreadable, or a line whose price is no number).
    bool MarktbogenEinlesen(const QString &pfad);
    void unterHauptfenster();
    // After opening a list built in another shop than the open database: offers to move it.
    void herkunftPruefen();
    // Whether an unsaved list may be replaced: asks to save it first, as opening does.
    bool ungesichertesErsetzen();
    // The list now stands unsaved, without a file: caption, picture name, save question.
    void neueListe();
    // The copy of an unsaved list beside the settings ("Marktbogen-Liste.txt" beside
    // "Marktbogen.ini"): written after each change, removed once saved or thrown away, and
    // offered back at the next start.
    QString sicherungsPfad() const;
    void sicherungAktualisieren();
    void sicherungAnbieten();
    bool m_sicherungGemeldet = false;

    QTextEdit *RichEdit1 = nullptr;
    QTextEdit *RichEdit2 = nullptr; // hidden: the print text
    QLineEdit *Edit1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *MehrBtn = nullptr;
    QPushButton *WenigerBtn = nullptr;
    // The marked line's index in the list, or -1 after telling the user to mark one.
    int markierteZeile();
    // "+" or "-": done, and true; any other key false.
    bool mengenTaste(const QKeyEvent *taste);
    // Up, Down, Home and End move the mark through the list's lines: done, and true.
    bool markierungsTaste(const QKeyEvent *taste);
    void markiereZeile(int zeile);
    // Shows the lines with their prices in columns at the right edge (see listenSpalten).
    void spaltenSetzen();
    bool m_spaltenImGang = false;
    // The lines as the list holds them; the window may show a name cut short.
    QStringList m_volleZeilen;
    // The button of this window whose Alt letter taste is, if any.
    QPushButton *eigenerKnopf(const QKeyEvent *taste) const;
    // Marks the line whose chosen lines include zeile.
    void markiereZeileMit(const QString &zeile);
    void mengeGeaendert(const QString &zeile);
    QPushButton *VergleichBtn = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr; // hidden: the re-layout, clicked by code only
    QFrame *Bevel1 = nullptr;
    QTimer *Timer1 = nullptr;

    enum class Speichern { Gespeichert, Abgebrochen, Fehlgeschlagen };
    Speichern speichern();
    void schriftSpeichern();
    bool speichereWert(Einstellung einstellung, const QString &wert);

    Sitzung &m_sitzung;
    Einkauf::Einkaufsliste m_einkaufsliste;
    QWidget *m_hauptfenster;
    QString m_listName;
    // The shops read for the comparison, the marks of old prices and the moves.
    Einkauf::LadenSpeicher m_laeden;
    TPreisvergleichDlg *m_vergleich = nullptr;
    // Per list line: its price is older than the months set (marked "*" here and on paper).
    QList<bool> m_altePreise;
    // The print text last handed to the preview; RichEdit2 only shows it.
    QStringList m_druckText;
};
