#include "questionlistpane.h"

#include "workbench/widgets/questionlistextras.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <memory>

QuestionListPane::QuestionListPane(QWidget* parent)
    : QWidget(parent), m_list(new QListWidget(this)), m_sortMenu(new CQuestionSortMenu(this))
{
    // Right-clicking the list focuses it and shows "Zoradiť".
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_list->setFocus();
        m_sortMenu->Popup(m_list->viewport()->mapToGlobal(at));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_list);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setWordWrap(false);
    setFocusProxy(m_list);
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit RowClicked(m_list->row(item)); });
    // A click below the last row selects nothing but still refreshes the page.
    m_list->viewport()->installEventFilter(this);
}

bool QuestionListPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_list->itemAt(mouse->position().toPoint()) == nullptr)
            emit RowClicked(-1);
    }
    return QWidget::eventFilter(watched, event);
}

void QuestionListPane::SetRows(const QStringList& captions)
{
    while (m_list->count() > captions.size()) {
        // takeItem hands the row over; it goes when this scope ends.
        std::unique_ptr<QListWidgetItem> removed(m_list->takeItem(m_list->count() - 1));
    }
    for (int row = 0; row < captions.size(); ++row) {
        if (QListWidgetItem* item = m_list->item(row)) {
            if (item->text() != captions[row])
                item->setText(captions[row]);
        } else {
            m_list->addItem(captions[row]);
        }
    }
}

void QuestionListPane::SetRowKind(int index, int kind)
{
    if (QListWidgetItem* item = m_list->item(index))
        item->setIcon(QuestionKindIcon(kind));
}

void QuestionListPane::SelectRow(int row)
{
    if (row < 0 || row >= m_list->count()) {
        m_list->clearSelection();
        return;
    }
    m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

int QuestionListPane::SelectedRow() const
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.front());
}

int QuestionListPane::RowCount() const
{
    return m_list->count();
}

QString QuestionListPane::RowText(int row) const
{
    const QListWidgetItem* item = m_list->item(row);
    return item ? item->text() : QString();
}
