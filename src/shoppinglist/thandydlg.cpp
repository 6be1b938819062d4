/*
 * Turns a shopping list into text for a phone and shows it as QR codes, one part at a time, beside
 * the same text for copying or saving. zeigen collects shop, date, lines and group names, has the
 * plain and the Markdown form built from them and hands both to the one dialog kept under the list
 * window. setzeText stores them, cuts the plain text into parts and shows the first; the paging
 * buttons then move m_teil through zeigeTeil. Copying and saving use the stored strings, so they
 * give the whole text and not just the part on screen.
 */
#include "shoppinglist/thandydlg.h"

#include "catalogue/sicheresschreiben.h"
#include "catalogue/textdatei.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/einkaufsliste.h"
#include "shoppinglist/handycode.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The code is drawn about this wide: large enough for a phone held at arm's length to
// the screen, small enough to fit beside the list on a laptop.
constexpr int CodeBreite = 360;

QPushButton *knopf(const QString &text, const char *name, QWidget *parent)
{
    auto *k = new QPushButton(text, parent);
    k->setObjectName(QLatin1StringView(name));
    // Push buttons in a QDialog are auto-default, so Enter would press one of them; switched off,
    // a stray Enter starts no copy or save.
    k->setAutoDefault(false);
    return k;
}

} // namespace

THandyDlg::THandyDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HandyDlg"));
    setWindowTitle(QStringLiteral("Aufs Handy"));

    auto *hinweis = new QLabel(
        QStringLiteral("Mit der Kamera des Handys scannen – ohne Netz und ohne Konto. Bei mehreren Codes jeden "
                       "nacheinander."),
        this);
    hinweis->setObjectName(QStringLiteral("HinweisLabel"));
    hinweis->setWordWrap(true);

    CodeBild = new QLabel(this);
    CodeBild->setObjectName(QStringLiteral("CodeBild"));
    CodeBild->setAlignment(Qt::AlignCenter);
    CodeBild->setMinimumSize(CodeBreite, CodeBreite);
    // The code needs its white quiet zone whatever the desktop's colours.
    CodeBild->setAutoFillBackground(true);
    // palette() gives a copy, so the white takes effect only once it is set back on the label.
    QPalette weiss = CodeBild->palette();
    weiss.setColor(QPalette::Window, Qt::white);
    CodeBild->setPalette(weiss);

    TeilLabel = new QLabel(this);
    TeilLabel->setObjectName(QStringLiteral("TeilLabel"));
    TeilLabel->setAlignment(Qt::AlignCenter);
    QFont gross = TeilLabel->font();
    gross.setBold(true);
    // Relative to the desktop's font size, so a 10 point font becomes 14 point.
    gross.setPointSizeF(gross.pointSizeF() * 1.4);
    TeilLabel->setFont(gross);
    ZurueckBtn = knopf(QStringLiteral("◀ &Zurück"), "ZurueckBtn", this);
    WeiterBtn = knopf(QStringLiteral("&Weiter ▶"), "WeiterBtn", this);

    TextFeld = new QPlainTextEdit(this);
    TextFeld->setObjectName(QStringLiteral("TextFeld"));
    TextFeld->setReadOnly(true);
    // Each line of the list stays one line here; long ones scroll sideways.
    TextFeld->setLineWrapMode(QPlainTextEdit::NoWrap);

    KopierenBtn = knopf(QStringLiteral("In die &Zwischenablage"), "KopierenBtn", this);
    TextSpeichernBtn = knopf(QStringLiteral("Als &Text speichern …"), "TextSpeichernBtn", this);
    MarkdownSpeichernBtn = knopf(QStringLiteral("Als &Markdown speichern …"), "MarkdownSpeichernBtn", this);
    SchliessenBtn = knopf(QStringLiteral("&Schließen"), "SchliessenBtn", this);

    auto *blaettern = new QHBoxLayout;
    blaettern->addWidget(ZurueckBtn);
    blaettern->addWidget(TeilLabel, 1);
    blaettern->addWidget(WeiterBtn);
    auto *links = new QVBoxLayout;
    links->addWidget(CodeBild, 1);
    links->addLayout(blaettern);
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(hinweis);
    rechts->addWidget(TextFeld, 1);
    rechts->addWidget(KopierenBtn);
    rechts->addWidget(TextSpeichernBtn);
    rechts->addWidget(MarkdownSpeichernBtn);
    rechts->addWidget(SchliessenBtn);
    auto *haupt = new QHBoxLayout(this);
    // All spare width goes to the text side, while the code side keeps to the width it needs.
    haupt->addLayout(links, 0);
    haupt->addLayout(rechts, 1);

    connect(ZurueckBtn, &QPushButton::clicked, this, &THandyDlg::ZurueckBtnClick);
    connect(WeiterBtn, &QPushButton::clicked, this, &THandyDlg::WeiterBtnClick);
    connect(KopierenBtn, &QPushButton::clicked, this, &THandyDlg::KopierenBtnClick);
    connect(TextSpeichernBtn, &QPushButton::clicked, this, &THandyDlg::TextSpeichernBtnClick);
    connect(MarkdownSpeichernBtn, &QPushButton::clicked, this, &THandyDlg::MarkdownSpeichernBtnClick);
    connect(SchliessenBtn, &QPushButton::clicked, this, &QDialog::close);
    resize(760, 460);
}

namespace {

// Gathers what both text forms are built from. Shop name and file are replaced together when the
// list has no shop file yet, so heading and group names come from the same database.
Einkauf::HandyEingaben handyEingaben(const Sitzung &sitzung, const Einkauf::Einkaufsliste &liste)
{
    // The list's own shop names its groups, also after another database was opened.
    Einkauf::Laden laden = liste.laden();
    if (laden.datei.isEmpty())
        laden = {sitzung.Datenbankname(), sitzung.Datenbankdatei};

    Einkauf::HandyEingaben eingaben;
    eingaben.laden = laden.name;
    eingaben.datum = plattform().heute();
    eingaben.ChosenLines = liste.gewaehlteZeilen();
    // Without its database the list still goes to the phone, under one heading.
    if (!laden.datei.isEmpty()) {
        const Katalog::LeseErgebnis datenbank = Katalog::leseTextdatei(laden.datei);
        if (datenbank.ok)
            eingaben.gruppen = Einkauf::gruppenNamen(datenbank.zeilen);
    }
    return eingaben;
}

} // namespace

// An error in building the text is not reported here; zeigen is the path that shows it to the
// user.
QString THandyDlg::text(const Sitzung &sitzung, const Einkauf::Einkaufsliste &liste)
{
    if (liste.istLeer())
        return {};
    return Einkauf::handyText(handyEingaben(sitzung, liste)).text;
}

void THandyDlg::zeigen(QWidget *listenfenster, const Sitzung &sitzung, const Einkauf::Einkaufsliste &liste)
{
    if (liste.istLeer()) {
        plattform().information(listenfenster, QStringLiteral("Der Marktbogen ist leer."));
        return;
    }
    // Both forms are built from one set of inputs, so they agree on date, lines and groups.
    const Einkauf::HandyEingaben eingaben = handyEingaben(sitzung, liste);
    const Einkauf::HandyErgebnis text = Einkauf::handyText(eingaben);
    const Einkauf::HandyErgebnis markdown = Einkauf::handyText(eingaben, Einkauf::HandyForm::Markdown);
    // Decided before the dialog is looked up: a list that fails leaves an already open dialog with
    // its earlier content.
    if (!text.ok()) {
        plattform().meldung(listenfenster, *text.fehler);
        return;
    }

    // An empty name matches any THandyDlg, and only direct children count. The dialog belongs to
    // the list window, so a second call refills the one from the first.
    auto *dialog = listenfenster->findChild<THandyDlg *>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog)
        dialog = new THandyDlg(listenfenster);
    const QString name = eingaben.laden.isEmpty() ? QStringLiteral("Marktbogen") : eingaben.laden;
    // Startverzeichnis and name are joined as they stand, so the directory has to bring its own
    // trailing separator. The extension is left off because the two save buttons add different
    // ones.
    dialog->setzeText(text.text, markdown.text, sitzung.Startverzeichnis + name + QStringLiteral(" fürs Handy"));
    plattform().zeigen(dialog);
}

// m_teile must be replaced before zeigeTeil runs, since that method checks its index against it
// and draws from it. With a single part the paging row is hidden.
void THandyDlg::setzeText(const QString &text, const QString &markdown, const QString &dateiVorschlag)
{
    m_text = text;
    m_markdown = markdown;
    m_vorschlag = dateiVorschlag;
    m_teile = Einkauf::handyTeile(text);
    TextFeld->setPlainText(text);
    const bool mehrere = m_teile.size() > 1;
    ZurueckBtn->setVisible(mehrere);
    WeiterBtn->setVisible(mehrere);
    TeilLabel->setVisible(mehrere);
    zeigeTeil(0);
}

void THandyDlg::zeigeTeil(int teil)
{
    // An index outside the parts is ignored, which lets the two paging slots pass m_teil - 1 or
    // m_teil + 1 unchecked.
    if (teil < 0 || teil >= m_teile.size())
        return;
    m_teil = teil;
    const QByteArray daten = m_teile[teil].toUtf8();
    const int module = Einkauf::qrModule(daten);
    // The width is shared among the modules plus 8, four for the quiet zone on either side: 57
    // modules give 360 / 65 = 5. The inner max keeps the divisor above zero; the outer one holds
    // the result at 2 or more, as with 177 modules, where 360 / 185 would give 1.
    const QImage bild = Einkauf::qrBild(daten, std::max(2, CodeBreite / std::max(1, module + 8)));
    CodeBild->setPixmap(QPixmap::fromImage(bild));
    // teil counts from 0 and the label from 1, so the first of two parts reads "1/2".
    TeilLabel->setText(QStringLiteral("%1/%2").arg(teil + 1).arg(m_teile.size()));
    ZurueckBtn->setEnabled(teil > 0);
    WeiterBtn->setEnabled(teil + 1 < m_teile.size());
}

void THandyDlg::ZurueckBtnClick()
{
    zeigeTeil(m_teil - 1);
}

void THandyDlg::WeiterBtnClick()
{
    zeigeTeil(m_teil + 1);
}

void THandyDlg::KopierenBtnClick()
{
    QApplication::clipboard()->setText(m_text);
}

void THandyDlg::TextSpeichernBtnClick()
{
    speichern(m_text, QStringLiteral("Textdateien (*.txt)"), QStringLiteral(".txt"));
}

void THandyDlg::MarkdownSpeichernBtnClick()
{
    speichern(m_markdown, QStringLiteral("Markdown (*.md)"), QStringLiteral(".md"));
}

// Shared by both save buttons: inhalt is the stored form, and endung serves for the suggested name
// as well as for a name typed without an extension.
void THandyDlg::speichern(const QString &inhalt, const QString &filter, const QString &endung)
{
    const std::optional<QString> gewaehlt = plattform().dateiSpeichern(
        this, QStringLiteral("Marktbogen fürs Handy speichern"), m_vorschlag + endung, filter);
    // No value means that no file was chosen, which ends quietly without a message.
    if (!gewaehlt)
        return;
    QString pfad = *gewaehlt;
    // "Liste" becomes "Liste.txt", while a name that already has an extension keeps it, even if it
    // differs from endung.
    if (QFileInfo(pfad).suffix().isEmpty())
        pfad += endung;
    const Katalog::SchreibErgebnis ergebnis = Katalog::schreibeSicher(pfad, inhalt.toUtf8());
    if (!ergebnis)
        plattform().warnung(
            this, QStringLiteral("Die Datei %1 konnte nicht gespeichert werden: %2").arg(pfad, ergebnis.ursache));
}
