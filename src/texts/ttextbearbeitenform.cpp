/*
 * Edits an info text in a modal dialog and writes it to a file, either over the one it came from
 * or under a name the user chooses. ausfuehren() keeps the task, FormPaint() fills the editor and
 * can call the dialog off, and SpeichernButtonClick() picks the path and leaves the writing to
 * schreiben(). The document's modified flag links these steps: loading and saving clear it, and
 * while it is set reject() asks before it drops the changes.
 */
#include "texts/ttextbearbeitenform.h"

#include "catalogue/sicheresschreiben.h"
#include "platform/plattform.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// neuerModus() tells the mode from the window title, so these texts are more than captions: the
// title for editing must not contain the one for a new text.
const QString TitelBearbeiten = QStringLiteral("Produkt-Infotext bearbeiten");
const QString TitelNeu = QStringLiteral("Produkt-Infotext neu erstellen");
} // namespace

TTextBearbeitenForm::TTextBearbeitenForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TextBearbeitenForm"));
    setWindowTitle(TitelBearbeiten);
    QFont fensterSchrift(QStringLiteral("Arial"));
    fensterSchrift.setPointSize(8);
    setFont(fensterSchrift);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab goes into the text as a character; the focus does not move on.
    RichEdit1->setTabChangesFocus(false);
    RichEdit1->setAcceptRichText(false);
    QFont textSchrift = fensterSchrift;
    textSchrift.setBold(true);
    RichEdit1->setFont(textSchrift);
    QPalette farben = RichEdit1->palette();
    farben.setColor(QPalette::Text, Qt::black);
    RichEdit1->setPalette(farben);

    SpeichernButton = new QPushButton(QStringLiteral("Speichern"), this);
    SpeichernButton->setObjectName(QStringLiteral("SpeichernButton"));
    SpeichernButton->setDefault(true);
    SpeichernButton->setAutoDefault(true);
    Button2 = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);

    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(SpeichernButton);
    knoepfe->addWidget(Button2);
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(6, 6, 6, 6);
    spalte->addWidget(RichEdit1, 1);
    spalte->addLayout(knoepfe);

    connect(SpeichernButton, &QPushButton::clicked, this, &TTextBearbeitenForm::SpeichernButtonClick);
    connect(Button2, &QPushButton::clicked, this, &TTextBearbeitenForm::reject);

    resize(347, 272);
}

void TTextBearbeitenForm::ausfuehren(const Texte::InfotextAuftrag &auftrag)
{
    m_auftrag = auftrag;
    // Only an existing text is loaded; for a new one FormPaint() just empties the editor.
    m_ladeAuftrag = !auftrag.neu;
    setWindowTitle(auftrag.neu ? TitelNeu : TitelBearbeiten);
    if (!FormPaint())
        return;
    RichEdit1->setFocus();
    plattform().ausfuehren(this);
}

bool TTextBearbeitenForm::neuerModus() const
{
    return windowTitle().contains(TitelNeu);
}

// Prepares the text before the dialog shows; false when there is nothing to edit.
bool TTextBearbeitenForm::FormPaint()
{
    if (m_ladeAuftrag) {
        // The task is loaded once: a further call would leave the text in the editor alone, for
        // neuerModus() is false then.
        m_ladeAuftrag = false;
        const QString &datei = m_auftrag.infodatei;
        if (m_auftrag.infoLeer || datei.isEmpty()) {
            plattform().information(this, QStringLiteral("Kein Produkt-Infotext vorhanden!"));
            return false;
        }
        // A page keeps its file format: its source is edited as plain text.
        const Texte::InfoText info = Texte::infoTextLesen(datei, Texte::istHtmlSeite(datei));
        if (!info.ok) {
            plattform().warnung(this, QStringLiteral("Die Datei ") + datei +
                                          QStringLiteral(" kann nicht gelesen werden: ") + info.ursache);
            return false;
        }
        m_rtf = info.rtf;
        RichEdit1->setAcceptRichText(m_rtf);
        leeren();
        if (m_rtf)
            Texte::inDokument(info.richText, *RichEdit1->document());
        else
            RichEdit1->setPlainText(info.klartext);
    } else if (neuerModus()) {
        leeren();
    }
    // Filling the document can set the flag, so it is reset last; otherwise reject() would ask
    // about a text the user never touched.
    RichEdit1->document()->setModified(false);
    return true;
}

// A new text starts in the editor's own font: the format at the end of the text edited
// before would otherwise carry over to what the user types.
void TTextBearbeitenForm::leeren()
{
    RichEdit1->clear();
    RichEdit1->setCurrentCharFormat(QTextCharFormat());
}

void TTextBearbeitenForm::SpeichernButtonClick()
{
    // An existing text goes back to its own file without a question; the dialog stays open if the
    // writing fails.
    if (!neuerModus()) {
        if (schreiben(m_auftrag.infodatei))
            accept();
        return;
    }
    const std::optional<QString> gewaehlt =
        plattform().dateiSpeichern(this, QStringLiteral("Produkt-Infotext speichern"), m_auftrag.vorschlag,
                                   QStringLiteral("Textdateien (*.txt *.TXT)"));
    // Without a name the text stays in the editor.
    if (!gewaehlt)
        return;
    QString pfad = *gewaehlt;
    const QString name = QFileInfo(pfad).fileName();
    // Only the part after the folder is searched, so a dot in a folder name does not count.
    // "Liste" becomes "Liste.txt", "Liste.doc" becomes "Liste.doc.txt" and "Liste.TXT" stays.
    const qsizetype punkt = name.lastIndexOf(u'.');
    if (punkt < 0 || !name.mid(punkt).toLower().contains(QLatin1String(".txt")))
        pfad += QStringLiteral(".txt");
    // The question is asked for the final name, as the added extension may lead to another file
    // than the one chosen.
    if (QFileInfo::exists(pfad) &&
        !plattform().frage(this, QStringLiteral("Die Datei ") + pfad +
                                     QStringLiteral(" ist bereits vorhanden. Soll sie ersetzt werden?")))
        return;
    if (schreiben(pfad))
        accept();
}

// Turns the document into bytes, writes them and returns true only if both worked. On failure the
// user is told the cause, the modified flag stays as it was and no signal goes out.
bool TTextBearbeitenForm::schreiben(const QString &pfad)
{
    QByteArray bytes;
    if (m_rtf) {
        bytes = Texte::rtfSchreiben(Texte::ausDokument(*RichEdit1->document()));
    } else {
        QString ursache;
        const std::optional<QByteArray> klartext = Texte::klartextBytes(RichEdit1->toPlainText(), ursache);
        if (!klartext) {
            plattform().information(this, QStringLiteral("Die Datei ") + pfad +
                                              QStringLiteral(" wurde nicht gespeichert: ") + ursache + u'.');
            return false;
        }
        bytes = *klartext;
    }
    const Katalog::SchreibErgebnis ergebnis = Katalog::schreibeSicher(pfad, bytes);
    if (!ergebnis) {
        plattform().warnung(this, QStringLiteral("Die Datei ") + pfad +
                                      QStringLiteral(" konnte nicht gespeichert werden: ") + ergebnis.ursache);
        return false;
    }
    RichEdit1->document()->setModified(false);
    Q_EMIT infotextGeschrieben(pfad);
    return true;
}

// Cancel, Escape and the window's close button end up here, and a refused question keeps the
// dialog open; accept() after saving does not pass through.
void TTextBearbeitenForm::reject()
{
    if (RichEdit1->document()->isModified() &&
        !plattform().frage(this, QStringLiteral("Die Änderungen am Produkt-Infotext verwerfen?")))
        return;
    QDialog::reject();
}
