#pragma once

#include "shoppinglist/kern_handytext.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
struct Sitzung;

namespace Einkauf {
class Einkaufsliste;
}

// "Aufs Handy": the shopping list as QR codes that a phone's camera reads without a network
// or an account, one code at a time with "1/2", "2/2" when the list needs several, and the
// same text to copy or to save as a text file or a Markdown checklist.
class THandyDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit THandyDlg(QWidget *parent = nullptr);

    // The list window's command: builds the text of the list for its shop (or, for a list
    // not yet tied to one, the open database) and shows the dialog beside the list. A list
    // that cannot be summed gets its message instead. One dialog per list window.
    static void zeigen(QWidget *listenfenster, const Sitzung &sitzung, const Einkauf::Einkaufsliste &liste);
    // The phone text of the list (its own shop's groups, today's date); empty for an empty
    // list or one whose total cannot be computed.
    static QString text(const Sitzung &sitzung, const Einkauf::Einkaufsliste &liste);

    // Shows this text (built by handyText) from its first code on.
    void setzeText(const QString &text, const QString &markdown, const QString &dateiVorschlag);

    const QStringList &teile() const { return m_teile; }
    int teil() const { return m_teil; }

public Q_SLOTS:
    void zeigeTeil(int teil); // 0-based
    void ZurueckBtnClick();
    void WeiterBtnClick();
    void KopierenBtnClick();
    void TextSpeichernBtnClick();
    void MarkdownSpeichernBtnClick();

private:
    void speichern(const QString &inhalt, const QString &filter, const QString &endung);

    QLabel *CodeBild = nullptr;
    QLabel *TeilLabel = nullptr;
    QPushButton *ZurueckBtn = nullptr;
    QPushButton *WeiterBtn = nullptr;
    QPlainTextEdit *TextFeld = nullptr;
    QPushButton *KopierenBtn = nullptr;
    QPushButton *TextSpeichernBtn = nullptr;
    QPushButton *MarkdownSpeichernBtn = nullptr;
    QPushButton *SchliessenBtn = nullptr;

    QString m_text;
    QString m_markdown;
    QString m_vorschlag; // path without extension
    QStringList m_teile;
    int m_teil = 0;
};
