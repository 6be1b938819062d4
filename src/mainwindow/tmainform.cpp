#include "mainwindow/tmainform.h"
#include "mainwindow/stammmarkierung.h"
#include "mainwindow/zeilenliste.h"
#include "start/startort.h"

#include "catalogue/datenbanken.h"
#include "catalogue/kollation.h"
#include "catalogue/laden.h"
#include "catalogue/sicheresschreiben.h"
#include "catalogue/sortieren.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"
#include "editing/ausschnittpuffer.h"
#include "editing/katalogdokument.h"
#include "editing/katalogmodelle.h"
#include "platform/einstellungen.h"
#include "platform/jpeg.h"
#include "platform/plattform.h"
#include "platform/sitzung.h"
#include "shoppinglist/kern_stamm.h"
#include "shoppinglist/kern_vergleich.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <limits>

namespace {

// The window's controls are placed for a client area of this size; anchored edges keep
// their distance to the client area's right and bottom edges when it grows.
constexpr int EntwurfBreite = 753;
// The unit price column, when shown: "12,34 €/Stück" in the list font.
constexpr int GrundpreisBreite = 100;
constexpr int EntwurfHoehe = 275;
constexpr int Zeilenhoehe = 18;

QFont schrift(const QStringList &familien, int pixel, bool fett)
{
    QFont f;
    f.setFamilies(familien);
    f.setPixelSize(pixel);
    f.setBold(fett);
    return f;
}

// "Arial Unicode MS" is rarely installed outside Windows, and fontconfig would replace it
// by a wider face; Arial (or its metric twin Liberation Sans) keeps the widths the layout
// expects.
QFont listenSchrift(int pixel)
{
    static const bool vorhanden = QFontDatabase::families().contains(QStringLiteral("Arial Unicode MS"));
    return schrift({vorhanden ? QStringLiteral("Arial Unicode MS") : QStringLiteral("Arial")}, pixel, true);
}

// Every row of the lists is 18 pixels high; the lists scroll by rows, so the first visible
// row of both lists is the scroll bar's value.
class ZeilenDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The entries carry a long tail (blanks, price marker, date) beyond the visible width;
    // only the part that can show is drawn. The row's background comes from the style, the
    // text goes straight to the painter: the style's text layout for every row was most of
    // the cost of filling a list.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *w = opt.widget;
        const QStyle *stil = w ? w->style() : QApplication::style();
        QString text;
        text.swap(opt.text);
        if (opt.state & QStyle::State_HasFocus) {
            // The focus frame as the style draws it around a row (background included).
            opt.features &= ~QStyleOptionViewItem::HasDisplay;
            stil->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
        } else {
            stil->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, w);
        }
        if (text.isEmpty())
            return;
        const int rand = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect feld = opt.rect.adjusted(rand, 0, -rand, 0);
        if (!m_breitenGueltig || opt.font != m_breitenSchrift) {
            m_breitenGueltig = true;
            m_breitenSchrift = opt.font;
            m_breiten.fill(-1);
        }
        int x = 0;
        qsizetype n = 0;
        while (n < text.size() && x <= feld.width()) {
            const char16_t c = text.at(n++).unicode();
            if (c >= m_breiten.size()) {
                x += opt.fontMetrics.horizontalAdvance(QChar(c));
                continue;
            }
            if (m_breiten[c] < 0)
                m_breiten[c] = opt.fontMetrics.horizontalAdvance(QChar(c));
            x += m_breiten[c];
        }
        text.truncate(std::min(text.size(), n + 2));
        QPalette::ColorGroup gruppe = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (gruppe == QPalette::Normal && !(opt.state & QStyle::State_Active))
            gruppe = QPalette::Inactive;
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(gruppe, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                       : QPalette::Text));
        painter->drawText(feld, int(opt.displayAlignment) | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    // Widths of the Latin-1 characters in the list's font: measuring them one by one for
    // every row was a good part of drawing it.
    mutable bool m_breitenGueltig = false;
    mutable QFont m_breitenSchrift;
    mutable std::array<int, 256> m_breiten{};

    // Only the height counts: the lists never scroll sideways, and measuring the long
    // entries would cost a text layout each.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(std::max(1, option.rect.width()), Zeilenhoehe);
    }
};

QAbstractItemView *liste(QWidget *parent, const char *name, QAbstractItemModel *modell)
{
    auto *l = new ZeilenListe(Zeilenhoehe, parent);
    l->setModel(modell);
    l->setObjectName(QLatin1String(name));
    l->setFont(listenSchrift(13));
    l->setItemDelegate(new ZeilenDelegate(l));
    l->setTextElideMode(Qt::ElideNone);
    l->setWordWrap(false);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setContextMenuPolicy(Qt::NoContextMenu);
    return l;
}

int ausgewaehlteZeile(const QAbstractItemView *l)
{
    const QModelIndexList zeilen = l->selectionModel()->selectedRows();
    return zeilen.isEmpty() ? -1 : zeilen.first().row();
}

// Selects a row without running the list's selection handler.
void waehleStill(QAbstractItemView *l, int zeile)
{
    const QSignalBlocker blocker(l->selectionModel());
    if (zeile >= 0 && zeile < l->model()->rowCount())
        l->selectionModel()->setCurrentIndex(l->model()->index(zeile, 0), QItemSelectionModel::ClearAndSelect);
    else
        l->clearSelection();
    l->viewport()->update();
}

// Scrolls ziel so that its first visible row is that of quelle. The lists scroll by rows,
// so the scroll bar's value is the first visible row. A list filled in this handler has
// not laid out its rows yet and would refuse the value.
void gleichOben(QAbstractItemView *ziel, QAbstractItemView *quelle)
{
    // The selection handler runs before the list has scrolled to its new row.
    if (const QModelIndex aktuell = quelle->currentIndex(); aktuell.isValid())
        quelle->scrollTo(aktuell);
    ziel->doItemsLayout();
    ziel->verticalScrollBar()->setValue(quelle->verticalScrollBar()->value());
}

// Drop-down boxes whose list drops down below the box, as wide as the box and with the
// number of rows the window asks for. The popup form of some styles widens itself to the
// hidden blanks and picture markers of the group entries and ignores the row count.
class AusklappStil final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *rueckgabe) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, rueckgabe);
    }
};

} // namespace

QStyle &ausklappStil()
{
    // One for the program; it lives as long as the application's own style.
    static QPointer<AusklappStil> stil;
    if (!stil) {
        stil = new AusklappStil(QApplication::style()->name());
        stil->setParent(qApp);
    }
    return *stil;
}

QList<int> tabStueckPositionen(const QString &text, const QFontMetrics &fm, int x)
{
    constexpr int Ursprung = 10;
    const int abstand = std::max(1, 8 * fm.averageCharWidth());
    QList<int> positionen;
    const QStringList stuecke = text.split(u'\t');
    for (qsizetype i = 0; i < stuecke.size(); ++i) {
        if (i > 0) {
            // The next stop to the right of the text drawn so far.
            const int schritte = x < Ursprung ? 0 : (x - Ursprung) / abstand + 1;
            x = Ursprung + schritte * abstand;
        }
        positionen.append(x);
        x += fm.horizontalAdvance(stuecke[i]);
    }
    return positionen;
}

bool zeichneMitTabs(QPainter *painter, const QRect &rect, const QString &text, const QFont &font, const QColor &farbe)
{
    painter->save();
    painter->setClipRect(rect);
    painter->setFont(font);
    painter->setPen(farbe);
    const QFontMetrics fm(font);
    const QStringList stuecke = text.split(u'\t');
    const QList<int> positionen = tabStueckPositionen(text, fm, rect.left());
    const int grundlinie = rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent();
    bool gekuerzt = false;
    for (qsizetype i = 0; i < stuecke.size(); ++i) {
        if (positionen[i] > rect.right())
            break;
        // Cut where the box ends, and say so: a name cut without a sign reads as another name.
        const QString stueck = fm.elidedText(stuecke[i], Qt::ElideRight, rect.right() + 1 - positionen[i]);
        gekuerzt = gekuerzt || stueck != stuecke[i];
        painter->drawText(QPoint(positionen[i], grundlinie), stueck);
    }
    painter->restore();
    return gekuerzt;
}

QString sichtbarerGruppenText(const QString &eintrag)
{
    QString text = eintrag.left(eintrag.indexOf(QLatin1StringView("#IMG=")));
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

bool passtMitTabs(const QString &text, const QFontMetrics &fm, int x, int breite)
{
    const QStringList stuecke = text.split(u'\t');
    const QList<int> positionen = tabStueckPositionen(text, fm, x);
    return positionen.back() + fm.horizontalAdvance(stuecke.back()) <= x + breite;
}

int sichtbareZeilen(int anzahl)
{
    // Twenty rows of 18 pixels fit below the box on any screen the window fits on; a longer
    // list scrolls instead of running off the screen.
    constexpr int Hoechstens = 20;
    return std::clamp(anzahl, 1, Hoechstens);
}

GruppenDelegate::GruppenDelegate(const QFont &schrift, QObject *parent)
    : QStyledItemDelegate(parent), m_schrift(schrift)
{
}

void GruppenDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool markiert = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const bool aktiv = option.state & QStyle::State_Enabled;
    const QPalette &pal = option.palette;
    QColor grund = markiert ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
    QColor text = markiert ? pal.color(QPalette::HighlightedText)
                           : pal.color(aktiv ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    painter->fillRect(option.rect, grund);
    zeichneMitTabs(painter, option.rect, sichtbarerGruppenText(index.data(Qt::DisplayRole).toString()), m_schrift,
                   text);
}

bool GruppenDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = sichtbarerGruppenText(index.data(Qt::DisplayRole).toString());
    if (!passtMitTabs(text, QFontMetrics(m_schrift), option.rect.left(), option.rect.width()))
        QToolTip::showText(event->globalPos(), text.split(u'\t').join(QString()), view);
    else
        QToolTip::hideText();
    return true;
}

QSize GruppenDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The entries are far wider than visible (blanks and the picture marker); the list
    // is as wide as the box, not as the text.
    return QSize(std::max(1, option.rect.width()), Zeilenhoehe);
}

GruppenAuswahl::GruppenAuswahl(QWidget *parent) : QComboBox(parent), m_delegate(new GruppenDelegate(font(), this))
{
    setItemDelegate(m_delegate);
    setStyle(&ausklappStil());
}

void GruppenAuswahl::setTextSchrift(const QFont &schrift)
{
    m_schrift = schrift;
    m_delegate->setSchrift(schrift);
    update();
}

void GruppenAuswahl::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QString text = opt.currentText;
    opt.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    const QRect feld = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    QColor farbe = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    // With the focus, the chosen group stands out in the highlight colours.
    if (hasFocus() && !text.isEmpty()) {
        painter.fillRect(feld, palette().color(QPalette::Highlight));
        farbe = palette().color(QPalette::HighlightedText);
    }
    zeichneMitTabs(&painter, feld, sichtbarerGruppenText(text), m_schrift, farbe);
}

void GruppenAuswahl::keyPressEvent(QKeyEvent *event)
{
    const QScopedValueRollback<bool> schritt(m_schritt, true);
    QComboBox::keyPressEvent(event);
}

void GruppenAuswahl::wheelEvent(QWheelEvent *event)
{
    const QScopedValueRollback<bool> schritt(m_schritt, true);
    QComboBox::wheelEvent(event);
}

bool GruppenAuswahl::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QComboBox::event(event);
    // The whole name where the closed box cuts it.
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect feld = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    const QString text = sichtbarerGruppenText(currentText());
    if (!text.isEmpty() && !passtMitTabs(text, QFontMetrics(m_schrift), feld.left(), feld.width()))
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text.split(u'\t').join(QString()), this);
    else
        QToolTip::hideText();
    return true;
}

namespace {

// The database selector: a name longer than the box ends in "…", and shows whole as a
// tooltip, in the box and in its list.
class LadenAuswahl final : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        const QRect feld = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideRight, feld.width());
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return QComboBox::event(event);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        const QRect feld = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        if (fontMetrics().horizontalAdvance(currentText()) > feld.width())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), currentText(), this);
        else
            QToolTip::hideText();
        return true;
    }
};

// The names in the database selector's list: one row of 18 pixels each, cut with "…".
class NamenDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(std::max(1, option.rect.width()), Zeilenhoehe);
    }
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (option.fontMetrics.horizontalAdvance(text) > option.rect.width() - 6)
            QToolTip::showText(event->globalPos(), text, view);
        else
            QToolTip::hideText();
        return true;
    }
};

} // namespace

TMainForm::TMainForm(Sitzung &sitzung, QWidget *parent) : QMainWindow(parent), m_sitzung(sitzung)
{
    m_dokument = new Bearbeitung::KatalogDokument(this);
    m_gruppenModell = new Bearbeitung::GruppenModell(*m_dokument, this);
    m_artikelModell = new Bearbeitung::ArtikelModell(*m_dokument, Bearbeitung::ArtikelModell::Spalte::Artikel, this);
    m_preisModell = new Bearbeitung::ArtikelModell(*m_dokument, Bearbeitung::ArtikelModell::Spalte::Preis, this);
    connect(m_dokument, &Bearbeitung::KatalogDokument::gruppenGeaendert, this, &TMainForm::gruppeAusDokument);
    connect(m_dokument, &Bearbeitung::KatalogDokument::vonAussenGeladen, this, &TMainForm::vonAussenGeladen);
    connect(m_dokument, &Bearbeitung::KatalogDokument::artikelWerdenGeaendert, this, [this] {
        if (!ListBox1)
            return;
        m_zuletztZeile = ListBox1ItemIndex();
        m_zuletztGewaehlt = m_dokument->artikelZeile(m_zuletztZeile);
    });

    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Marktbogen - "));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The size limits: never wider than 940, never lower than 320 pixels.
    setMaximumWidth(940);
    setMinimumHeight(320);

    if (const Einstellungsspeicher &e = m_sitzung.einstellungen; !e.nurImSpeicher() && !e.pfad().isEmpty())
        m_dokument->puffer().platzEinrichten(e.pfad());

    komponentenAnlegen();
    menuesAnlegen();
    connect(&m_sitzung.einstellungen, &Einstellungsspeicher::geaendert, this, [this](Einstellung e) {
        if (e == Einstellung::PreiseAelterAlsMonate)
            altePreiseKennzeichnen();
        else if (e == Einstellung::GrundpreisSpalte)
            grundpreisSpalteZeigen();
    });
    resize(761, 321);
    if (const QScreen *bildschirm = QGuiApplication::primaryScreen()) {
        const QRect frei = bildschirm->availableGeometry();
        move(frei.center() - QPoint(width() / 2, height() / 2));
    }

    FormCreate();
    gruppenBefehleVerbinden();
    infoBefehleVerbinden();
    sucheBefehleVerbinden();
    artikelBefehleVerbinden();
}

TMainForm::~TMainForm() = default;

void TMainForm::komponentenAnlegen()
{
    m_flaeche = new QWidget(this);
    m_flaeche->setObjectName(QStringLiteral("Flaeche"));
    QFont standard = font();
    standard.setPixelSize(13);
    setFont(standard);
    setCentralWidget(m_flaeche);
    m_flaeche->installEventFilter(this);

    ListBox1 = liste(m_flaeche, "ListBox1", m_artikelModell);
    ListBox1->setToolTip(QStringLiteral("Doppelklick nimmt den Eintrag in den Marktbogen auf."));
    ListBox1->installEventFilter(this);
    ListBox1->viewport()->installEventFilter(this);
    ListBox2 = liste(m_flaeche, "ListBox2", preisModellMitAlter());
    // A price stands beside its article however either list is scrolled. Both have the same
    // rows and height, so the same scroll value shows the same rows; an equal value does not
    // signal again.
    connect(ListBox1->verticalScrollBar(), &QScrollBar::valueChanged, ListBox2->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(ListBox2->verticalScrollBar(), &QScrollBar::valueChanged, ListBox1->verticalScrollBar(),
            &QScrollBar::setValue);
    // The unit prices follow the same way; the column has no scroll bar of its own.
    ListBox3 = liste(m_flaeche, "ListBox3", nullptr);
    ListBox3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox3->setFocusPolicy(Qt::NoFocus);
    // No selection of its own: a click chooses the article of its row.
    ListBox3->setSelectionMode(QAbstractItemView::NoSelection);
    connect(ListBox3, &QAbstractItemView::clicked, this, [this](const QModelIndex &eintrag) {
        if (eintrag.isValid())
            ListBox1->setCurrentIndex(m_artikelModell->index(eintrag.row(), 0));
    });
    ListBox3->setToolTip(QStringLiteral("Grundpreis: der Preis je kg, l oder Stück, aus der Packungsgröße im Namen"));
    ListBox3->hide();
    connect(ListBox1->verticalScrollBar(), &QScrollBar::valueChanged, ListBox3->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(ListBox3->verticalScrollBar(), &QScrollBar::valueChanged, ListBox1->verticalScrollBar(),
            &QScrollBar::setValue);

    ComboBox1 = new GruppenAuswahl(m_flaeche);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setModel(m_gruppenModell);
    ComboBox1->setFont(listenSchrift(13));

    ComboBox2 = new LadenAuswahl(m_flaeche);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->setFont(listenSchrift(13));
    ComboBox2->setItemDelegate(new NamenDelegate(ComboBox2));
    ComboBox2->setStyle(&ausklappStil());
    // As many shops as fit; more scroll.
    ComboBox2->setMaxVisibleItems(sichtbareZeilen(std::numeric_limits<int>::max()));
    for (QComboBox *auswahl : {static_cast<QComboBox *>(ComboBox1), ComboBox2}) {
        // More entries than rows: a scroll bar says that there are more.
        auswahl->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auswahl->view()->setTextElideMode(Qt::ElideRight);
    }
    // The group entries are drawn in the database selector's font.
    ComboBox1->setTextSchrift(ComboBox2->font());

    Label1 = new QLabel(m_flaeche);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(schrift({QStringLiteral("Arial")}, 11, false));
    m_aussenHinweis = new QLabel(m_flaeche);
    m_aussenHinweis->setObjectName(QStringLiteral("AussenHinweis"));
    m_aussenHinweis->setFont(Label1->font());
    m_aussenHinweis->setAutoFillBackground(true);
    m_aussenHinweis->setBackgroundRole(QPalette::ToolTipBase);
    m_aussenHinweis->setForegroundRole(QPalette::ToolTipText);
    // A long file name does not fit the status line: the notice wraps and grows upward
    // over the selectors for the few seconds it shows, so it is read whole.
    m_aussenHinweis->setWordWrap(true);
    m_aussenHinweis->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_aussenHinweis->hide();

    Image1 = new QLabel(m_flaeche);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->resize(230, 176);
    {
        // A neutral picture until the first one is loaded.
        QPixmap leer(230, 176);
        leer.fill(QColor(0xf0, 0xf0, 0xf0));
        QPainter p(&leer);
        p.setPen(QColor(0xc8, 0xc8, 0xc8));
        p.drawRect(leer.rect().adjusted(0, 0, -1, -1));
        Image1->setPixmap(leer);
    }

    RichEdit1 = new QTextEdit(m_flaeche);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setFont(listenSchrift(11));
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->hide();

    RichEdit2 = new QPlainTextEdit(m_flaeche);
    RichEdit2->setObjectName(QStringLiteral("RichEdit2"));
    RichEdit2->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEdit2->hide();

    Memo1 = new QPlainTextEdit(m_flaeche);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->hide();

    connect(ComboBox1, &QComboBox::activated, this, &TMainForm::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &TMainForm::ComboBox2Change);
    connect(ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (ListBox1ItemIndex() >= 0)
            ListBox1Click();
    });
    connect(ListBox2->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (ausgewaehlteZeile(ListBox2) >= 0)
            ListBox2Click();
    });
    // A click that leaves the selection as it was changes nothing the selection signal could
    // report, yet the user asked to see that article: the first one after start-up or a group
    // change is selected without being shown.
    connect(ListBox1, &QAbstractItemView::clicked, this, [this](const QModelIndex &eintrag) {
        if (eintrag.row() == m_zeileVorKlick && ListBox1ItemIndex() == m_zeileVorKlick)
            ListBox1Click();
    });
    connect(ListBox1, &QAbstractItemView::doubleClicked, this, &TMainForm::ListBox1DblClick);
}

QAction *TMainForm::aktion(QMenu *menue, const QString &text, const char *name, bool frei)
{
    QAction *a = menue->addAction(text);
    a->setObjectName(QLatin1String(name));
    a->setEnabled(frei);
    return a;
}

void TMainForm::menuesAnlegen()
{
    QMenuBar *leiste = menuBar();

    QMenu *datenbank = leiste->addMenu(QStringLiteral("&Datenbank"));
    datenbank->setObjectName(QStringLiteral("Datenbank1"));
    aktion(datenbank, QStringLiteral("&Neu"), "neu3", false);

    QMenu *artikel = leiste->addMenu(QStringLiteral("&Artikel"));
    artikel->setObjectName(QStringLiteral("Artikel1"));
    QAction *einfuegenInListe =
        aktion(artikel, QStringLiteral("in Marktbogen &Einfügen"), "inMarktbogeneinfgen1", true);
    aktion(artikel, QStringLiteral("&Bearbeiten"), "bearbeiten1", false);
    aktion(artikel, QStringLiteral("&Neu"), "neu1", false);
    aktion(artikel, QStringLiteral("&Ausschneiden"), "ausschneiden", false);
    m_einfuegen = aktion(artikel, QStringLiteral("Ein&fügen"), "Einfuegen", false);
    aktion(artikel, QStringLiteral("  "), "N1", true);
    aktion(artikel, QStringLiteral("&Löschen"), "lschen1", false);
    QAction *stamm = aktion(artikel, QStringLiteral("Als S&tammartikel …"), "Stammartikel1", true);

    QMenu *gruppe = leiste->addMenu(QStringLiteral("&Gruppe"));
    gruppe->setObjectName(QStringLiteral("Gruppe1"));
    aktion(gruppe, QStringLiteral("&Bearbeiten"), "bearbeiten2", false);
    aktion(gruppe, QStringLiteral("&Neu"), "neu2", false);
    aktion(gruppe, QStringLiteral("&Löschen"), "lschen2", false);

    QMenu *marktbogen = leiste->addMenu(QStringLiteral("&Marktbogen"));
    marktbogen->setObjectName(QStringLiteral("Marktbogen1"));
    QAction *neu = aktion(marktbogen, QStringLiteral("&Neu"), "MarktbogenNeu1", true);
    QAction *oeffnen = aktion(marktbogen, QStringLiteral("&Öffnen"), "oeffnen1", true);
    QAction *vergleich = aktion(marktbogen, QStringLiteral("&Preisvergleich"), "Preisvergleich1", true);

    QMenu *infotext = leiste->addMenu(QStringLiteral("&Produkt-Infotext"));
    infotext->setObjectName(QStringLiteral("ProduktInfotext1"));
    aktion(infotext, QStringLiteral("&Bearbeiten"), "InfotextBearbeiten", false);
    aktion(infotext, QStringLiteral("&Neu"), "InfotextNeuErstellen", false);

    QAction *suche = leiste->addAction(QStringLiteral("S&uche"));
    suche->setObjectName(QStringLiteral("suche1"));
    suche->setEnabled(false);
    QAction *einstellungen = leiste->addAction(QStringLiteral("Ein&stellungen"));
    einstellungen->setObjectName(QStringLiteral("Einstellungen1"));
    einstellungen->setEnabled(false);

    QMenu *hilfe = leiste->addMenu(QStringLiteral("&Hilfe"));
    hilfe->setObjectName(QStringLiteral("Hilfe1"));
    aktion(hilfe, QStringLiteral("&Hilfethemen"), "Hilfethemen1", false);
    aktion(hilfe, QStringLiteral("&Info über..."), "Infober1", false);

    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("PopupMenu1"));
    aktion(m_popup, QStringLiteral("Artikel Bearbeiten"), "ArtikelBearbeiten1", false);
    aktion(m_popup, QStringLiteral("Artikel Neu"), "ArtikelNeu1", false);
    aktion(m_popup, QStringLiteral("Artikel Ausschneiden"), "ArtikelAusschneiden1", false);
    m_popupEinfuegen = aktion(m_popup, QStringLiteral("Artikel Einfügen"), "ArtikelEinfuegen1", false);
    aktion(m_popup, QStringLiteral("     "), "N2", true);
    aktion(m_popup, QStringLiteral("Artikel Löschen"), "ArtikelLoeschen1", false);
    QAction *popupStamm = aktion(m_popup, QStringLiteral("Als Stammartikel …"), "ArtikelStamm1", true);

    connect(einfuegenInListe, &QAction::triggered, this, &TMainForm::inMarktbogeneinfgen1Click);
    connect(neu, &QAction::triggered, this, &TMainForm::marktbogenNeu);
    // A new list starts with the staples that are due: the entry says how many, looked up
    // when the menu opens, so the start does not wait for it.
    connect(marktbogen, &QMenu::aboutToShow, this, [this, neu] {
        Einkauf::LadenSpeicher laeden;
        const qsizetype n = Einkauf::faelligAnzahl(laeden, m_sitzung.Datenbankdatei, plattform().heute());
        neu->setText(n > 0 ? QStringLiteral("&Neu – %1").arg(Einkauf::faelligText(n)) : QStringLiteral("&Neu"));
    });
    connect(oeffnen, &QAction::triggered, this, &TMainForm::oeffnen1Click);
    connect(vergleich, &QAction::triggered, this, &TMainForm::marktbogenVergleichen);
    for (QAction *a : {stamm, popupStamm})
        connect(a, &QAction::triggered, this, [this] {
            Stammmarkierung::markieren(this, m_sitzung.Datenbankdatei, artikelEintragVon(ListBox1ItemIndex()),
                                       m_dokument);
        });
}

void TMainForm::anordnen()
{
    const int dw = m_flaeche->width() - EntwurfBreite;
    const int dh = m_flaeche->height() - EntwurfHoehe;
    // The unit price column takes its room from the article names.
    const int grundpreis = ListBox3->isVisibleTo(this) ? GrundpreisBreite + 4 : 0;
    ListBox1->setGeometry(8, 4, 385 + dw - grundpreis, 218 + dh);
    ListBox2->setGeometry(397 + dw - grundpreis, 4, 78, 218 + dh);
    if (grundpreis > 0) {
        ListBox3->setGeometry(479 + dw - grundpreis, 4, GrundpreisBreite - 4, 218 + dh);
        // Its one column as wide as the list: the hidden header stretches it only when the
        // model was there before the list first got its size.
        if (auto *tabelle = qobject_cast<QTableView *>(ListBox3))
            tabelle->horizontalHeader()->resizeSection(0, tabelle->viewport()->width());
    }
    ComboBox1->setGeometry(7, 225 + dh, 469 + dw, 24);
    ComboBox2->setGeometry(482 + dw, 224 + dh, 255, 26);
    Label1->setGeometry(8, 248 + dh, 469 + dw, 14);
    aussenHinweisAnordnen();
    Image1->move(494 + dw, 4);
    if (Image1->width() != 230)
        Image1->resize(230, 176);
    RichEdit1->setGeometry(476 + dw, 4, 260, 218 + dh);
}

QString TMainForm::datenbankPfad(const QString &name) const
{
    const QString genau = m_sitzung.Startverzeichnis + name + QStringLiteral(".DAT");
    if (QFileInfo::exists(genau))
        return genau;
    // Databases copied from elsewhere often carry ".dat"; both spellings name one database.
    for (const Katalog::Datenbank &d : Katalog::datenbanken(m_sitzung.Startverzeichnis)) {
        if (d.name == name)
            return d.pfad;
    }
    return genau;
}

void TMainForm::FormCreate()
{
    Sitzung &s = m_sitzung;
    s.Startverzeichnis = QDir::currentPath();
    if (!s.Startverzeichnis.endsWith(u'/'))
        s.Startverzeichnis += u'/';

    // Without a settings store the program still runs, with the defaults in memory.
    const Einstellungsspeicher::Start start = s.einstellungen.beimStart();
    if (!start.meldung.isEmpty())
        plattform().warnung(this, start.meldung);

    s.Waehrung = QStringLiteral("EUR");
    ListBox2->setToolTip(s.Waehrung);
    s.WaehrungEUR = true;

    const QStringList namen = Katalog::datenbankNamen(s.Startverzeichnis);
    ComboBox2->clear();
    ComboBox2->addItems(namen);
    ComboBox2->setCurrentIndex(-1);

    const QString gemerkt = s.einstellungen.text(Einstellung::Datendatei);
    const Start::Datenbankwahl wahl = Start::waehleDatenbank(
        namen, gemerkt, start.ersterStart, QString::fromUtf16(eintragVon(Einstellung::Datendatei).standard),
        [this](const QString &n) { return QFileInfo::exists(datenbankPfad(n)); });
    ComboBox2->setCurrentIndex(wahl.auswahl);
    if (wahl.warnen)
        plattform().warnung(this, QStringLiteral("Die Datei ") + s.Startverzeichnis + gemerkt + QStringLiteral(".DAT") +
                                      QStringLiteral(" ist nicht vorhanden!"));
    const QString name = wahl.name;

    if (QFileInfo::exists(datenbankPfad(name))) {
        datenbankOeffnen(name);
        if (ComboBox1->count() > 0)
            ComboBox1->setCurrentIndex(0);
    }

    m_einfuegen->setEnabled(false);
    m_popupEinfuegen->setEnabled(false);
    ordnerBeobachten();
    grundpreisSpalteZeigen();
}

void TMainForm::ordnerBeobachten()
{
    if (!m_ordnerWaechter) {
        m_ordnerWaechter = new QFileSystemWatcher(this);
        // A copy arrives in many writes; the list is read again once the folder is quiet.
        m_ordnerRuhe = new QTimer(this);
        m_ordnerRuhe->setSingleShot(true);
        m_ordnerRuhe->setInterval(300);
        connect(m_ordnerWaechter, &QFileSystemWatcher::directoryChanged, m_ordnerRuhe, qOverload<>(&QTimer::start));
        connect(m_ordnerRuhe, &QTimer::timeout, this, &TMainForm::ladenListeAktualisieren);
    }
    const QStringList bisher = m_ordnerWaechter->directories();
    if (!bisher.isEmpty())
        m_ordnerWaechter->removePaths(bisher);
    if (!m_sitzung.Startverzeichnis.isEmpty())
        m_ordnerWaechter->addPath(m_sitzung.Startverzeichnis);
}

void TMainForm::ladenListeAktualisieren()
{
    QStringList namen = Katalog::datenbankNamen(m_sitzung.Startverzeichnis);
    QStringList bisher;
    for (int i = 0; i < ComboBox2->count(); ++i)
        bisher << ComboBox2->itemText(i);
    const QString gewaehlt = ComboBox2->currentText();
    // The open database stays named while it is open, even when its file has just gone:
    // the document tells what became of it.
    if (!gewaehlt.isEmpty() && !namen.contains(gewaehlt) && m_dokument->istOffen()) {
        const auto vor = std::find_if(namen.begin(), namen.end(),
                                      [&](const QString &n) { return Katalog::vergleiche(gewaehlt, n) < 0; });
        namen.insert(vor, gewaehlt);
    }
    if (namen == bisher)
        return;
    const QSignalBlocker still(ComboBox2);
    ComboBox2->clear();
    ComboBox2->addItems(namen);
    ComboBox2->setCurrentIndex(gewaehlt.isEmpty() ? -1 : namen.indexOf(gewaehlt));
}

void TMainForm::FormShow()
{
    ListBox1->setFocus();
    const int i = ListBox1ItemIndex();
    if (i >= 0)
        datumZeigen(i);
}

void TMainForm::FormPaint()
{
    Sitzung &s = m_sitzung;
    if (!s.ErsterAufbau)
        return;
    if (ComboBox1->count() < 20 && ComboBox1->count() > 0)
        ComboBox1->setMaxVisibleItems(sichtbareZeilen(ComboBox1->count()));
    move(x(), 1);
    s.ErsterAufbau = false;
    // The first article is selected and shown: the panel shows what the list highlights.
    if (m_artikelModell->rowCount() > 0) {
        waehleStill(ListBox1, 0);
        ListBox1Click();
    }
    // Asked once the window stands, not while it is being drawn.
    QMetaObject::invokeMethod(this, &TMainForm::wartendenAusschnittAnbieten, Qt::QueuedConnection);
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
    // The search index of a big shop takes seconds: made on its own thread from now on, it
    // is there by the time the user opens the search, and the start does not wait for it.
    m_dokument->suchListeImHintergrund();
}

void TMainForm::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (m_sitzung.ErsterAufbau)
        FormPaint();
}

void TMainForm::contextMenuEvent(QContextMenuEvent *event)
{
    m_popup->popup(event->globalPos());
    event->accept();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_flaeche && event->type() == QEvent::Resize)
        anordnen();
    else if (event->type() == QEvent::MouseButtonPress && watched->parent() == ListBox1)
        m_zeileVorKlick = ListBox1ItemIndex();
    else if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int taste = static_cast<QKeyEvent *>(event)->key();
        // Enter takes the outlined article, also where nothing was selected yet (after a
        // search that found no article).
        if ((taste == Qt::Key_Return || taste == Qt::Key_Enter) && ListBox1ItemIndex() < 0 &&
            ListBox1->currentIndex().isValid()) {
            waehleStill(ListBox1, ListBox1->currentIndex().row());
            ListBox1Click();
        }
        ListBox1KeyDown(taste);
        // After a group change the first article is current but not selected; the list
        // would move on to the second. The first Down arrow selects the first article.
        if (taste == Qt::Key_Down && m_artikelModell->rowCount() > 0 && ListBox1ItemIndex() < 0 &&
            ListBox1->currentIndex().row() <= 0) {
            ListBox1->setCurrentIndex(m_artikelModell->index(0, 0));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ComboBox2Change()
{
    Label1->clear();
    const QString name = ComboBox2->currentText();
    datenbankOeffnen(name);
    datenbankMerken(name);
}

void TMainForm::ladenZeigen(const QString &datei)
{
    const QString name = Katalog::datenbankName(QFileInfo(datei).fileName());
    if (name.isEmpty() || (m_dokument->istOffen() && m_sitzung.Datenbankname() == name))
        return;
    const int i = ComboBox2->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (i < 0)
        return;
    ComboBox2->setCurrentIndex(i);
    ComboBox2Change();
    if (ComboBox1->count() > 0 && ComboBox1->currentIndex() < 0)
        ComboBox1->setCurrentIndex(0);
}

void TMainForm::datenbankMerken(const QString &name)
{
    // Remembered as soon as the user opens it, so that the next start opens it again. A store
    // that cannot be written was reported at start; the list window tells it again.
    if (m_dokument->istOffen())
        m_sitzung.einstellungen.setze(Einstellung::Datendatei, name);
}

void TMainForm::datenbankOeffnen(const QString &name)
{
    Sitzung &s = m_sitzung;
    s.Datenbankdatei = datenbankPfad(name);
    BereicheEinlesen(s.Datenbankdatei);
    if (!m_dokument->istOffen())
        return;
    dateiOhneEinstellungenPruefen();
}

void TMainForm::BereicheEinlesen(const QString &pfad)
{
    QString ursache;
    if (!m_dokument->oeffnen(pfad, ursache)) {
        plattform().warnung(this, Katalog::nichtGeoeffnetMeldung(pfad, ursache));
        leerHinweisAktualisieren();
        return;
    }
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    ComboBox1Change();
    leerHinweisAktualisieren();
}

void TMainForm::DatenEinlesen(const QString &pfad)
{
    if (pfad != m_dokument->pfad()) {
        QString ursache;
        if (!m_dokument->oeffnen(pfad, ursache)) {
            plattform().warnung(this, Katalog::nichtGeoeffnetMeldung(pfad, ursache));
            return;
        }
    }
    // The lists show the chosen group's rows as the views ask for them.
    m_dokument->gruppeWaehlen(ComboBox1->currentIndex());
}

const QStringList &TMainForm::ArtikelSuchListe() const
{
    return m_dokument->suchListe();
}

QString TMainForm::artikelEintragVon(int zeile) const
{
    return zeile >= 0 && zeile < m_dokument->artikelAnzahl() ? m_dokument->artikelEintrag(zeile) : QString();
}

void TMainForm::gruppeAusDokument()
{
    ComboBox1->setCurrentIndex(m_dokument->gruppe());
}

void TMainForm::ComboBox1Change()
{
    Sitzung &s = m_sitzung;
    Label1->clear();
    const QString wagen = s.Startverzeichnis + QStringLiteral("wagen.jpg");
    if (QFileInfo::exists(wagen))
        BildLaden(wagen);
    const QString name = ComboBox2->currentText();
    {
        const QSignalBlocker b1(ListBox1->selectionModel());
        const QSignalBlocker b2(ListBox2->selectionModel());
        DatenEinlesen(datenbankPfad(name));
    }
    if (ComboBox1->count() > 0)
        ComboBox1->setMaxVisibleItems(sichtbareZeilen(ComboBox1->count()));
    if (!s.ErsteGruppenwahl) {
        // A user stepping through the groups with the arrow keys keeps the keyboard in the
        // selector; a group picked from the list goes on to its articles.
        if (!ComboBox1->schrittImFeld())
            ListBox1->setFocus();
        // What the Left-arrow key would do once this handler has returned.
        QMetaObject::invokeMethod(this, &TMainForm::linksPfeil, Qt::QueuedConnection);
    }
    s.ErsteGruppenwahl = false;
    erstenArtikelWaehlen();
}

void TMainForm::erstenArtikelWaehlen()
{
    // The outlined first article is the selected one: Enter or a double click puts it on the
    // list, and the panel and the date show it.
    if (m_artikelModell->rowCount() == 0) {
        ZeigInfo();
        return;
    }
    waehleStill(ListBox1, 0);
    ListBox1->scrollToTop();
    ListBox1Click();
}

int TMainForm::ListBox1ItemIndex() const
{
    return ausgewaehlteZeile(ListBox1);
}

void TMainForm::datumZeigen(int zeile)
{
    const QString eintrag = artikelEintragVon(zeile);
    if (eintrag.contains(QStringLiteral("#Datum:")))
        Label1->setText(QStringLiteral("Artikel eingegeben am: ") + Katalog::eingabeDatum(eintrag));
}

void TMainForm::ListBox1Click()
{
    const int i = ListBox1ItemIndex();
    if (i >= 0)
        datumZeigen(i);
    waehleStill(ListBox2, i);
    gleichOben(ListBox2, ListBox1);
    Infodatei.clear();
    ZeigInfo();
}

void TMainForm::ListBox2Click()
{
    waehleStill(ListBox1, ausgewaehlteZeile(ListBox2));
    gleichOben(ListBox1, ListBox2);
}

void TMainForm::ListBox1KeyDown(int taste)
{
    if (m_artikelModell->rowCount() == 0)
        return;
    ZeigInfo();
    if (taste == Qt::Key_Return || taste == Qt::Key_Enter)
        ListBox1DblClick();
}

void TMainForm::linksPfeil()
{
    ListBox1KeyDown(Qt::Key_Left);
    const int i = ListBox1ItemIndex();
    if (i > 0) {
        waehleStill(ListBox1, i - 1);
        ListBox1Click();
    }
}

bool TMainForm::alphabetischSortieren() const
{
    return m_sitzung.einstellungen.schalter(Einstellung::AlphabetischeSortierung);
}

void TMainForm::DatenbankSortieren()
{
    if (!alphabetischSortieren())
        return;
    zeigeErgebnis(m_dokument->sortieren());
}

void TMainForm::LeerzeilenEntfernen(const QString &pfad)
{
    if (pfad != m_dokument->pfad())
        return;
    zeigeErgebnis(m_dokument->leerzeilenEntfernen());
}

void TMainForm::zeigeErgebnis(const Bearbeitung::Befehlsergebnis &ergebnis)
{
    if (ergebnis.meldung.isEmpty())
        return;
    if (ergebnis.warnung)
        plattform().warnung(this, ergebnis.meldung);
    else
        plattform().information(this, ergebnis.meldung);
}

void TMainForm::aussenHinweisAnordnen()
{
    const QRect zeile = Label1->geometry();
    const int hoehe = qMax(zeile.height(), m_aussenHinweis->heightForWidth(zeile.width()));
    m_aussenHinweis->setGeometry(zeile.left(), zeile.bottom() + 1 - hoehe, zeile.width(), hoehe);
}

void TMainForm::vonAussenGeladen(const QString &pfad)
{
    const QString gewaehlt = m_zuletztGewaehlt;
    const int zeile = m_zuletztZeile;
    // A short notice, no box: the user did nothing wrong and nothing was lost.
    m_aussenHinweis->setText(QStringLiteral("Die Datei %1 wurde außerhalb des Programms geändert und neu geladen.")
                                 .arg(QFileInfo(pfad).fileName()));
    m_aussenHinweis->setToolTip(pfad);
    aussenHinweisAnordnen();
    m_aussenHinweis->show();
    m_aussenHinweis->raise();
    QTimer::singleShot(8000, m_aussenHinweis, &QWidget::hide);
    leerHinweisAktualisieren();
    artikelWaehlen(gewaehlt, zeile);
}

void TMainForm::artikelWaehlen(const QString &zeile, int ersatz)
{
    int i = m_dokument->artikelZurZeile(zeile);
    if (i < 0)
        i = ersatz < m_dokument->artikelAnzahl() ? ersatz : -1;
    waehleStill(ListBox1, i);
    waehleStill(ListBox2, i);
    if (i >= 0) {
        ListBox1->scrollTo(m_artikelModell->index(i, 0));
        ListBox1Click();
    } else {
        Label1->clear();
        Infodatei.clear();
        ZeigInfo();
    }
}

void TMainForm::dateiOhneEinstellungenPruefen()
{
    const QString pfad = m_dokument->pfad();
    if (m_dokument->hatEinstellungen() || m_ohneEinstellungenGemeldet.contains(pfad))
        return;
    m_ohneEinstellungenGemeldet.append(pfad);
    const QString frage =
        QStringLiteral("Die Datei %1 ist keine Marktbogen-Datenbank: Ihr fehlt der Abschnitt [Einstellungen] mit den "
                       "Nummern von Eingang und Kasse.\n\nSoll der Abschnitt am Anfang der Datei ergänzt werden "
                       "(Eingang 1, Kasse 25)? Bei „Nein“ bleibt die Datei unverändert.")
            .arg(pfad);
    // Not a file of this program: Enter alone leaves it as it is.
    if (!plattform().frage(this, frage, Plattform::Vorgabe::Nein))
        return;
    zeigeErgebnis(m_dokument->einstellungenErgaenzen(1, 25));
    leerHinweisAktualisieren();
}
