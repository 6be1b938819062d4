// The article info panel: the picture, info text or page notice of the selected article,
// the clicks on it, and the info text commands of the menu.
#include "catalogue/textformen.h"
#include "mainwindow/tmainform.h"
#include "platform/jpeg.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "texts/infodatei.h"
#include "texts/rtf.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QTextEdit>

namespace {

// Calls back when a mouse button goes down on the watched widget.
class Mausknopf final : public QObject
{
public:
    Mausknopf(QObject *parent, std::function<void()> aktion) : QObject(parent), m_aktion(std::move(aktion)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_aktion();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_aktion;
};

bool vorhanden(const QString &pfad)
{
    return QFileInfo(pfad).isFile();
}

// The panel shows a square of its width; a photo is decoded at the smallest scale that
// still covers it. A bitmap is decoded by Qt, within Qt's limit on image memory.
struct Dekodiert
{
    QImage bild;
    QString fehler;
};

Dekodiert bildDekodieren(const QString &pfad, int kante)
{
    if (pfad.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) {
        QImageReader leser(pfad, "bmp");
        QImage bild = leser.read();
        if (bild.isNull())
            return {QImage(), leser.errorString()};
        return {bild, QString()};
    }
    Jpeg::Bild jpeg = Jpeg::lesen(pfad, QSize(kante, kante));
    return {std::move(jpeg.bild), jpeg.fehler};
}

} // namespace

void TMainForm::infoBefehleVerbinden()
{
    Image1->installEventFilter(new Mausknopf(Image1, [this] { Image1MouseDown(); }));
    RichEdit1->viewport()->installEventFilter(new Mausknopf(RichEdit1, [this] { RichEdit1MouseDown(); }));

    auto *bearbeiten = findChild<QAction *>(QStringLiteral("InfotextBearbeiten"));
    auto *neu = findChild<QAction *>(QStringLiteral("InfotextNeuErstellen"));
    bearbeiten->setEnabled(true);
    neu->setEnabled(true);
    connect(bearbeiten, &QAction::triggered, this, &TMainForm::InfotextBearbeitenClick);
    connect(neu, &QAction::triggered, this, &TMainForm::InfotextNeuErstellenClick);
}

bool TMainForm::zeigtInfotext() const
{
    return !RichEdit1->isHidden();
}

void TMainForm::ZeigInfo()
{
    const Sitzung &s = m_sitzung;
    const int zeile = ListBox1ItemIndex();
    if (zeile < 0) {
        const QString wagen = Texte::standardBild(s.Startverzeichnis);
        if (vorhanden(wagen))
            BildLaden(wagen);
        Image1->show();
        RichEdit1->hide();
        return;
    }

    const QString schluessel = Katalog::artikelSchluessel(ListBox1->item(zeile)->text());
    const Texte::InfoWahl wahl =
        Texte::infoWaehlen(s.Startverzeichnis, s.Datenbankordner, schluessel, Texte::Dateisuche());

    // The text is read before anything changes: a file that cannot be read leaves the
    // panel as it was.
    Texte::InfoText text;
    if (!wahl.infodatei.isEmpty() && !wahl.html) {
        text = Texte::infoTextLesen(wahl.infodatei);
        if (!text.ok) {
            if (m_gemeldeterFehler != wahl.infodatei) {
                m_gemeldeterFehler = wahl.infodatei;
                plattform().warnung(this, QStringLiteral("Die Datei ") + wahl.infodatei +
                                              QStringLiteral(" kann nicht gelesen werden: ") + text.ursache);
            }
            return;
        }
    }

    if (!wahl.bild.isEmpty())
        BildLaden(wahl.bild);

    RichEdit1->clear();
    // The format of the text shown before would otherwise carry over to a plain text.
    RichEdit1->setCurrentCharFormat(QTextCharFormat());
    if (wahl.html) {
        RichEdit1->setPlainText(Texte::htmlHinweis(wahl.infodatei).join(u'\n'));
        Infodatei = wahl.infodatei;
        InfoIstRtf = false;
    } else if (!wahl.infodatei.isEmpty()) {
        InfoIstRtf = text.rtf;
        if (text.rtf)
            Texte::inDokument(text.richText, *RichEdit1->document());
        else
            RichEdit1->setPlainText(text.klartext);
        Infodatei = wahl.infodatei;
    }

    const bool textDa = !RichEdit1->document()->isEmpty();
    Image1->setVisible(!textDa);
    RichEdit1->setVisible(textDa);
}

bool TMainForm::BildLaden(const QString &pfad)
{
    const QFileInfo info(pfad);
    const int breite = Image1->width();
    if (pfad != m_bildPfad || info.lastModified() != m_bildZeit || info.size() != m_bildGroesse) {
        Dekodiert neu = bildDekodieren(pfad, breite);
        if (neu.bild.isNull()) {
            // The panel keeps the picture it shows; the same broken file is told once.
            if (m_gemeldeterFehler != pfad) {
                m_gemeldeterFehler = pfad;
                plattform().meldung(this, QStringLiteral("Das Bild ") + pfad +
                                              QStringLiteral(" kann nicht gelesen werden: ") + neu.fehler);
            }
            return false;
        }
        m_bildPfad = pfad;
        m_bildZeit = info.lastModified();
        m_bildGroesse = info.size();
        m_bild = std::move(neu.bild);
        m_bildBreite = -1;
    }
    if (m_gemeldeterFehler == pfad)
        m_gemeldeterFehler.clear();
    Image1->resize(breite, std::max(1, breite - 15));
    if (breite != m_bildBreite) {
        // A plain stretch to a square; the label stretches it again to its own size.
        Image1->setPixmap(
            QPixmap::fromImage(m_bild.scaled(breite, breite, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        m_bildBreite = breite;
    }
    return true;
}

void TMainForm::Image1MouseDown()
{
    // The viewer gets the picture file decoded again at screen size rather than the
    // panel's small copy; the copy serves when the file has gone meanwhile.
    QPixmap bild = Image1->pixmap();
    if (!m_bildPfad.isEmpty() && vorhanden(m_bildPfad)) {
        const Dekodiert gross = bildDekodieren(m_bildPfad, 1024);
        if (!gross.bild.isNull())
            bild = QPixmap::fromImage(gross.bild);
    }
    Q_EMIT bildAnzeigen(bild);
}

void TMainForm::RichEdit1MouseDown()
{
    if (!Infodatei.isEmpty() && vorhanden(Infodatei) && Texte::istHtmlSeite(Infodatei))
        MyExecuteFile(Infodatei);
}

bool TMainForm::MyExecuteFile(const QString &datei)
{
    if (plattform().mitDesktopOeffnen(datei))
        return true;
    plattform().warnung(this, QStringLiteral("Datei: ") + datei + QStringLiteral(" kann nicht geöffnet werden"));
    return false;
}

void TMainForm::InfotextBearbeitenClick()
{
    Texte::InfotextAuftrag auftrag;
    auftrag.neu = false;
    auftrag.infodatei = Infodatei;
    auftrag.infoLeer = RichEdit1->document()->isEmpty();
    Q_EMIT infotextBearbeiten(auftrag);
}

void TMainForm::InfotextNeuErstellenClick()
{
    const Sitzung &s = m_sitzung;
    Texte::InfotextAuftrag auftrag;
    auftrag.neu = true;
    // A new text belongs to the selected article: it is proposed under the article's key,
    // where the panel will find it.
    const int zeile = ListBox1ItemIndex();
    const QString name =
        zeile >= 0 ? Katalog::artikelSchluessel(ListBox1->item(zeile)->text()) : QStringLiteral("Produkt");
    auftrag.vorschlag = s.Startverzeichnis + ComboBox2->currentText() + u'/' + name + QStringLiteral(".txt");
    Q_EMIT infotextBearbeiten(auftrag);
}

void TMainForm::infotextGeschrieben(const QString &)
{
    ZeigInfo();
}
