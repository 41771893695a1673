#include "editboxdialog.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CEditBoxDialog::CEditBoxDialog(QWidget* parent) : QDialog(parent), m_edit(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Zadaj text..."));
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setTabChangesFocus(true);
    m_edit->installEventFilter(this);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Zrusit"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
    resize(465, 170);
}

void CEditBoxDialog::SetDialogText(const QString& text)
{
    m_text = text;
    m_edit->setPlainText(text);
    m_edit->selectAll();
}

void CEditBoxDialog::accept()
{
    m_text = m_edit->toPlainText();
    QDialog::accept();
}

bool CEditBoxDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The edit leaves Enter to the default button, as the question texts are mostly one line.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ControlModifier)) {
            accept();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_edit->insertPlainText(QStringLiteral("\n"));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

std::u16string EditText(QWidget* parent, const std::u16string& text)
{
    CEditBoxDialog dialog(parent);
    dialog.SetDialogText(QString::fromStdU16String(text));
    if (dialog.exec() != QDialog::Accepted)
        return text;
    return dialog.GetDialogText().toStdU16String();
}
