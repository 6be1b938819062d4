#include "platform/qtplattform.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace {

// The window a dialog belongs to: the window of its parent when that is on the screen, else
// the window the user works in (the main window when that is the list window standing beside
// it), else any window of the program that is on the screen.
QWidget *besitzer(QWidget *dialog, QWidget *parent)
{
    if (parent && parent->window() != dialog && parent->window()->isVisible())
        return parent->window();
    QWidget *aktiv = QApplication::activeWindow();
    while (aktiv && aktiv->windowType() == Qt::Tool && aktiv->parentWidget())
        aktiv = aktiv->parentWidget()->window();
    if (aktiv && aktiv != dialog)
        return aktiv;
    const QWidgetList fenster = QApplication::topLevelWidgets();
    for (QWidget *w : fenster) {
        if (w != dialog && w->isVisible() && !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
            w->windowType() == Qt::Window)
            return w;
    }
    return nullptr;
}

// A message box that shows every file path on one line (see QtPlattform::mitGanzenPfaden)
// and copies its text with Ctrl+C as it was given, without the joiners.
class Nachricht final : public QMessageBox
{
public:
    Nachricht(Icon icon, const QString &titel, const QString &text, StandardButtons knoepfe, QWidget *parent)
        : QMessageBox(icon, titel, QtPlattform::mitGanzenPfaden(text), knoepfe, parent), m_text(text)
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    void keyPressEvent(QKeyEvent *ereignis) override
    {
        if (ereignis == QKeySequence::Copy) {
            QGuiApplication::clipboard()->setText(windowTitle() + QLatin1Char('\n') + m_text);
            ereignis->accept();
            return;
        }
        QMessageBox::keyPressEvent(ereignis);
    }

private:
    QString m_text;
};

int zeige(QMessageBox &box, QWidget *parent)
{
    QtPlattform::nachVorne(&box, parent);
    return box.exec();
}

void zeige(QWidget *parent, QMessageBox::Icon icon, const QString &titel, const QString &text)
{
    Nachricht box(icon, titel, text, QMessageBox::Ok, parent);
    zeige(box, parent);
}

} // namespace

QString QtPlattform::mitGanzenPfaden(const QString &text)
{
    // U+2060 WORD JOINER: no line break on either side, and nothing to see.
    constexpr QChar Binder(0x2060);
    QString aus;
    aus.reserve(text.size() + text.size() / 2);
    bool imPfad = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            imPfad = false;
        } else if (!imPfad && c == u'/') {
            const QChar davor = i > 0 ? text.at(i - 1) : QChar(u' ');
            imPfad = davor.isSpace() || davor == u'„' || davor == u'(' || davor == u'"';
        }
        aus += c;
        if (imPfad && i + 1 < text.size() && !text.at(i + 1).isSpace())
            aus += Binder;
    }
    return aus;
}

bool QtPlattform::fensterObenSichtbar(const QWidget *ausser)
{
    const QWidgetList fenster = QApplication::topLevelWidgets();
    return std::any_of(fenster.cbegin(), fenster.cend(), [ausser](const QWidget *w) {
        return w != ausser && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    });
}

void QtPlattform::nachVorne(QWidget *dialog, QWidget *parent)
{
    if (dialog->isVisible())
        return;
    const bool obenHalten = fensterObenSichtbar(dialog);
    if (dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != obenHalten)
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, obenHalten);

    // A dialog without a parent widget is tied to its window on the desktop only: the window
    // manager keeps it above that window, and QDialog centres it there when it shows.
    QWidget *zu = besitzer(dialog, parent);
    if (zu && !dialog->parentWidget()) {
        dialog->winId();
        if (QWindow *eigenes = dialog->windowHandle())
            eigenes->setTransientParent(zu->windowHandle());
    }
}

void QtPlattform::warnung(QWidget *parent, const QString &text)
{
    zeige(parent, QMessageBox::Warning, QStringLiteral("Warnung"), text);
}

void QtPlattform::information(QWidget *parent, const QString &text)
{
    zeige(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

bool QtPlattform::frage(QWidget *parent, const QString &text, Vorgabe vorgabe)
{
    Nachricht box(QMessageBox::Question, QStringLiteral("Bestätigung"), text, QMessageBox::NoButton, parent);
    QPushButton *ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton *nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(vorgabe == Vorgabe::Nein ? nein : ja);
    box.setEscapeButton(nein);
    zeige(box, parent);
    return box.clickedButton() == ja;
}

std::optional<bool> QtPlattform::frageMitAbbrechen(QWidget *parent, const QString &text)
{
    Nachricht box(QMessageBox::Question, QStringLiteral("Bestätigung"), text, QMessageBox::NoButton, parent);
    QPushButton *ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton *nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    QPushButton *abbrechen = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(abbrechen);
    zeige(box, parent);
    if (box.clickedButton() == ja)
        return true;
    if (box.clickedButton() == nein)
        return false;
    return std::nullopt;
}

void QtPlattform::meldung(QWidget *parent, const QString &text)
{
    zeige(parent, QMessageBox::NoIcon, QApplication::applicationDisplayName(), text);
}

namespace {

// A file dialog run like the program's own dialogs. It starts in the folder of vorschlag
// with its file name proposed (or in vorschlag itself when that is a folder).
std::optional<QString> dateiDialog(QtPlattform &plattform, QFileDialog &dialog, const QString &vorschlag)
{
    const QFileInfo info(vorschlag);
    if (info.isDir()) {
        dialog.setDirectory(vorschlag);
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // The desktop's own dialog is a window of another program, which the window manager may
    // put behind the list window that stays on top; then the program's own dialog is shown.
    if (QtPlattform::fensterObenSichtbar(&dialog))
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (plattform.ausfuehren(&dialog) != QDialog::Accepted)
        return std::nullopt;
    const QStringList gewaehlt = dialog.selectedFiles();
    if (gewaehlt.isEmpty() || gewaehlt.first().isEmpty())
        return std::nullopt;
    return gewaehlt.first();
}

} // namespace

std::optional<QString> QtPlattform::dateiOeffnen(QWidget *parent, const QString &titel, const QString &verzeichnis,
                                                 const QString &filter)
{
    QFileDialog dialog(parent, titel, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name typed without its extension ("Wochenende") comes back as typed: the command
    // knows which endings to try and names the file in its own message when none exists.
    dialog.setFileMode(QFileDialog::AnyFile);
    return dateiDialog(*this, dialog, verzeichnis);
}

std::optional<QString> QtPlattform::dateiSpeichern(QWidget *parent, const QString &titel, const QString &vorschlag,
                                                   const QString &filter)
{
    QFileDialog dialog(parent, titel, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwriting is asked by the command itself where it matters; the dialog's own
    // question would come twice otherwise.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return dateiDialog(*this, dialog, vorschlag);
}

std::optional<Plattform::Schrift> QtPlattform::schriftWaehlen(QWidget *parent, const Schrift &anfang)
{
    return schriftDialog(parent, anfang, [this](QDialog *dialog) { return ausfuehren(dialog); });
}

namespace {

// A font name such as "Arial" may be matched by another family ("Liberation Sans"); the
// dialog lists only installed families and would start from its first one otherwise.
QFont wieAngezeigt(const QFont &font)
{
    const QFontInfo info(font);
    QFont f = font;
    f.setFamilies({});
    f.setFamily(info.family());
    f.setStyleName(info.styleName());
    if (font.pointSizeF() <= 0)
        f.setPointSizeF(info.pointSizeF());
    return f;
}

bool gleicheWahl(const QFont &a, const QFont &b)
{
    return QFontInfo(a).family() == QFontInfo(b).family() && a.bold() == b.bold() && a.italic() == b.italic() &&
           a.underline() == b.underline() && a.strikeOut() == b.strikeOut() &&
           qRound(a.pointSizeF()) == qRound(b.pointSizeF());
}

} // namespace

std::optional<Plattform::Schrift> QtPlattform::schriftDialog(QWidget *parent, const Schrift &anfang,
                                                             const std::function<int(QDialog *)> &ausfuehren)
{
    QFontDialog fontDialog(wieAngezeigt(anfang.font), parent);
    fontDialog.setWindowTitle(QStringLiteral("Schriftart"));
    const QFont gezeigt = fontDialog.currentFont();
    if (ausfuehren(&fontDialog) != QDialog::Accepted)
        return std::nullopt;
    const QFont gewaehlt = fontDialog.selectedFont();
    // OK without a change keeps the font as it was, under the name it was given.
    const QFont font = gleicheWahl(gewaehlt, gezeigt) ? anfang.font : gewaehlt;

    // Qt's font dialog has no colour; ask for it right after, as one choice.
    QColorDialog farbDialog(anfang.farbe, parent);
    farbDialog.setWindowTitle(QStringLiteral("Schriftfarbe"));
    const QColor farbe = ausfuehren(&farbDialog) == QDialog::Accepted ? farbDialog.selectedColor() : QColor();
    return Schrift{font, farbe.isValid() ? farbe : anfang.farbe};
}

int QtPlattform::ausfuehren(QDialog *dialog)
{
    nachVorne(dialog, dialog->parentWidget());
    return dialog->exec();
}

void QtPlattform::zeigen(QWidget *fenster)
{
    nachVorne(fenster, fenster->parentWidget());
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
}

bool QtPlattform::mitDesktopOeffnen(const QString &pfad)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(pfad));
}

QDate QtPlattform::heute() const
{
    return QDate::currentDate();
}

QDateTime QtPlattform::jetzt() const
{
    return QDateTime::currentDateTime();
}
