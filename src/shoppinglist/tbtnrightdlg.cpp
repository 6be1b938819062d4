#include "shoppinglist/tbtnrightdlg.h"

#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_einheit.h"
#include "shoppinglist/kern_einkaufsliste.h"
#include "shoppinglist/kern_listendatei.h"
#include "shoppinglist/thandydlg.h"
#include "shoppinglist/tpreisvergleichdlg.h"
#include "shoppinglist/tstammdlg.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The save dialog offers list files only; Qt writes its filters with ";;".
const QString SpeichernFilterQt = QStringLiteral("Textdateien (*.TXT)");

// The open dialog offers list files first and every file second.
const QString OeffnenFilterQt = QStringLiteral("Textdateien (*.TXT);;Alle Dateien (*)");

// Left tab stops of the list in points, where the "]" after the placement number and the
// name stand; the price columns are placed from the window's width (listenSpalten). Stops
// beyond the last one follow every half inch.
constexpr int ListenTabs[] = {50, 70, 80};
constexpr int StandardTabAbstand = 36;
constexpr int DruckTab = 50;

qreal punkteInPixel(const QWidget *w, int punkte)
{
    return punkte * w->logicalDpiX() / 72.0;
}

// Paragraph tab stops for the whole text, kept by every later rewrite of the lines.
void setzeTabs(QTextEdit *edit, std::initializer_list<int> punkte)
{
    QList<QTextOption::Tab> tabs;
    for (const int p : punkte)
        tabs << QTextOption::Tab(punkteInPixel(edit, p), QTextOption::LeftTab);
    QTextBlockFormat format;
    format.setTabPositions(tabs);
    QTextCursor alles(edit->document());
    alles.select(QTextCursor::Document);
    alles.mergeBlockFormat(format);
}

void setzeStandardTabAbstand(QTextEdit *edit)
{
    QTextOption option = edit->document()->defaultTextOption();
    option.setTabStopDistance(punkteInPixel(edit, StandardTabAbstand));
    edit->document()->setDefaultTextOption(option);
}

// Replaces the whole text in one edit, keeping the paragraph format (the tab stops) of
// the first line: the list is rewritten after every change, and a line-by-line edit
// would lay out the document once per line.
void setzeText(QTextEdit *edit, const QStringList &zeilen)
{
    QTextDocument *doc = edit->document();
    const QTextBlockFormat format = doc->begin().blockFormat();
    QTextCursor c(doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockFormat(format);
    c.setCharFormat(QTextCharFormat());
    c.insertText(zeilen.join(u'\n'));
    c.endEditBlock();
}

// Every style property set explicitly, so that the list does not inherit the bold of
// the window's own font.
QFont festgelegt(QFont f)
{
    f.setFamily(f.family());
    f.setBold(f.bold());
    f.setItalic(f.italic());
    f.setUnderline(f.underline());
    f.setStrikeOut(f.strikeOut());
    return f;
}

// One line of the list as the window shows it: the prices right-aligned in two columns at
// the right edge, and a name too long for the room before them cut with "…", so that a long
// name never pushes its price out of sight.
struct Spaltenzeile
{
    QString text;
    QList<QTextOption::Tab> tabs;
};

QList<Spaltenzeile> listenSpalten(const QStringList &zeilen, const QFontMetricsF &fm, const QList<qreal> &linkeStops,
                                  qreal rechts)
{
    const QString Stern = QStringLiteral(" *");
    // The price fields bring blanks of their own in front; the columns keep them, so that a
    // marked line reads as the list holds it.
    const qreal luecke = fm.horizontalAdvance(QStringLiteral("  "));
    // The widest unit price and the widest line total decide where the columns begin.
    qreal einzel = 0, gesamt = 0;
    QList<QStringList> teileJeZeile;
    teileJeZeile.reserve(zeilen.size());
    for (const QString &zeile : zeilen) {
        const QStringList teile = zeile.split(u'\t');
        if (teile.size() >= 3) {
            QString letzter = teile.last();
            if (letzter.endsWith(Stern))
                letzter.chop(Stern.size());
            gesamt = std::max(gesamt, fm.horizontalAdvance(letzter));
            if (teile.size() >= 4)
                einzel = std::max(einzel, fm.horizontalAdvance(teile[2]));
        }
        teileJeZeile.append(teile);
    }
    const qreal spalteGesamt = rechts;
    const qreal spalteEinzel = spalteGesamt - gesamt - luecke;
    const qreal nameBis = spalteEinzel - einzel - luecke;

    QList<Spaltenzeile> aus;
    aus.reserve(zeilen.size());
    for (qsizetype z = 0; z < zeilen.size(); ++z) {
        QStringList teile = teileJeZeile[z];
        Spaltenzeile zeile;
        if (teile.size() < 3) {
            zeile.text = zeilen[z];
            for (const qreal stop : linkeStops)
                zeile.tabs << QTextOption::Tab(stop, QTextOption::LeftTab);
            aus.append(zeile);
            continue;
        }
        // The name starts at the first stop right of the bracket text; only the stops up to
        // there are left stops, so that the tab after the name goes to the price column.
        const qreal klammer = fm.horizontalAdvance(teile[0]);
        qreal nameAb = linkeStops.isEmpty() ? klammer : linkeStops.last();
        for (const qreal stop : linkeStops) {
            zeile.tabs << QTextOption::Tab(stop, QTextOption::LeftTab);
            if (stop > klammer) {
                nameAb = stop;
                break;
            }
        }
        const qreal platz = std::max<qreal>(0, nameBis - nameAb);
        if (fm.horizontalAdvance(teile[1]) > platz)
            teile[1] = fm.elidedText(teile[1], Qt::ElideRight, platz);
        const qsizetype preise = teile.size() - 2;
        for (qsizetype i = 0; i + 1 < preise; ++i)
            zeile.tabs << QTextOption::Tab(spalteEinzel + qreal(i), QTextOption::RightTab);
        // The mark of an old price stands right of the column, the digits in it.
        const qreal ende = spalteGesamt + (teile.last().endsWith(Stern) ? fm.horizontalAdvance(Stern) : 0);
        zeile.tabs << QTextOption::Tab(ende, QTextOption::RightTab);
        zeile.text = teile.join(u'\t');
        aus.append(zeile);
    }
    return aus;
}

QPushButton *knopf(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // In a dialog every push button would otherwise take the Enter key.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

TBtnRightDlg::TBtnRightDlg(Sitzung &sitzung, QWidget *hauptfenster, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_sitzung(sitzung), m_hauptfenster(hauptfenster)
{
    setObjectName(QStringLiteral("TBtnRightDlg"));
    setWindowTitle(Einkauf::FensterTitel);
    setModal(false);
    QFont fensterSchrift(QStringLiteral("MS Sans Serif"), 8);
    fensterSchrift.setBold(true);
    setFont(fensterSchrift);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setWordWrapMode(QTextOption::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Reachable by Tab: the arrow keys mark its lines for the line commands.
    RichEdit1->setFocusPolicy(Qt::StrongFocus);
    RichEdit1->setTabChangesFocus(true);
    RichEdit1->setUndoRedoEnabled(false);
    RichEdit1->setFont(festgelegt(QFont(QStringLiteral("Arial"), 10)));
    setzeStandardTabAbstand(RichEdit1);
    {
        // The marked line must stay visible while the user moves to "Zeile löschen".
        QPalette p = RichEdit1->palette();
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
        p.setColor(QPalette::Text, Qt::black);
        RichEdit1->setPalette(p);
    }
    RichEdit1->viewport()->installEventFilter(this);

    RichEdit2 = new QTextEdit(this);
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    RichEdit2->setAcceptRichText(false);
    RichEdit2->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit2->setWordWrapMode(QTextOption::NoWrap);
    RichEdit2->setUndoRedoEnabled(false);
    setzeStandardTabAbstand(RichEdit2);
    RichEdit2->hide();

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Panel);
    Bevel1->setFrameShadow(QFrame::Raised);
    Bevel1->setLineWidth(2);

    BitBtn2 = knopf(QString(), "BitBtn2", Bevel1);
    // The picture button has no letter of its own; the keyboard reaches it as everywhere.
    BitBtn2->setShortcut(QKeySequence::Print);
    BitBtn2->setToolTip(QStringLiteral("Drucken (%1)").arg(BitBtn2->shortcut().toString(QKeySequence::NativeText)));
    BitBtn2->setEnabled(false); // until a print preview is connected
    SpeedButton1 = knopf(QStringLiteral("&Font"), "SpeedButton1", Bevel1);
    BitBtn1 = knopf(QStringLiteral("&Speichern "), "BitBtn1", Bevel1);
    BitBtn3 = knopf(QStringLiteral("Zeile &löschen"), "BitBtn3", Bevel1);
    MehrBtn = knopf(QStringLiteral("+"), "MehrBtn", Bevel1);
    MehrBtn->setToolTip(QStringLiteral("Ein Stück mehr von der markierten Zeile (Taste +)"));
    WenigerBtn = knopf(QStringLiteral("-"), "WenigerBtn", Bevel1);
    WenigerBtn->setToolTip(QStringLiteral("Ein Stück weniger von der markierten Zeile (Taste -)"));
    VergleichBtn = knopf(QStringLiteral("&Preisvergleich"), "VergleichBtn", Bevel1);
    VergleichBtn->setToolTip(QStringLiteral("Was dieser Marktbogen in Ihren anderen Läden kostet"));
    auto *HandyBtn = knopf(QStringLiteral("Aufs &Handy"), "HandyBtn", Bevel1);
    auto *StammBtn = knopf(QStringLiteral("S&tammartikel"), "StammBtn", Bevel1);
    SpeedButton2 = knopf(QString(), "SpeedButton2", this);
    SpeedButton2->hide();

    Label1 = new QLabel(QStringLiteral("EUR Gesamt:"), Bevel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    {
        QFont f = Label1->font();
        f.setBold(true);
        f.setUnderline(true);
        Label1->setFont(f);
        QPalette p = Label1->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        Label1->setPalette(p);
    }
    Edit1 = new QLineEdit(Bevel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);

    auto *spalte = new QVBoxLayout(Bevel1);
    spalte->setContentsMargins(6, 6, 6, 6);
    spalte->setSpacing(4);
    auto *oben = new QHBoxLayout;
    oben->setSpacing(4);
    oben->addWidget(BitBtn2);
    oben->addWidget(SpeedButton1);
    spalte->addLayout(oben);
    spalte->addWidget(BitBtn1);
    {
        // The quantity buttons sit beside the line's other command, so the column keeps the
        // window's designed height.
        auto *zeile = new QHBoxLayout;
        zeile->setSpacing(2);
        zeile->addWidget(BitBtn3, 1);
        for (QPushButton *b : {WenigerBtn, MehrBtn}) {
            b->setFixedWidth(22);
            zeile->addWidget(b);
        }
        spalte->addLayout(zeile);
    }
    spalte->addWidget(VergleichBtn);
    spalte->addWidget(HandyBtn);
    spalte->addWidget(StammBtn);
    spalte->addStretch(1);
    spalte->addWidget(Label1);
    spalte->addWidget(Edit1);
    Bevel1->setFixedWidth(150);

    auto *haupt = new QHBoxLayout(this);
    haupt->setContentsMargins(4, 4, 6, 6);
    haupt->setSpacing(8);
    haupt->addWidget(RichEdit1, 1);
    haupt->addWidget(Bevel1, 0);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);

    connect(BitBtn1, &QPushButton::clicked, this, &TBtnRightDlg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TBtnRightDlg::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TBtnRightDlg::BitBtn3Click);
    connect(MehrBtn, &QPushButton::clicked, this, &TBtnRightDlg::mengeMehr);
    connect(WenigerBtn, &QPushButton::clicked, this, &TBtnRightDlg::mengeWeniger);
    // The keys "+" and "-" work in the list (eventFilter) and wherever else the focus is in
    // the window (keyPressEvent).
    RichEdit1->installEventFilter(this);
    connect(SpeedButton1, &QPushButton::clicked, this, &TBtnRightDlg::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TBtnRightDlg::SpeedButton2Click);
    connect(Timer1, &QTimer::timeout, this, &TBtnRightDlg::Timer1Timer);
    connect(VergleichBtn, &QPushButton::clicked, this, &TBtnRightDlg::preisvergleich);
    connect(HandyBtn, &QPushButton::clicked, this, [this] { THandyDlg::zeigen(this, m_sitzung, m_einkaufsliste); });
    TStammDlg::einbauen(StammBtn, m_sitzung, *this);

    // A font changed elsewhere (a settings dialog) shows at once.
    connect(&m_sitzung.einstellungen, &Einstellungsspeicher::geaendert, this, [this](Einstellung e) {
        if (e == Einstellung::FontName || e == Einstellung::FontSize || e == Einstellung::FontFarbe ||
            e == Einstellung::FontStyle)
            update();
        if (e == Einstellung::PreiseAelterAlsMonate && !m_einkaufsliste.istLeer() && isVisible()) {
            GesamtSumme();
            SpeedButton2Click();
        }
    });

    // An unsaved list outlives a crash in a file beside the settings: kept in step with every
    // change once the change is complete, gone when the list is saved or thrown away.
    connect(&m_einkaufsliste, &Einkauf::Einkaufsliste::geaendert, this, &TBtnRightDlg::sicherungAktualisieren,
            Qt::QueuedConnection);
    QTimer::singleShot(0, this, &TBtnRightDlg::sicherungAnbieten);

    resize(620, 210);
    FormCreate();
}

QString TBtnRightDlg::sicherungsPfad() const
{
    const QString einstellungen = m_sitzung.einstellungen.pfad();
    if (einstellungen.isEmpty())
        return {};
    const QFileInfo info(einstellungen);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-Liste.txt"));
}

void TBtnRightDlg::sicherungAktualisieren()
{
    const QString pfad = sicherungsPfad();
    if (pfad.isEmpty())
        return;
    if (m_einkaufsliste.istLeer() || !m_sitzung.ListChanged) {
        QFile::remove(pfad);
        return;
    }
    // Through the safe write: a crash during it leaves the last complete copy.
    const Einkauf::SpeicherErgebnis r = Einkauf::MarktbogenSpeichern(pfad, m_einkaufsliste.gewaehlteZeilen());
    if (!r.ok && !m_sicherungGemeldet) {
        m_sicherungGemeldet = true;
        plattform().warnung(this, QStringLiteral("Der ungesicherte Marktbogen kann nicht für den Fall eines "
                                                 "Absturzes aufbewahrt werden: ") +
                                      r.meldung);
    }
}

void TBtnRightDlg::sicherungAnbieten()
{
    const QString pfad = sicherungsPfad();
    if (pfad.isEmpty() || !QFileInfo(pfad).isFile() || !m_einkaufsliste.istLeer())
        return;
    const Einkauf::OeffnenErgebnis gelesen = Einkauf::MarktbogenOeffnen(pfad);
    if (!gelesen.ok || gelesen.ChosenLines.isEmpty()) {
        QFile::remove(pfad);
        return;
    }
    const QString frage = QStringLiteral("Beim letzten Mal wurde ein Marktbogen mit %1 Artikeln nicht gespeichert. "
                                         "Möchten Sie ihn wiederherstellen?")
                              .arg(gelesen.ChosenLines.size());
    if (!plattform().frage(m_hauptfenster ? m_hauptfenster : this, frage)) {
        QFile::remove(pfad);
        return;
    }
    if (!MarktbogenEinlesen(pfad))
        return;
    neueListe();
    Label1->setText(QStringLiteral("EUR Gesamt:"));
    Timer1->start();
    unterHauptfenster();
    show();
    herkunftPruefen();
    GesamtSumme();
    SpeedButton2Click();
}

void TBtnRightDlg::FormCreate()
{
    m_sitzung.ListWindowClosed = false;
}

void TBtnRightDlg::showEvent(QShowEvent *ereignis)
{
    // The buttons' pictures come from the desktop's icon theme, whose index is read at the
    // first look-up: done when the window first shows, not while the program starts.
    if (BitBtn1->icon().isNull()) {
        BitBtn2->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                          style()->standardIcon(QStyle::SP_FileDialogContentsView)));
        BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    }
    QDialog::showEvent(ereignis);
    // A window coming back from the task bar is no new showing.
    if (!ereignis->spontaneous())
        FormShow();
}

void TBtnRightDlg::FormShow()
{
    m_sitzung.ListWindowClosed = false;
    if (m_hauptfenster)
        resize(m_hauptfenster->width(), height());
}

void TBtnRightDlg::paintEvent(QPaintEvent *ereignis)
{
    FormPaint();
    QDialog::paintEvent(ereignis);
}

void TBtnRightDlg::schriftAusEinstellungen(const Einstellungsspeicher &speicher, QFont &schrift, QColor &farbe)
{
    const QString name = speicher.text(Einstellung::FontName);
    if (!name.isEmpty())
        schrift.setFamily(name);
    const std::optional<int> groesse = speicher.zahl(Einstellung::FontSize);
    if (groesse && *groesse > 0)
        schrift.setPointSize(*groesse);
    bool ok = false;
    const qint64 nummer = speicher.text(Einstellung::FontFarbe).toLongLong(&ok);
    // Negative numbers name system colours; the list keeps its own text colour for them.
    if (ok && nummer >= 0 && nummer <= 0xFFFFFF)
        farbe = QColor(int(nummer & 0xFF), int((nummer >> 8) & 0xFF), int((nummer >> 16) & 0xFF));
    stilAnwenden(speicher.text(Einstellung::FontStyle), schrift);
}

void TBtnRightDlg::FormPaint()
{
    QFont schrift = RichEdit1->font();
    QColor farbe = RichEdit1->palette().color(QPalette::Text);
    schriftAusEinstellungen(m_sitzung.einstellungen, schrift, farbe);
    if (schrift != RichEdit1->font())
        RichEdit1->setFont(festgelegt(schrift));
    if (farbe != RichEdit1->palette().color(QPalette::Text)) {
        QPalette p = RichEdit1->palette();
        p.setColor(QPalette::Text, farbe);
        RichEdit1->setPalette(p);
    }
}

bool TBtnRightDlg::FormClose()
{
    if (!m_einkaufsliste.istLeer() && m_sitzung.ListChanged) {
        if (plattform().frage(this, QStringLiteral("Möchten Sie den Marktbogen speichern?"))) {
            // A list the user wanted to keep is not thrown away because the disk refused it:
            // the window stays open. When the program ends with the main window, it cannot
            // stay, so the save dialog comes back until the list is saved or the user cancels.
            const bool programmEndet = m_hauptfenster && !m_hauptfenster->isVisible();
            while (speichern() == Speichern::Fehlgeschlagen) {
                if (!programmEndet)
                    return false;
            }
        }
    }
    m_sitzung.ListWindowClosed = true;
    listenZeilenSetzen({});
    m_einkaufsliste.leeren();

    // Without an open database an empty name would make the next start look like the
    // first one, which writes every setting back to its default.
    // One warning is enough when the settings cannot be written at all.
    if (!m_sitzung.Datenbankdatei.isEmpty() &&
        !speichereWert(Einstellung::Datendatei, QFileInfo(m_sitzung.Datenbankdatei).completeBaseName()))
        return true;
    schriftSpeichern();
    return true;
}

void TBtnRightDlg::reject()
{
    if (FormClose())
        QDialog::reject();
}

void TBtnRightDlg::keyPressEvent(QKeyEvent *ereignis)
{
    // The list is a window of its own, not a question to be dismissed: Escape must not
    // close it and throw the list away.
    if (ereignis->key() == Qt::Key_Escape) {
        ereignis->accept();
        return;
    }
    // The button's Alt letter was acted on when the key came (event()).
    if (eigenerKnopf(ereignis)) {
        ereignis->accept();
        return;
    }
    if (!mengenTaste(ereignis))
        QDialog::keyPressEvent(ereignis);
}

bool TBtnRightDlg::mengenTaste(const QKeyEvent *taste)
{
    if (taste->key() == Qt::Key_Plus) {
        mengeMehr();
        return true;
    }
    if (taste->key() == Qt::Key_Minus) {
        mengeWeniger();
        return true;
    }
    return false;
}

QPushButton *TBtnRightDlg::eigenerKnopf(const QKeyEvent *taste) const
{
    if ((taste->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return nullptr;
    const QKeySequence gedrueckt(QKeyCombination(Qt::AltModifier, Qt::Key(taste->key())));
    const QList<QPushButton *> knoepfe = findChildren<QPushButton *>();
    for (QPushButton *b : knoepfe) {
        if (b->window() == this && b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == gedrueckt)
            return b;
    }
    return nullptr;
}

bool TBtnRightDlg::event(QEvent *ereignis)
{
    // This window floats above the main window, whose menu letters stay live while it has the
    // keyboard (Alt+S would be "Einstellungen" as well as "Speichern"). Its own buttons win:
    // the key is taken before the main window's menus see it.
    if (ereignis->type() == QEvent::ShortcutOverride) {
        auto *taste = static_cast<QKeyEvent *>(ereignis);
        if (QPushButton *knopf = eigenerKnopf(taste)) {
            taste->accept();
            if (!taste->isAutoRepeat())
                knopf->animateClick();
            return true;
        }
    }
    return QDialog::event(ereignis);
}

bool TBtnRightDlg::markierungsTaste(const QKeyEvent *taste)
{
    if (taste->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int anzahl = int(m_einkaufsliste.zeilen().size());
    const QTextCursor cursor = RichEdit1->textCursor();
    const int jetzt =
        cursor.hasSelection() ? RichEdit1->document()->findBlock(cursor.selectionStart()).blockNumber() : -1;
    int ziel = 0;
    switch (taste->key()) {
    case Qt::Key_Down:
        ziel = jetzt + 1;
        break;
    case Qt::Key_Up:
        ziel = jetzt < 0 ? 0 : jetzt - 1;
        break;
    case Qt::Key_Home:
        ziel = 0;
        break;
    case Qt::Key_End:
        ziel = anzahl - 1;
        break;
    default:
        return false;
    }
    if (anzahl > 0)
        markiereZeile(std::clamp(ziel, 0, anzahl - 1));
    return true;
}

void TBtnRightDlg::markiereZeile(int zeile)
{
    const QTextBlock block = RichEdit1->document()->findBlockByNumber(zeile);
    if (!block.isValid())
        return;
    QTextCursor auswahl(block);
    auswahl.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    RichEdit1->setTextCursor(auswahl);
    RichEdit1->ensureCursorVisible();
}

bool TBtnRightDlg::eventFilter(QObject *objekt, QEvent *ereignis)
{
    // The columns follow the width and the font of the list.
    if ((objekt == RichEdit1->viewport() && ereignis->type() == QEvent::Resize) ||
        (objekt == RichEdit1 && ereignis->type() == QEvent::FontChange))
        spaltenSetzen();
    if (objekt == RichEdit1 && ereignis->type() == QEvent::KeyPress) {
        auto *taste = static_cast<QKeyEvent *>(ereignis);
        if (mengenTaste(taste) || markierungsTaste(taste))
            return true;
    }
    if (objekt == RichEdit1->viewport() &&
        (ereignis->type() == QEvent::MouseButtonPress || ereignis->type() == QEvent::MouseButtonDblClick)) {
        auto *maus = static_cast<QMouseEvent *>(ereignis);
        if (maus->button() == Qt::LeftButton) {
            RichEdit1MouseDown(maus->position().toPoint());
            return true; // the whole line stays marked; no word selection, no drag
        }
    }
    if (objekt == RichEdit1->viewport() && ereignis->type() == QEvent::ToolTip) {
        // A line whose article states a pack size tells its price per kg, l or piece.
        auto *hilfe = static_cast<QHelpEvent *>(ereignis);
        const int index = RichEdit1->cursorForPosition(hilfe->pos()).block().blockNumber();
        const QList<Einkauf::Listenzeile> &zeilen = m_einkaufsliste.zeilen();
        QStringList hinweis;
        // A name the window cut short is told whole.
        if (index >= 0 && index < m_volleZeilen.size()) {
            const QString voll = m_volleZeilen[index].section(u'\t', 1, 1);
            if (voll != RichEdit1->document()->findBlockByNumber(index).text().section(u'\t', 1, 1))
                hinweis << voll.mid(voll.indexOf(u']') + 1).trimmed();
        }
        if (index >= 0 && index < zeilen.size() && !zeilen[index].quellen.isEmpty()) {
            const Einkauf::Posten posten = Einkauf::postenAus(zeilen[index].quellen.first());
            if (const QString grundpreis = Einkauf::grundpreisText(posten.name, posten.preis); !grundpreis.isEmpty())
                hinweis << QStringLiteral("Grundpreis: %1").arg(grundpreis);
        }
        if (hinweis.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(hilfe->globalPos(), hinweis.join(u'\n'), RichEdit1);
        return true;
    }
    return QDialog::eventFilter(objekt, ereignis);
}

void TBtnRightDlg::RichEdit1MouseDown(const QPoint &position)
{
    const QTextBlock zeile = RichEdit1->cursorForPosition(position).block();
    if (!zeile.isValid())
        return;
    RichEdit1->setFocus(Qt::MouseFocusReason);
    QTextCursor auswahl(zeile);
    auswahl.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    RichEdit1->setTextCursor(auswahl);
}

void TBtnRightDlg::Timer1Timer()
{
    Timer1->stop();
    SetzeDieTabstops();
}

void TBtnRightDlg::SetzeDieTabstops()
{
    spaltenSetzen();
}

void TBtnRightDlg::spaltenSetzen()
{
    if (m_spaltenImGang)
        return;
    const QScopedValueRollback<bool> imGang(m_spaltenImGang, true);
    QTextDocument *doc = RichEdit1->document();
    const QFontMetricsF fm(RichEdit1->font(), RichEdit1);
    // Room for the old-price mark right of the totals, and a little air before the edge.
    const qreal rechts =
        RichEdit1->viewport()->width() - 2 * doc->documentMargin() - fm.horizontalAdvance(QStringLiteral(" *")) - 4;
    QList<qreal> linkeStops;
    for (const int punkte : ListenTabs)
        linkeStops << punkteInPixel(RichEdit1, punkte);
    const QList<Spaltenzeile> spalten = listenSpalten(m_volleZeilen, fm, linkeStops, rechts);

    // The marked line stays marked.
    const QTextCursor vorher = RichEdit1->textCursor();
    const int markiert = vorher.hasSelection() ? doc->findBlock(vorher.selectionStart()).blockNumber() : -1;
    QTextCursor c(doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    for (qsizetype i = 0; i < spalten.size(); ++i) {
        if (i > 0)
            c.insertBlock();
        QTextBlockFormat format;
        format.setTabPositions(spalten[i].tabs);
        c.setBlockFormat(format);
        c.setCharFormat(QTextCharFormat());
        c.insertText(spalten[i].text);
    }
    c.endEditBlock();
    if (markiert >= 0)
        markiereZeile(markiert);
}

int TBtnRightDlg::textBreite(const QString &text) const
{
    return QFontMetrics(RichEdit1->font(), RichEdit1).horizontalAdvance(text);
}

QFont TBtnRightDlg::listenSchrift() const
{
    return RichEdit1->font();
}

QColor TBtnRightDlg::listenFarbe() const
{
    return RichEdit1->palette().color(QPalette::Text);
}

QStringList TBtnRightDlg::listenZeilen() const
{
    return m_volleZeilen;
}

void TBtnRightDlg::listenZeilenSetzen(const QStringList &zeilen)
{
    m_volleZeilen = zeilen;
    spaltenSetzen();
}

QString TBtnRightDlg::gesamt() const
{
    return Edit1->text();
}

void TBtnRightDlg::setzeListenSchrift(const QFont &schrift)
{
    RichEdit1->setFont(schrift);
}

QStringList TBtnRightDlg::druckText() const
{
    return m_druckText;
}

void TBtnRightDlg::GesamtSumme()
{
    const Einkauf::Einkaufsliste &liste = m_einkaufsliste;
    QStringList zeilen = liste.fensterZeilen();
    // A price older than the months set is marked with "*", here and on the printout,
    // which is built from these lines.
    m_altePreise.clear();
    const int monate = m_sitzung.einstellungen.zahlOderStandard(Einstellung::PreiseAelterAlsMonate);
    const QString datei = liste.laden().datei.isEmpty() ? m_sitzung.Datenbankdatei : liste.laden().datei;
    if (monate > 0 && !datei.isEmpty() && !liste.istLeer()) {
        m_altePreise = Einkauf::alteZeilen(liste.zeilen(), *m_laeden.laden(datei), plattform().heute(), monate);
        for (qsizetype i = 0; i < zeilen.size() && i < m_altePreise.size(); ++i) {
            if (m_altePreise[i])
                zeilen[i] += QStringLiteral(" *");
        }
    }
    listenZeilenSetzen(zeilen);
    // Two decimals, as the printout and the comparison show amounts: "4,00", never "4".
    Edit1->setText(Katalog::kommaErgaenzt(liste.gesamt()));
    if (m_vergleich && m_vergleich->isVisible())
        m_vergleich->aufbauen();
}

void TBtnRightDlg::SpeedButton2Click()
{
    if (height() < 228)
        resize(width(), 228);
    if (width() > 940)
        resize(940, height());
    if (m_sitzung.ListWindowClosed)
        return;
    RichEdit1->setFocus();
    const QStringList vorher = listenZeilen();
    const QStringList nachher = Einkauf::neuAusrichten(vorher, RichEdit1->x() + RichEdit1->width(),
                                                       [this](const QString &s) { return textBreite(s); });
    if (nachher != vorher)
        listenZeilenSetzen(nachher);
}

QPoint TBtnRightDlg::ortUnter(const QRect &hauptfenster, const QSize &groesse, const QRect &frei)
{
    // Directly below the main window's frame: the list stays on top, and any overlap would
    // hide the main window's lowest controls (the group, the database, the entry date).
    QPoint ort(hauptfenster.left(), hauptfenster.bottom() + 1);
    // Whole on the screen; where the screen is too low, it covers the main window only as
    // far as it must.
    if (frei.isValid()) {
        ort.setY(qMax(frei.top(), qMin(ort.y(), frei.bottom() + 1 - groesse.height())));
        ort.setX(qMax(frei.left(), qMin(ort.x(), frei.right() + 1 - groesse.width())));
    }
    return ort;
}

void TBtnRightDlg::unterHauptfenster()
{
    if (!m_hauptfenster || m_hauptfenster->isMaximized())
        return;
    const QScreen *bildschirm = m_hauptfenster->screen();
    if (isVisible()) {
        move(ortUnter(m_hauptfenster->frameGeometry(), frameGeometry().size(),
                      bildschirm ? bildschirm->availableGeometry() : QRect()));
        return;
    }
    // A window not shown yet has no frame, and where a window manager puts the frame of a
    // window placed so differs between them; it will get a frame like the main window's, so
    // the window itself is placed inside that frame and the title bar does not reach up over
    // the main window.
    const QRect haupt = m_hauptfenster->frameGeometry();
    const QPoint rand = m_hauptfenster->geometry().topLeft() - haupt.topLeft();
    const QSize groesse = size() + haupt.size() - m_hauptfenster->geometry().size();
    const QPoint ort = ortUnter(haupt, groesse, bildschirm ? bildschirm->availableGeometry() : QRect());
    setGeometry(QRect(ort + rand, size()));
}

void TBtnRightDlg::artikelHinzufuegen(const QString &zeile)
{
    Sitzung &s = m_sitzung;
    // An article whose price is no number would make the whole list impossible to sum up
    // or to open again once saved: it is refused with the message of the total.
    if (m_einkaufsliste.istLeer()) {
        m_einkaufsliste.setzeLaden({s.Datenbankname(), s.Datenbankdatei});
    } else if (const Einkauf::Laden &laden = m_einkaufsliste.laden();
               !laden.datei.isEmpty() && !s.Datenbankdatei.isEmpty() &&
               QFileInfo(laden.datei).absoluteFilePath() != QFileInfo(s.Datenbankdatei).absoluteFilePath()) {
        // Placements and prices of two shops on one list would send the shopper the wrong
        // way: the user decides knowingly.
        if (!plattform().frage(this, QStringLiteral("Der Marktbogen gehört zum Laden „%1“, der Artikel kommt aus „%2“. "
                                                    "Soll er trotzdem in den Marktbogen?")
                                         .arg(laden.name, s.Datenbankname())))
            return;
    }
    if (const std::optional<Einkauf::SummenFehler> fehler = m_einkaufsliste.hinzufuegen(zeile)) {
        plattform().warnung(this, Einkauf::preisFehlerText(Einkauf::postenAus(zeile), *fehler));
        return;
    }

    if (s.Waehrung == QLatin1String("EUR"))
        Label1->setText(QStringLiteral("EUR Gesamt:"));
    Timer1->start();
    if (s.FirstAdd) {
        unterHauptfenster();
        s.FirstAdd = false;
    }
    show();
    GesamtSumme();
    s.ListChanged = true;
    SpeedButton2Click();
}

bool TBtnRightDlg::ungesichertesErsetzen()
{
    // An unsaved list is not replaced without asking, as on closing the window; a list the
    // user wanted saved stays when it was not saved after all.
    if (!m_einkaufsliste.istLeer() && m_sitzung.ListChanged) {
        const std::optional<bool> antwort =
            plattform().frageMitAbbrechen(this, QStringLiteral("Möchten Sie den Marktbogen speichern?"));
        if (!antwort || (*antwort && speichern() != Speichern::Gespeichert))
            return false;
    }
    return true;
}

void TBtnRightDlg::listeOeffnen()
{
    Sitzung &s = m_sitzung;
    if (!ungesichertesErsetzen())
        return;
    const std::optional<QString> wahl = plattform().dateiOeffnen(
        this, QStringLiteral("Öffnen"), Einkauf::vorgeschlagenerListenpfad(s.Startverzeichnis), OeffnenFilterQt);
    if (!wahl)
        return;
    const QString pfad = Einkauf::oeffnenPfad(Katalog::schneide255(*wahl));
    if (!QFileInfo(pfad).isFile()) {
        plattform().warnung(this, Einkauf::nichtGeoeffnetWarnung(pfad));
        return;
    }
    if (!MarktbogenEinlesen(pfad))
        return;

    listenDateiGesetzt(pfad);
    Label1->setText(QStringLiteral("EUR Gesamt:"));
    s.ListChanged = false;
    Timer1->start();
    unterHauptfenster();
    show();
    herkunftPruefen();
    GesamtSumme();
    SpeedButton2Click();
}

void TBtnRightDlg::listeNeu()
{
    Sitzung &s = m_sitzung;
    if (!ungesichertesErsetzen())
        return;
    m_einkaufsliste.leeren();
    m_einkaufsliste.setzeLaden({s.Datenbankname(), s.Datenbankdatei});
    setWindowTitle(Einkauf::FensterTitel);
    m_listName.clear();
    s.ListChanged = false;
    Label1->setText(QStringLiteral("EUR Gesamt:"));
    unterHauptfenster();
    s.FirstAdd = false;
    show();
    GesamtSumme();
}

void TBtnRightDlg::herkunftPruefen()
{
    Sitzung &s = m_sitzung;
    if (s.Datenbankdatei.isEmpty())
        return;
    QList<std::shared_ptr<const Einkauf::LadenIndex>> laeden;
    for (const QString &datei : Einkauf::datenbankDateien(s.Startverzeichnis, s.Datenbankdatei))
        laeden << m_laeden.laden(datei);
    const QString herkunft = Einkauf::herkunftsLaden(m_einkaufsliste.gewaehlteZeilen(), laeden);
    if (herkunft.isEmpty() || laeden.isEmpty() || herkunft == laeden.first()->datei)
        return;
    const auto quelle = m_laeden.laden(herkunft);
    // The list belongs to the shop it was built in: its printout names that shop.
    m_einkaufsliste.setzeLaden({quelle->name, quelle->datei});
    if (!plattform().frage(this,
                           QStringLiteral("Liste aus %1 für %2 übernehmen?").arg(quelle->name, s.Datenbankname())))
        return;
    const auto ziel = m_laeden.laden(s.Datenbankdatei);
    if (!ziel->lesbar()) {
        plattform().warnung(this, ziel->ursache);
        return;
    }
    const Einkauf::Uebernahme u = Einkauf::uebernehmen(m_einkaufsliste.gewaehlteZeilen(), *ziel);
    if (const std::optional<Einkauf::SummenFehler> fehler = m_einkaufsliste.ersetzen(u.zeilen)) {
        plattform().meldung(this, fehler->anzeigeText());
        return;
    }
    m_einkaufsliste.setzeLaden({s.Datenbankname(), s.Datenbankdatei});
    neueListe();
}

void TBtnRightDlg::preisvergleich()
{
    if (!m_vergleich) {
        m_vergleich = new TPreisvergleichDlg(m_sitzung, m_einkaufsliste, m_laeden, this);
        connect(m_vergleich, &TPreisvergleichDlg::uebernehmenGewuenscht, this, &TBtnRightDlg::inLadenUebernehmen);
    }
    m_vergleich->aufbauen();
    plattform().zeigen(m_vergleich);
}

void TBtnRightDlg::inLadenUebernehmen(const QString &datei)
{
    if (m_einkaufsliste.istLeer())
        return;
    const auto ziel = m_laeden.laden(datei);
    if (!ziel->lesbar()) {
        plattform().warnung(this, ziel->ursache);
        return;
    }
    if (!ungesichertesErsetzen())
        return;
    const Einkauf::Uebernahme u = Einkauf::uebernehmen(m_einkaufsliste.gewaehlteZeilen(), *ziel);
    if (const std::optional<Einkauf::SummenFehler> fehler = m_einkaufsliste.ersetzen(u.zeilen)) {
        plattform().meldung(this, fehler->anzeigeText());
        return;
    }
    m_einkaufsliste.setzeLaden({ziel->name, ziel->datei});
    neueListe();
    Timer1->start();
    show();
    GesamtSumme();
    SpeedButton2Click();
    Q_EMIT ladenGewechselt(ziel->datei);
}

void TBtnRightDlg::neueListe()
{
    // A moved list is a new list of the other shop: saving it must not overwrite the file it
    // came from, nor its preview the picture of that file.
    setWindowTitle(Einkauf::FensterTitel);
    m_listName.clear();
    m_sitzung.ListChanged = true;
}

bool TBtnRightDlg::MarktbogenEinlesen(const QString &pfad)
{
    const Einkauf::LadeErgebnis ergebnis = m_einkaufsliste.laden(pfad);
    if (!ergebnis.warnung.isEmpty())
        plattform().warnung(this, ergebnis.warnung);
    if (!ergebnis.dmWarnung.isEmpty())
        plattform().warnung(this, ergebnis.dmWarnung);
    if (ergebnis.fehler)
        plattform().meldung(this, ergebnis.fehler->anzeigeText());
    if (!ergebnis.hinweis.isEmpty())
        plattform().information(this, ergebnis.hinweis);
    if (ergebnis.geladen)
        m_einkaufsliste.setzeLaden({m_sitzung.Datenbankname(), m_sitzung.Datenbankdatei});
    return ergebnis.geladen;
}

void TBtnRightDlg::listenDateiGesetzt(const QString &pfad)
{
    setWindowTitle(Einkauf::fensterTitel(pfad));
    m_listName = Einkauf::listenName(pfad);
}

TBtnRightDlg::Speichern TBtnRightDlg::speichern()
{
    const std::optional<QString> wahl =
        plattform().dateiSpeichern(this, QStringLiteral("Speichern unter"),
                                   Einkauf::vorgeschlagenerListenpfad(m_sitzung.Startverzeichnis), SpeichernFilterQt);
    if (!wahl)
        return Speichern::Abgebrochen;
    const Einkauf::SpeicherErgebnis ergebnis = m_einkaufsliste.speichern(*wahl);
    if (!ergebnis.ok) {
        // Caption, list name and ListChanged stay: the list is not saved.
        plattform().warnung(this, ergebnis.meldung);
        return Speichern::Fehlgeschlagen;
    }
    setWindowTitle(ergebnis.titel);
    m_sitzung.ListChanged = false;
    m_listName = ergebnis.listName;
    sicherungAktualisieren();
    gekauft();
    return Speichern::Gespeichert;
}

void TBtnRightDlg::gekauft()
{
    // A saved or printed list is the purchase: its staples count from today.
    if (const QString stamm = Einkauf::stammGekauft(m_einkaufsliste.laden().datei, m_einkaufsliste.gewaehlteZeilen(),
                                                    plattform().heute());
        !stamm.isEmpty())
        plattform().warnung(this, stamm);
}

void TBtnRightDlg::BitBtn1Click()
{
    speichern();
}

void TBtnRightDlg::BitBtn3Click()
{
    const QTextCursor cursor = RichEdit1->textCursor();
    if (!cursor.hasSelection()) {
        plattform().information(this, QStringLiteral("Sie müssen zuerst eine Zeile durch Anklicken markieren!"));
        return;
    }
    // The line as the list holds it, with the whole name the window may show cut.
    const int block = RichEdit1->document()->findBlock(cursor.selectionStart()).blockNumber();
    const QString markiert =
        Katalog::schneide255(block < m_volleZeilen.size() ? m_volleZeilen[block] : cursor.selectedText());
    const QString frage = Einkauf::loeschFrage(markiert);
    if (frage.isEmpty())
        return;
    if (!plattform().frage(this, frage))
        return;
    // The marked line is a line of the list: the list knows which articles stand behind it.
    Einkauf::Einkaufsliste &liste = m_einkaufsliste;
    if (!liste.loeschen(RichEdit1->document()->findBlock(cursor.selectionStart()).blockNumber()))
        return;
    if (liste.istLeer()) {
        listenZeilenSetzen({});
        Edit1->clear();
        return;
    }
    GesamtSumme();
    resize(width() - 1, height());
    SpeedButton2Click();
    Timer1->start();
}

int TBtnRightDlg::markierteZeile()
{
    const QTextCursor cursor = RichEdit1->textCursor();
    if (!cursor.hasSelection()) {
        plattform().information(this, QStringLiteral("Sie müssen zuerst eine Zeile durch Anklicken markieren!"));
        return -1;
    }
    return RichEdit1->document()->findBlock(cursor.selectionStart()).blockNumber();
}

void TBtnRightDlg::markiereZeileMit(const QString &zeile)
{
    const QList<Einkauf::Listenzeile> &zeilen = m_einkaufsliste.zeilen();
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        if (!zeilen[i].quellen.contains(zeile))
            continue;
        const QTextBlock block = RichEdit1->document()->findBlockByNumber(int(i));
        if (!block.isValid())
            return;
        QTextCursor auswahl(block);
        auswahl.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        RichEdit1->setTextCursor(auswahl);
        return;
    }
}

// Both quantity keys end here: the total and the aligned lines anew, and the line the
// user was working on stays marked.
void TBtnRightDlg::mengeGeaendert(const QString &zeile)
{
    m_sitzung.ListChanged = true;
    GesamtSumme();
    SpeedButton2Click();
    Timer1->start();
    markiereZeileMit(zeile);
}

void TBtnRightDlg::mengeMehr()
{
    const int index = markierteZeile();
    if (index < 0 || index >= m_einkaufsliste.zeilen().size())
        return;
    const QString zeile = m_einkaufsliste.zeilen()[index].quellen.first();
    if (const std::optional<Einkauf::SummenFehler> fehler = m_einkaufsliste.mehr(index)) {
        plattform().meldung(this, fehler->anzeigeText());
        return;
    }
    mengeGeaendert(zeile);
}

void TBtnRightDlg::mengeWeniger()
{
    const int index = markierteZeile();
    if (index < 0 || index >= m_einkaufsliste.zeilen().size())
        return;
    const Einkauf::Listenzeile &gewaehlt = m_einkaufsliste.zeilen()[index];
    if (gewaehlt.menge <= 1) {
        BitBtn3Click();
        return;
    }
    const QString zeile = gewaehlt.quellen.first();
    if (!m_einkaufsliste.weniger(index))
        return;
    mengeGeaendert(zeile);
}

void TBtnRightDlg::SpeedButton1Click()
{
    schriftWaehlen();
}

void TBtnRightDlg::schriftWaehlen(QWidget *ueber)
{
    QWidget *eltern = ueber ? ueber : this;
    const Plattform::Schrift anfang{RichEdit1->font(), RichEdit1->palette().color(QPalette::Text)};
    const std::optional<Plattform::Schrift> wahl = plattform().schriftWaehlen(eltern, anfang);
    if (!wahl)
        return;
    QFont schrift = wahl->font;
    if (schrift.pointSizeF() > 12) {
        plattform().information(eltern,
                                QStringLiteral("Die Schriftartgröße ist zu groß, sie wird auf 12 zurückgesetzt!"));
        schrift.setPointSize(12);
    }
    RichEdit1->setFont(festgelegt(schrift));
    if (wahl->farbe.isValid()) {
        QPalette p = RichEdit1->palette();
        p.setColor(QPalette::Text, wahl->farbe);
        RichEdit1->setPalette(p);
    }
    schriftSpeichern();
}

void TBtnRightDlg::BitBtn2Click()
{
    druckvorschau();
}

void TBtnRightDlg::druckvorschau()
{
    Einkauf::DruckEingaben eingaben;
    eingaben.PositionWeglassen = m_sitzung.einstellungen.schalter(Einstellung::PositionsangabeRegaleWeglassen);
    // The title names the shop the list was built in, not the database shown now.
    const Einkauf::Einkaufsliste &liste = m_einkaufsliste;
    const Einkauf::Laden laden = liste.istLeer() || liste.laden().datei.isEmpty()
                                     ? Einkauf::Laden{m_sitzung.Datenbankname(), m_sitzung.Datenbankdatei}
                                     : liste.laden();
    eingaben.datenbankName = laden.name;
    // From the shop as the list window holds it already: read once while the file stays as it was.
    const Einkauf::EingangKasse ek = m_laeden.laden(laden.datei)->eingangKasse;
    eingaben.eingang = ek.eingang;
    eingaben.kasse = ek.kasse;
    eingaben.breite = [this](const QString &s) { return textBreite(s); };
    eingaben.altePreise = m_altePreise;
    if (m_altePreise.contains(true))
        eingaben.fussnote =
            Einkauf::altFussnote(m_sitzung.einstellungen.zahlOderStandard(Einstellung::PreiseAelterAlsMonate));

    RichEdit2->setFont(RichEdit1->font());
    m_druckText = m_einkaufsliste.druckText(eingaben, RichEdit1->x() + RichEdit1->width());
    setzeText(RichEdit2, m_druckText);
    setzeTabs(RichEdit2, {DruckTab});
    Q_EMIT druckvorschauAnzeigen(m_sitzung.einstellungen.schalter(Einstellung::AlsGrafikSpeichern));
}

void TBtnRightDlg::setDruckvorschauVerfuegbar(bool verfuegbar)
{
    BitBtn2->setEnabled(verfuegbar);
}

QString TBtnRightDlg::stilText(const QFont &font)
{
    const bool b = font.bold(), i = font.italic(), u = font.underline(), s = font.strikeOut();
    if (b && !i && !u && !s)
        return QStringLiteral("fsBold");
    if (b && i && !u && !s)
        return QStringLiteral("fsBold + fsItalic");
    if (!b && i && !u && !s)
        return QStringLiteral("fsItalic");
    if (!b && !i && u && !s)
        return QStringLiteral("fsUnderline");
    if (!b && !i && !u && s)
        return QStringLiteral("fsStrikeout");
    return QString();
}

bool TBtnRightDlg::stilAnwenden(const QString &text, QFont &font)
{
    const QString t = text.toUpper();
    bool b = false, i = false, u = false, s = false;
    if (t == QLatin1String("FSBOLD"))
        b = true;
    else if (t == QLatin1String("FSBOLD + FSITALIC"))
        b = i = true;
    else if (t == QLatin1String("FSITALIC"))
        i = true;
    else if (t == QLatin1String("FSUNDERLINE"))
        u = true;
    else if (t == QLatin1String("FSSTRIKEOUT"))
        s = true;
    else
        return false;
    font.setBold(b);
    font.setItalic(i);
    font.setUnderline(u);
    font.setStrikeOut(s);
    return true;
}

QString TBtnRightDlg::farbText(const QColor &farbe)
{
    const qint64 nummer = qint64(farbe.red()) | (qint64(farbe.green()) << 8) | (qint64(farbe.blue()) << 16);
    return QString::number(nummer);
}

void TBtnRightDlg::schriftSpeichern()
{
    const QFont schrift = RichEdit1->font();
    int punkte = qRound(schrift.pointSizeF());
    if (punkte <= 0) // a font given in pixels only
        punkte = qRound(schrift.pixelSize() * 72.0 / RichEdit1->logicalDpiY());
    // Four values, one warning at most: the list itself does not depend on them.
    speichereWert(Einstellung::FontName, schrift.family()) &&
        speichereWert(Einstellung::FontSize, QString::number(punkte)) &&
        speichereWert(Einstellung::FontFarbe, farbText(RichEdit1->palette().color(QPalette::Text))) &&
        speichereWert(Einstellung::FontStyle, stilText(schrift));
}

bool TBtnRightDlg::speichereWert(Einstellung einstellung, const QString &wert)
{
    const QString ursache = m_sitzung.einstellungen.setze(einstellung, wert);
    if (ursache.isEmpty())
        return true;
    plattform().warnung(this, QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden: %2")
                                  .arg(m_sitzung.einstellungen.pfad(), ursache));
    return false;
}
