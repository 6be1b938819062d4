#pragma once

#include "preview/ausdruck.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QPicture;
class Seitenansicht;
class QFrame;
class QLabel;
class QPushButton;
class TMyPrinter;
struct Sitzung;

// "Druckvorschau": fills the page printer from the print text of the shopping list in one
// of the layouts DIN A6, A5 or A4, shows it page by page, prints it (also double-sided)
// and saves the pages as one JPEG picture. Created once, hidden; the list window's print
// button hands over the print text and shows it.
class TVorschauDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit TVorschauDlg(Sitzung &sitzung, QWidget *parent = nullptr);
    ~TVorschauDlg() override;

    // The components, public like a form's, so that the list window, main() and the tests
    // can reach them.
    QFrame *Bevel1 = nullptr;
    TMyPrinter *MyPrinter1 = nullptr;
    QLabel *Image1 = nullptr; // never shown: the pages are rendered straight into the picture
    QLabel *Label1 = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *A6Btn = nullptr;
    QPushButton *A5Btn = nullptr;
    QPushButton *A4Btn = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QCheckBox *DoppelseitigCheckBox = nullptr;
    QPushButton *GrafikAnsehenBitBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QPushButton *OKBtn = nullptr;
    // The readable view of the page, its zoom, and the cut stack of DIN A6 pages.
    Seitenansicht *Ansicht = nullptr;
    QPushButton *ZoomKleinerBtn = nullptr;
    QPushButton *ZoomGroesserBtn = nullptr;
    QLabel *ZoomLabel = nullptr;
    QPushButton *SeitenbreiteBtn = nullptr;
    QPushButton *GanzeSeiteBtn = nullptr;
    QCheckBox *VierJeBlattCheckBox = nullptr;
    QCheckBox *ZweiJeBlattCheckBox = nullptr;
    QLabel *BlattLabel = nullptr;
    // A line about the picture, where a message was already shown for this list.
    QLabel *HinweisLabel = nullptr;

    // The chosen layout: the layout handlers keep exactly one set.
    bool PapierformatA6 = true;
    bool PapierformatA5 = false;
    bool PapierformatA4 = false;
    // Page count of the previous build, written into the page lines.
    int GesamtSeiten = 0;
    // Set when a new print text is handed over; the build that follows clears it.
    bool VorschauNeuAufbauen = false;
    // Set by the page buttons so that the paint they cause does not rebuild.
    bool Blaettern = false;

    // What the list window hands over before it shows the dialog: the lines of its print
    // text, the font and text colour of the list (the printout uses both) and the list
    // name the picture is named after (empty: "ohneName").
    void setzeDrucktext(const QStringList &zeilen, const QFont &schrift, const QColor &farbe = Qt::black);
    void setzeListenname(const QString &name) { m_listenname = name; }
    // The list window's print command in one call: the print text, the picture button by
    // the switch, the rebuild flag, and the dialog shown (not modal).
    void zeigeDruckvorschau(const QStringList &zeilen, const QFont &schrift, const QString &listenname, bool alsGrafik,
                            const QColor &farbe = Qt::black);

    // The print dialog. The default shows the desktop's print dialog through the platform
    // seam; tests replace it. Returns false when the user cancelled.
    std::function<bool(QWidget *)> druckDialog;
    // The name of the desktop's default printer, for the message when the printer in use
    // has none; tests replace it.
    std::function<QString()> standardDrucker;
    // The list's text for the phone, asked for only when the setting puts its QR code on
    // the printout's last page; empty: no code.
    std::function<QString()> handyText;

    // The picture file the export writes and the view button opens.
    QString grafikPfad() const;
    // The printout's pages 1 to 10 as the preview draws them at 100 %, one below the other.
    QImage seitenBild();

    // The layout parameters in force, scaled to the printer's resolution.
    Vorschau::LayoutParameter layout() const;
    // The page of the layout on paper, in millimetres.
    QSizeF seitenMm() const;
    // The sides the cut stack prints: four DIN A6 pages on each, with light cut marks.
    QList<QPicture> schnittBlaetter(bool doppelseitig) const;
    // DIN A6 pages go to the printer four to a sheet.
    bool alsSchnittbogen() const;
    // DIN A5 pages go to the printer two to a sheet turned to landscape.
    bool zweiJeBlatt() const;
    // Those sheets: pages 1 and 2 side by side on the first, and so on.
    QList<QPicture> zweiSeitenBlaetter() const;
    // Shows page n (1-based) like the page buttons; nothing for a page out of range.
    void zeigeSeite(quint32 seite);

public Q_SLOTS:
    void FormPaint();
    void A6BtnClick();
    void A5BtnClick();
    void A4BtnClick();
    void OKBtnClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn2Click();
    void BitBtn1Click();
    void CancelBtnClick();
    void GrafikAnsehenBitBtnClick();
    void KopierInBitmap();
    void VierJeBlattCheckBoxClick();
    void ZweiJeBlattCheckBoxClick();

Q_SIGNALS:
    // The font button: the list window runs its font dialog and then its print command
    // (which hands over a new print text); main() connects both.
    void schriftWaehlen();
    // A list font above 12 points was set back to 12 for the printout; the list follows.
    void listenSchriftBegrenzt(const QFont &schrift);
    // The printer took the whole printout.
    void gedruckt();

protected:
    void keyPressEvent(QKeyEvent *ereignis) override;

private:
    void layoutAnwenden(Vorschau::Papierformat format);
    // The QR code of the phone text under the last line of the last page, where the setting
    // asks for it, the text fits one code and the code fits the page.
    void handyCodeZeichnen();
    void layoutAusEinstellung();
    void seitenLabel();
    void blattLabel();
    bool papierIstA4() const;
    void vierJeBlattAusEinstellung();

    Sitzung &m_sitzung;
    QStringList m_drucktext;
    QFont m_schrift;
    QColor m_farbe = Qt::black;
    QString m_listenname;
    Vorschau::Papierformat m_format = Vorschau::Papierformat::A6;
    // A build runs: a message it shows lets the desktop repaint this dialog, and that
    // paint must not start the same build again inside the first.
    bool m_baueAuf = false;
    // The picture files whose list was already told (by a message) that only ten pages go
    // into the picture, or that the picture could not be saved.
    QSet<QString> m_zehnSeitenGesagt;
    QSet<QString> m_speichernGesagt;
    // A message once per list, afterwards a line in the dialog.
    void bildHinweis(QSet<QString> &gesagt, const QString &text, bool warnung);
    // The bitmap each page of the picture is drawn into, kept between exports.
    QImage m_seitenPuffer;
};
