#pragma once

// The dialog "Zadaj text..." in which every text of a question page is typed: a multi-line edit
// where Enter confirms (Ctrl+Enter starts a new line), OK and "Zrusit".

#include <QDialog>

class QPlainTextEdit;

class CEditBoxDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CEditBoxDialog(QWidget* parent = nullptr);

    void SetDialogText(const QString& text);
    // The text as confirmed with OK; the text given before when the dialog was cancelled.
    QString GetDialogText() const { return m_text; }
    QPlainTextEdit* Edit() const { return m_edit; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_edit;
    QString m_text;
};

// Shows the dialog modally over parent with the text; returns the typed text on OK and the text
// given on Cancel.
std::u16string EditText(QWidget* parent, const std::u16string& text);
