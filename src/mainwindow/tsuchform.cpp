#include "mainwindow/tsuchform.h"

#include "catalogue/suche.h"
#include "platform/plattform.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStringListModel>
#include <QStyledItemDelegate>

namespace {

constexpr int EntwurfBreite = 668;
constexpr int EntwurfHoehe = 370;
constexpr int Zeilenhoehe = 18;
// One tab stop, 30 average character widths from the left edge of the text.
constexpr int TabstopZeichen = 30;

// "Arial Unicode MS" is rarely installed outside Windows; Arial (or its metric twin
// Liberation Sans) keeps the widths the layout expects.
QFont steuerSchrift()
{
    static const bool vorhanden = QFontDatabase::families().contains(QStringLiteral("Arial Unicode MS"));
    QFont f;
    f.setFamilies({vorhanden ? QStringLiteral("Arial Unicode MS") : QStringLiteral("Arial")});
    f.setPixelSize(13);
    return f;
}

// Draws an index entry as two columns: the article name, and from the tab stop on the
// group heading. A name wider than the stop pushes the heading to the next multiple of it,
// as tab expansion does.
class SuchDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget *w = opt.widget;
        const QStyle *stil = w ? w->style() : QApplication::style();
        const QString text = opt.text;
        opt.text.clear();
        stil->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);

        const int rand = stil->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect feld = opt.rect.adjusted(rand, 0, -rand, 0);
        const qsizetype tab = text.indexOf(u'\t');
        const QString name = tab >= 0 ? text.left(tab) : text;
        QPalette::ColorGroup gruppe = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (gruppe == QPalette::Normal && !(opt.state & QStyle::State_Active))
            gruppe = QPalette::Inactive;
        painter->save();
        painter->setClipRect(opt.rect);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(gruppe, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                       : QPalette::Text));
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->drawText(feld, flags, name);
        if (tab >= 0) {
            const int stop = std::max(1, TabstopZeichen * opt.fontMetrics.averageCharWidth());
            const int x = (opt.fontMetrics.horizontalAdvance(name) / stop + 1) * stop;
            if (x < feld.width())
                painter->drawText(feld.adjusted(x, 0, 0, 0), flags, text.mid(tab + 1));
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return QSize(std::max(1, option.rect.width()), Zeilenhoehe);
    }
};

// The list shows a group heading as the user knows the group: the picture marker that the
// heading carries in the file ("#IMG=milch.jpg") stays out of sight. The entries themselves
// keep it, as the way to the article and the group search use them.
class SuchModell final : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        QVariant wert = QStringListModel::data(index, role);
        if (role != Qt::DisplayRole)
            return wert;
        QString text = wert.toString();
        const qsizetype tab = text.indexOf(u'\t');
        const qsizetype bild = tab < 0 ? -1 : text.indexOf(QLatin1StringView("#IMG="), tab);
        if (bild < 0)
            return wert;
        qsizetype ende = bild;
        while (ende > tab + 1 && text.at(ende - 1) == u' ')
            --ende;
        text.truncate(ende);
        return text;
    }
};

QPushButton *knopf(QWidget *parent, const char *name, const QString &text, const QRect &ort)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(ort);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TSuchForm::TSuchForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SuchForm"));
    setWindowTitle(QStringLiteral("Suchen"));
    setModal(true);
    QFont standard = font();
    standard.setPixelSize(11);
    setFont(standard);
    const QFont schrift = steuerSchrift();

    ArtikelsucheBitBtn = knopf(this, "ArtikelsucheBitBtn", QStringLiteral("Artikelsuche"), {28, 14, 127, 25});
    ArtikelsucheBitBtn->setFont(schrift);

    Edit1 = new QLineEdit(QStringLiteral("Suchtexteingabe"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFont(schrift);
    Edit1->setGeometry(182, 14, 295, 26);

    BereichsucheBitBtn = knopf(this, "BereichsucheBitBtn", QStringLiteral("Gruppensuche"), {504, 14, 127, 25});
    BereichsucheBitBtn->setFont(schrift);

    ListBox1 = new QListView(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFont(schrift);
    m_modell = new SuchModell(this);
    ListBox1->setModel(m_modell);
    ListBox1->setItemDelegate(new SuchDelegate(ListBox1));
    ListBox1->setUniformItemSizes(true);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    ListBox1->setTextElideMode(Qt::ElideNone);
    ListBox1->setWordWrap(false);

    Label1 = new QLabel(QStringLiteral("   "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(schrift);
    QPalette farben = Label1->palette();
    farben.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x80));
    Label1->setPalette(farben);

    Button1 = knopf(this, "Button1", QStringLiteral("OK"), {162, 330, 75, 25});
    Button1->setDefault(true);
    Button2 = knopf(this, "Button2", QStringLiteral("Abbrechen"), {424, 330, 75, 25});

    setMinimumSize(440, 200);
    resize(EntwurfBreite, EntwurfHoehe);

    connect(ArtikelsucheBitBtn, &QPushButton::clicked, this, &TSuchForm::ArtikelsucheBitBtnClick);
    connect(BereichsucheBitBtn, &QPushButton::clicked, this, &TSuchForm::BereichsucheBitBtnClick);
    // One article search per change of the text, with the new text.
    connect(Edit1, &QLineEdit::textEdited, this, &TSuchForm::Edit1Change);
    // Enter in the text field searches on; the OK button then does nothing (see Button1Click).
    connect(Edit1, &QLineEdit::returnPressed, this, &TSuchForm::ArtikelsucheBitBtnClick);
    connect(ListBox1, &QListView::doubleClicked, this, &TSuchForm::ListBox1DblClick);
    connect(Button1, &QPushButton::clicked, this, &TSuchForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TSuchForm::~TSuchForm() = default;

void TSuchForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int dw = width() - EntwurfBreite;
    const int dh = height() - EntwurfHoehe;
    Edit1->setGeometry(182, 14, 295 + dw, 26);
    BereichsucheBitBtn->move(504 + dw, 14);
    ListBox1->setGeometry(14, 42, 640 + dw, 256 + dh);
    Label1->setGeometry(14, 311 + dh, 640 + dw, 16);
    Button1->move(162, 330 + dh);
    Button2->move(424 + dw, 330 + dh);
}

void TSuchForm::fuellen(const QStringList &artikelSuchListe)
{
    m_eintraege = artikelSuchListe;
    // The model shares the list's data: filling costs no copy of 10,000 texts.
    m_modell->setStringList(m_eintraege);
}

void TSuchForm::zeige(const QStringList &artikelSuchListe)
{
    fuellen(artikelSuchListe);
    // The window opens where the user can type; the text stays from the last opening and
    // is selected, so that typing replaces it.
    Edit1->setFocus();
    Edit1->selectAll();
    // Placed by the desktop's modal run: centred on the main window, above the list window.
    plattform().ausfuehren(this);
}

int TSuchForm::ausgewaehlt() const
{
    const QModelIndexList zeilen = ListBox1->selectionModel()->selectedRows();
    return zeilen.isEmpty() ? -1 : zeilen.first().row();
}

void TSuchForm::suchen(bool gruppe, bool nachAenderung)
{
    if (m_eintraege.isEmpty())
        return;
    Katalog::Suchlauf &lauf = gruppe ? m_gruppenSuche : m_artikelSuche;
    const Katalog::Suchteil teil = gruppe ? Katalog::Suchteil::Gruppe : Katalog::Suchteil::Artikel;
    const Katalog::Suchergebnis e = nachAenderung ? lauf.nachAenderung(m_eintraege, Edit1->text(), teil)
                                                  : lauf.weiter(m_eintraege, Edit1->text(), teil);
    if (e.treffer >= 0) {
        const QModelIndex zeile = m_modell->index(e.treffer);
        ListBox1->setCurrentIndex(zeile);
        ListBox1->scrollTo(zeile);
        Label1->setText(gruppe ? QStringLiteral("Gruppe gefunden.") : QStringLiteral("Artikel gefunden."));
    } else {
        Label1->setText(gruppe ? QStringLiteral("Gruppe nicht gefunden!") : QStringLiteral("Artikel nicht gefunden!"));
    }
}

void TSuchForm::ArtikelsucheBitBtnClick()
{
    suchen(false, false);
}

void TSuchForm::Edit1Change()
{
    suchen(false, true);
}

void TSuchForm::BereichsucheBitBtnClick()
{
    suchen(true, false);
}

void TSuchForm::zumArtikel()
{
    if (m_eintraege.isEmpty()) {
        accept();
        return;
    }
    int zeile = ausgewaehlt();
    if (zeile < 0) {
        zeile = 0;
        ListBox1->setCurrentIndex(m_modell->index(0));
    }
    Q_EMIT artikelGehen(m_eintraege.at(zeile));
    accept();
}

void TSuchForm::ListBox1DblClick()
{
    zumArtikel();
}

void TSuchForm::Button1Click()
{
    // Enter in the text field reaches the default button too: there it only searched.
    if (Edit1->hasFocus())
        return;
    zumArtikel();
}
