// The article info panel: the picture, info text or page notice of the selected article,
// the clicks on it, and the info text commands of the menu.
#include "catalogue/textformen.h"
#include "mainwindow/infolader.h"
#include "mainwindow/tmainform.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "texts/infodatei.h"
#include "texts/rtf.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTextCharFormat>
#include <QTextCursor>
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

// Exactly one of the two stands in the panel: the text when there is one.
void textOderBild(QLabel *bild, QTextEdit *text)
{
    const bool textDa = !text->document()->isEmpty();
    bild->setVisible(!textDa);
    text->setVisible(textDa);
}

void textLeeren(QTextEdit *text)
{
    text->clear();
    // The format of the text shown before would otherwise carry over to a plain text.
    text->setCurrentCharFormat(QTextCharFormat());
}

} // namespace

InfoLader &TMainForm::infoLader()
{
    // Made at first use: the window loads its first group, and with it "wagen.jpg", while
    // it is being built.
    if (!m_infoLader) {
        m_infoLader = new InfoLader(this);
        connect(m_infoLader, &InfoLader::bildGeladen, this, &TMainForm::bildGeladen);
        connect(m_infoLader, &InfoLader::textGeladen, this, &TMainForm::textGeladen);
    }
    return *m_infoLader;
}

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
    // Whatever is still on its way for the article selected before is not shown any more.
    infoLader().neueAnfrage();
    m_bildNachText.clear();
    const int zeile = ListBox1ItemIndex();
    if (zeile < 0) {
        const QString wagen = Texte::standardBild(s.Startverzeichnis);
        if (vorhanden(wagen))
            BildLaden(wagen);
        Image1->show();
        RichEdit1->hide();
        return;
    }

    const QString schluessel = Katalog::artikelSchluessel(artikelEintragVon(zeile));
    const Texte::InfoWahl wahl =
        Texte::infoWaehlen(s.Startverzeichnis, s.Datenbankordner(), schluessel, Texte::Dateisuche());

    if (!wahl.infodatei.isEmpty() && !wahl.html) {
        // The text is read first and the picture loaded after it: a text that cannot be
        // read leaves the panel as it was.
        m_bildNachText = wahl.bild;
        infoLader().textLaden(wahl.infodatei);
        return;
    }

    if (!wahl.bild.isEmpty())
        BildLaden(wahl.bild);
    textLeeren(RichEdit1);
    if (wahl.html) {
        RichEdit1->setPlainText(Texte::htmlHinweis(wahl.infodatei).join(u'\n'));
        Infodatei = wahl.infodatei;
        InfoIstRtf = false;
    }
    textOderBild(Image1, RichEdit1);
}

void TMainForm::textGeladen(quint64, const QString &pfad, const Texte::InfoText &text)
{
    if (!text.ok) {
        if (m_gemeldeterFehler != pfad) {
            m_gemeldeterFehler = pfad;
            plattform().warnung(this, QStringLiteral("Die Datei ") + pfad +
                                          QStringLiteral(" kann nicht gelesen werden: ") + text.ursache);
        }
        return;
    }
    if (!m_bildNachText.isEmpty())
        BildLaden(m_bildNachText);

    textLeeren(RichEdit1);
    InfoIstRtf = text.rtf;
    if (text.rtf)
        Texte::inDokument(text.richText, *RichEdit1->document());
    else
        RichEdit1->setPlainText(text.klartext);
    if (text.gekuerzt) {
        // Above the text, where it is seen before the scroll bar tells how little of the
        // file this is.
        QTextCursor cursor(RichEdit1->document());
        cursor.insertBlock();
        cursor.movePosition(QTextCursor::Start);
        QTextCharFormat hinweis;
        hinweis.setFontItalic(true);
        cursor.insertText(Texte::kuerzungsHinweis(text.dateiGroesse), hinweis);
    }
    Infodatei = pfad;
    textOderBild(Image1, RichEdit1);
}

bool TMainForm::BildLaden(const QString &pfad)
{
    const int breite = Image1->width();
    Image1->resize(breite, std::max(1, breite - 15));
    if (std::optional<QImage> bild = infoLader().gespeichert(pfad, breite)) {
        bildZeigen(pfad, *bild);
        return true;
    }
    infoLader().bildLaden(pfad, breite);
    return false;
}

void TMainForm::bildGeladen(quint64, const QString &pfad, const QImage &bild, const QString &fehler)
{
    if (bild.isNull()) {
        // The panel keeps the picture it shows; the same broken file is told once.
        if (m_gemeldeterFehler != pfad) {
            m_gemeldeterFehler = pfad;
            plattform().warnung(this, QStringLiteral("Das Bild ") + pfad +
                                          QStringLiteral(" kann nicht gelesen werden: ") + fehler);
        }
        return;
    }
    bildZeigen(pfad, bild);
}

void TMainForm::bildZeigen(const QString &pfad, const QImage &bild)
{
    if (m_gemeldeterFehler == pfad)
        m_gemeldeterFehler.clear();
    m_bildPfad = pfad;
    if (bild.cacheKey() != m_bildKennung) {
        Image1->setPixmap(QPixmap::fromImage(bild));
        m_bildKennung = bild.cacheKey();
    }
}

void TMainForm::Image1MouseDown()
{
    // The viewer gets the picture file decoded again at screen size rather than the
    // panel's small copy; the copy serves when the file has gone meanwhile.
    QPixmap bild = Image1->pixmap();
    if (!m_bildPfad.isEmpty() && vorhanden(m_bildPfad)) {
        const InfoLader::Dekodiert gross = InfoLader::dekodieren(m_bildPfad, 1024);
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
    const QString name = zeile >= 0 ? Katalog::artikelSchluessel(artikelEintragVon(zeile)) : QStringLiteral("Produkt");
    auftrag.vorschlag = s.Startverzeichnis + ComboBox2->currentText() + u'/' + name + QStringLiteral(".txt");
    Q_EMIT infotextBearbeiten(auftrag);
}

void TMainForm::infotextGeschrieben(const QString &)
{
    ZeigInfo();
}
