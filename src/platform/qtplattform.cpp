#include "platform/qtplattform.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace {

void zeige(QWidget *parent, QMessageBox::Icon icon, const QString &titel, const QString &text)
{
    QMessageBox box(icon, titel, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

void QtPlattform::warnung(QWidget *parent, const QString &text)
{
    zeige(parent, QMessageBox::Warning, QStringLiteral("Warnung"), text);
}

void QtPlattform::information(QWidget *parent, const QString &text)
{
    zeige(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

bool QtPlattform::frage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"), text, QMessageBox::NoButton, parent);
    QPushButton *ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton *nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(nein);
    box.exec();
    return box.clickedButton() == ja;
}

std::optional<bool> QtPlattform::frageMitAbbrechen(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Bestätigung"), text, QMessageBox::NoButton, parent);
    QPushButton *ja = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton *nein = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    QPushButton *abbrechen = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(ja);
    box.setEscapeButton(abbrechen);
    box.exec();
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

std::optional<QString> QtPlattform::dateiOeffnen(QWidget *parent, const QString &titel, const QString &verzeichnis,
                                                 const QString &filter)
{
    const QString pfad = QFileDialog::getOpenFileName(parent, titel, verzeichnis, filter);
    if (pfad.isEmpty())
        return std::nullopt;
    return pfad;
}

std::optional<QString> QtPlattform::dateiSpeichern(QWidget *parent, const QString &titel, const QString &vorschlag,
                                                   const QString &filter)
{
    // Overwriting is asked by the command itself where it matters; the dialog's own
    // question would come twice otherwise.
    const QString pfad =
        QFileDialog::getSaveFileName(parent, titel, vorschlag, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    if (pfad.isEmpty())
        return std::nullopt;
    return pfad;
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
    return dialog->exec();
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
