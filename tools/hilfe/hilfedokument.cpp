// Renders the help document from its Markdown source into a PDF with a table of contents
// and page numbers, using Qt's own text engine: no tool beyond the ones the program is
// built with.
//
//   hilfedokument QUELLE.md BASISORDNER AUSGABE.pdf
//
// Pictures named in the source ("bilder/x.png") are looked for in BASISORDNER.

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <cstdio>

namespace {

// All lengths in the document's units: pixels at 96 per inch. The painter is scaled to the
// PDF's resolution, so text and pictures stay sharp.
constexpr double Dpi = 96.0;
// About 3.78 units per millimetre, so the sizes below can be written in paper millimetres and
// still come out in document units.
constexpr double Mm = Dpi / 25.4;
constexpr double SeiteBreite = 210 * Mm;
constexpr double SeiteHoehe = 297 * Mm;
constexpr double RandLinks = 22 * Mm;
constexpr double RandRechts = 20 * Mm;
constexpr double RandOben = 20 * Mm;
constexpr double RandUnten = 22 * Mm;
// 210 - 22 - 20 leaves 168 mm, about 635 units. This is both the line width of the text and the
// widest a picture may become.
constexpr double TextBreite = SeiteBreite - RandLinks - RandRechts;
// 297 - 20 - 22 leaves 255 mm, about 964 units: the height of one layout page. Page breaks, the
// page numbers of headings and the drawing offset all rest on this one value, so they must keep
// using it together.
constexpr double TextHoehe = SeiteHoehe - RandOben - RandUnten;

// Messages go to stderr; stdout carries just the summary line at the end of a successful run.
void melde(const QString &text)
{
    std::fputs(qPrintable(QStringLiteral("hilfedokument: ") + text + u'\n'), stderr);
}

QFont grundschrift()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(10.5);
    return f;
}

// Tables get thin grey rules and some room; pictures are scaled down to the text width.
void gestalten(QTextDocument &doc, int &bilderGefunden, QStringList &fehlend)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        // The level is 0 for blocks that are not headings, and those keep the format they came
        // with.
        const int ebene = bf.headingLevel();
        if (ebene > 0) {
            bf.setTopMargin(ebene == 1 ? 0 : 14);
            bf.setBottomMargin(6);
            bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
            QTextCursor c(b);
            // This replaces the whole block format. It works because bf began as a copy of the
            // block's own: the heading level survives, and ueberschriften() needs it later.
            c.setBlockFormat(bf);
            c.select(QTextCursor::BlockUnderCursor);
            QTextCharFormat cf;
            cf.setForeground(QColor(0x1f, 0x3d, 0x66));
            // Merging changes the colour alone; size and weight of the heading stay as they were.
            c.mergeCharFormat(cf);
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat())
                continue;
            QTextImageFormat bild = f.charFormat().toImageFormat();
            // The name is resolved against the document's base URL, so that must be set before
            // this function runs.
            const QImage inhalt = doc.resource(QTextDocument::ImageResource, QUrl(bild.name())).value<QImage>();
            if (inhalt.isNull()) {
                // The search goes on after a missing picture, so one run reports the names of them
                // all; the caller then stops before any PDF is written.
                fehlend << bild.name();
                continue;
            }
            ++bilderGefunden;
            // Screenshots at their pixel size, but never wider than the text.
            const double breite = qMin<double>(inhalt.width(), TextBreite);
            bild.setWidth(breite);
            // The height follows the width to keep the proportions: a picture of 1000 x 500
            // becomes about 635 x 317, one of 400 x 300 stays as it is.
            bild.setHeight(breite * inhalt.height() / inhalt.width());
            QTextCursor c(&doc);
            c.setPosition(f.position());
            c.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(bild);
        }
    }

    // Only the direct children of the root frame are visited; a table nested inside another frame
    // keeps its format.
    const auto rahmen = doc.rootFrame()->childFrames();
    for (QTextFrame *r : rahmen) {
        if (auto *tabelle = qobject_cast<QTextTable *>(r)) {
            QTextTableFormat tf = tabelle->format();
            tf.setBorder(0.6);
            tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            tf.setBorderBrush(QColor(0x9a, 0xa4, 0xb1));
            tf.setBorderCollapse(true);
            tf.setCellPadding(3);
            tf.setCellSpacing(0);
            tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            tf.setTopMargin(4);
            tf.setBottomMargin(8);
            tabelle->setFormat(tf);
            for (int spalte = 0; spalte < tabelle->columns(); ++spalte) {
                // Row 0 is treated as the header. Its format is read, given a background and
                // written back, so the cell's other properties are kept.
                QTextTableCell zelle = tabelle->cellAt(0, spalte);
                QTextCharFormat kopf = zelle.format();
                kopf.setBackground(QColor(0xe8, 0xed, 0xf3));
                zelle.setFormat(kopf);
            }
        } else {
            // Code blocks: a light background sets the file samples apart.
            QTextFrameFormat ff = r->frameFormat();
            ff.setBackground(QColor(0xf3, 0xf4, 0xf6));
            ff.setPadding(4);
            r->setFrameFormat(ff);
        }
    }
}

struct Ueberschrift
{
    int ebene;
    QString text;
    int seite; // counted from 1 within the document
};

// Must run after gestalten(), since margins and picture sizes move the headings.
QList<Ueberschrift> ueberschriften(QTextDocument &doc)
{
    QList<Ueberschrift> liste;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const int ebene = b.blockFormat().headingLevel();
        // Only levels 2 and 3 enter the contents.
        if (ebene < 2 || ebene > 3)
            continue;
        // The layout stacks its pages without gaps, so y divided by the page height gives the
        // page: a heading at y = 2000 gives 2000 / 964 = 2.07, rounded down to 2, hence page 3.
        const double y = layout->blockBoundingRect(b).top();
        liste.append({ebene, b.text(), int(std::floor(y / TextHoehe)) + 1});
    }
    return liste;
}

void setzeDokument(QTextDocument &doc)
{
    doc.setDefaultFont(grundschrift());
    doc.setDocumentMargin(0);
    // A layout page is the text area, not the sheet. The paper margins are added by zeichneSeite()
    // when drawing, which is why the document's own margin is 0.
    doc.setPageSize(QSizeF(TextBreite, TextHoehe));
}

// seite counts from 0 within doc and picks the strip to draw; nummer is the number printed,
// running on through contents and chapters.
void zeichneSeite(QPainter &p, QTextDocument &doc, int seite, int nummer, const QString &fusstext)
{
    p.save();
    // Moves the wanted strip to the top margin: for seite 2 the origin goes up by two page
    // heights, so y = 1928 lands at 20 mm on the sheet.
    p.translate(RandLinks, RandOben - seite * TextHoehe);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, seite * TextHoehe, TextBreite, TextHoehe);
    ctx.palette.setColor(QPalette::Text, Qt::black);
    // Without the clip, lines of the neighbouring pages could show in the margins.
    p.setClipRect(ctx.clip);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();

    // In document pixels: the painter's scale already maps them to the PDF's resolution.
    QFont fuss = grundschrift();
    // A size in points would be resolved at the PDF's resolution and then enlarged again by the
    // painter's scale.
    fuss.setPixelSize(11);
    p.setFont(fuss);
    p.setPen(QColor(0x55, 0x5f, 0x6d));
    // The text ends 275 mm down the sheet; the rule sits at 281 mm and the footer line runs from
    // 283 to 289 mm.
    const QRectF zeile(RandLinks, SeiteHoehe - RandUnten + 8 * Mm, TextBreite, 6 * Mm);
    p.drawLine(QPointF(RandLinks, zeile.top() - 2 * Mm), QPointF(RandLinks + TextBreite, zeile.top() - 2 * Mm));
    p.drawText(zeile, Qt::AlignLeft | Qt::AlignVCenter, fusstext);
    p.drawText(zeile, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Seite %1").arg(nummer));
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before the application object exists, because that picks the platform plugin.
    // With "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        melde(QStringLiteral("Aufruf: hilfedokument QUELLE.md BASISORDNER AUSGABE.pdf"));
        return 2;
    }
    const QString quelle = QString::fromLocal8Bit(argv[1]);
    const QString basis = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString ziel = QString::fromLocal8Bit(argv[3]);

    QFile datei(quelle);
    if (!datei.open(QIODevice::ReadOnly)) {
        melde(QStringLiteral("Die Datei ") + quelle + QStringLiteral(" kann nicht gelesen werden: ") +
              datei.errorString());
        return 1;
    }
    QString text = QString::fromUtf8(datei.readAll());

    // The first heading is the title of the whole document; it goes on the contents page.
    QString titel = QStringLiteral("Marktbogen – Hilfe");
    if (text.startsWith(QLatin1String("# "))) {
        const qsizetype ende = text.indexOf(u'\n');
        // For "# Hilfe" the line break is at 7: five characters from position 2 are the title, and
        // the first eight are removed from the text. Trimming also drops a carriage return.
        titel = text.mid(2, ende - 2).trimmed();
        text.remove(0, ende + 1);
    }

    QTextDocument doc;
    // The closing slash matters: without it the last folder would count as a file name, and
    // "bilder/x.png" would be looked for beside BASISORDNER instead of in it.
    doc.setBaseUrl(QUrl::fromLocalFile(basis + u'/'));
    setzeDokument(doc);
    doc.setMarkdown(text);
    int bilder = 0;
    QStringList fehlend;
    gestalten(doc, bilder, fehlend);
    if (!fehlend.isEmpty()) {
        melde(QStringLiteral("Bilder fehlen: ") + fehlend.join(QStringLiteral(", ")));
        return 1;
    }
    // Counted after gestalten(), when the heights are final.
    const int seiten = doc.pageCount();
    const QList<Ueberschrift> liste = ueberschriften(doc);

    // The contents page: title, then one line per chapter with its page number.
    QTextDocument inhalt;
    setzeDokument(inhalt);
    {
        QString html = QStringLiteral("<h1 style=\"color:#1f3d66\">%1</h1>"
                                      "<p style=\"margin-bottom:12px\">Einkaufslisten in der Reihenfolge des Weges "
                                      "durch den Laden.</p><h2 style=\"color:#1f3d66\">Inhalt</h2>"
                                      "<table width=\"100%\" cellpadding=\"2\">")
                           .arg(titel.toHtmlEscaped());
        for (const Ueberschrift &u : liste) {
            html += QStringLiteral("<tr><td style=\"padding-left:%1px\">%2</td><td align=\"right\">%3</td></tr>")
                        .arg(u.ebene == 2 ? 0 : 18)
                        .arg(u.text.toHtmlEscaped())
                        .arg(u.seite + 1000); // placeholder, replaced below once the page count is known
        }
        html += QStringLiteral("</table>");
        inhalt.setHtml(html);
        // The contents take whole pages; the chapters' page numbers follow them.
        const int vorne = inhalt.pageCount();
        // With one contents page, a heading on page 3 changes from ">1003<" to ">4<". Headings on
        // the same page share a placeholder, so the first pass replaces them together and later
        // ones find nothing. The offset of 1000 keeps placeholders apart from real numbers while
        // those stay at 1000 or below.
        for (const Ueberschrift &u : liste)
            html.replace(QStringLiteral(">%1<").arg(u.seite + 1000), QStringLiteral(">%1<").arg(u.seite + vorne));
        inhalt.setHtml(html);
    }
    // Counted again on the final text, for the drawing loop. The numbers in the contents hold as
    // long as this equals the count taken with the placeholders.
    const int vorne = inhalt.pageCount();

    QPdfWriter pdf(ziel);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // The origin must be the corner of the sheet, as zeichneSeite() adds the margins itself.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setResolution(300);
    pdf.setTitle(titel);
    pdf.setCreator(QStringLiteral("Marktbogen"));
    QPainter p;
    if (!p.begin(&pdf)) {
        melde(QStringLiteral("Die Datei ") + ziel + QStringLiteral(" kann nicht geschrieben werden."));
        return 1;
    }
    // 300 / 96 = 3.125 device dots per document unit.
    p.scale(pdf.resolution() / Dpi, pdf.resolution() / Dpi);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    int nummer = 1;
    for (int s = 0; s < vorne; ++s, ++nummer) {
        // The writer starts with a page already open, so a call before the first one would leave a
        // blank sheet.
        if (nummer > 1)
            pdf.newPage();
        zeichneSeite(p, inhalt, s, nummer, titel);
    }
    for (int s = 0; s < seiten; ++s, ++nummer) {
        pdf.newPage();
        zeichneSeite(p, doc, s, nummer, titel);
    }
    // Ending the painter finishes the PDF, so success is reported only after this.
    if (!p.end()) {
        melde(QStringLiteral("Die Datei ") + ziel + QStringLiteral(" kann nicht geschrieben werden."));
        return 1;
    }
    // nummer is one past the last page drawn: 1 contents page and 12 others leave it at 14, and 13
    // is printed.
    std::printf("%s: %d Seiten, %d Bilder\n", qPrintable(ziel), nummer - 1, bilder);
    return 0;
}
