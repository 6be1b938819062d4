#pragma once

#include "texts/infodatei.h"

#include <QDialog>

class QPushButton;
class QTextEdit;

// The info text editor: changes the info text the main window shows, or writes a new one.
// Rich texts stay rich, plain texts and HTML pages stay plain.
class TTextBearbeitenForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TTextBearbeitenForm(QWidget *parent = nullptr);

    // Runs the editor modally for the task.
    void ausfuehren(const Texte::InfotextAuftrag &auftrag);

    bool istRtfModus() const { return m_rtf; }

public Q_SLOTS:
    void SpeichernButtonClick();
    void reject() override;

Q_SIGNALS:
    // An info text was written to this file.
    void infotextGeschrieben(const QString &pfad);

private:
    bool FormPaint();
    bool neuerModus() const;
    void leeren();
    bool schreiben(const QString &pfad);

    Texte::InfotextAuftrag m_auftrag;
    bool m_ladeAuftrag = false;
    bool m_rtf = false;

    QTextEdit *RichEdit1 = nullptr;
    QPushButton *SpeichernButton = nullptr;
    QPushButton *Button2 = nullptr;
};
