#include "propertiesview.h"

#include "workbench/pages/propertyrows.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Item data of a value cell.
constexpr int KindRole = Qt::UserRole;
constexpr int MinimumRole = Qt::UserRole + 1;
constexpr int MaximumRole = Qt::UserRole + 2;
constexpr int DescriptionRole = Qt::UserRole + 3;
constexpr int MinimumTextRole = Qt::UserRole + 4;

// Spin boxes for numbers within their row's range, a line edit for text, nothing else.
class ValueDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        if (index.column() != 1)
            return nullptr;
        const auto kind = static_cast<PropertyRow::Kind>(index.data(KindRole).toInt());
        if (kind == PropertyRow::Kind::Number) {
            auto* spin = new QSpinBox(parent);
            spin->setRange(index.data(MinimumRole).toInt(), index.data(MaximumRole).toInt());
            // The minimum may stand for something else than its number (a capacity's "~").
            spin->setSpecialValueText(index.data(MinimumTextRole).toString());
            return spin;
        }
        if (kind == PropertyRow::Kind::Text)
            return QStyledItemDelegate::createEditor(parent, option, index);
        return nullptr;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            const QString shown = index.data(Qt::EditRole).toString();
            const bool special = !spin->specialValueText().isEmpty() && shown == spin->specialValueText();
            spin->setValue(special ? spin->minimum() : shown.toInt());
        } else {
            QStyledItemDelegate::setEditorData(editor, index);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
            spin->interpretText();
            const bool special = !spin->specialValueText().isEmpty() && spin->value() == spin->minimum();
            model->setData(index, special ? spin->specialValueText() : QString::number(spin->value()),
                           Qt::EditRole);
        } else {
            QStyledItemDelegate::setModelData(editor, model, index);
        }
    }
};

QString ToQ(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

QTreeWidgetItem* AddRow(QTreeWidgetItem* parent, const PropertyRow& row)
{
    auto* item = new QTreeWidgetItem(parent);
    item->setText(0, ToQ(row.name));
    // A narrow pane shortens the name; the whole one shows on hovering.
    item->setToolTip(0, ToQ(row.name));
    item->setData(1, KindRole, static_cast<int>(row.kind));
    item->setData(1, DescriptionRole, ToQ(row.description));
    switch (row.kind) {
    case PropertyRow::Kind::ReadOnly:
        item->setText(1, ToQ(row.text));
        item->setDisabled(true);
        break;
    case PropertyRow::Kind::Text:
        item->setText(1, ToQ(row.text));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        break;
    case PropertyRow::Kind::Number:
        item->setText(1, ToQ(NumberRowText(row)));
        item->setData(1, MinimumRole, row.minimum);
        item->setData(1, MinimumTextRole, ToQ(row.minimumText));
        item->setData(1, MaximumRole, row.maximum);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        break;
    case PropertyRow::Kind::ValueList:
        item->setText(1, ToQ(ValueListText(row)));
        for (const PropertyRow& sub : row.items)
            AddRow(item, sub);
        item->setExpanded(true);
        break;
    }
    return item;
}

// The tree, with a way to close the editor that is open and keep its value.
class PropertyGrid : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

    void CommitOpenEditor()
    {
        if (state() != EditingState)
            return;
        // Moving the current index commits the editor and closes it; coming back must not open
        // a new one.
        const QModelIndex current = currentIndex();
        const EditTriggers triggers = editTriggers();
        setEditTriggers(NoEditTriggers);
        setCurrentIndex(QModelIndex());
        setCurrentIndex(current);
        setEditTriggers(triggers);
    }

    // The names take what they need, leaving the values room for a pair of numbers and never less
    // than half the width, so the two columns always fit and the pane never scrolls sideways.
    void FitColumns()
    {
        const int width = viewport()->width();
        const int names = std::min(sizeHintForColumn(0) + 8, std::max(width / 2, width - 72));
        setColumnWidth(0, std::max(names, 1));
        setColumnWidth(1, std::max(width - names, 1));
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QTreeWidget::resizeEvent(event);
        FitColumns();
    }
};

} // namespace

CPropertiesView::CPropertiesView(QWidget* parent)
    : QWidget(parent), m_grid(new PropertyGrid(this)), m_description(new QLabel(this))
{
    m_grid->setColumnCount(2);
    m_grid->setHeaderHidden(true);
    m_grid->setItemDelegate(new ValueDelegate(m_grid));
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->setAlternatingRowColors(true);
    // An edit that opened beyond the right edge scrolled the names out of sight; the columns
    // now always fit.
    m_grid->header()->setMinimumSectionSize(1);
    m_grid->header()->setStretchLastSection(false);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(40);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_description);

    connect(m_grid, &QTreeWidget::itemChanged, this, &CPropertiesView::OnItemChanged);
    connect(m_grid, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { OnCurrentItemChanged(current); });
}

void CPropertiesView::ShowProperties(const CPNObject& object)
{
    CommitPendingEdit();
    m_filling = true;
    m_grid->clear();
    m_objectId = object.GetID();
    for (const PropertyGroup& group : BuildPropertyGroups(object)) {
        auto* groupItem = new QTreeWidgetItem(m_grid);
        groupItem->setText(0, ToQ(group.name));
        groupItem->setFirstColumnSpanned(true);
        QFont bold = groupItem->font(0);
        bold.setBold(true);
        groupItem->setFont(0, bold);
        for (const PropertyRow& row : group.rows)
            AddRow(groupItem, row);
        groupItem->setExpanded(true);
    }
    static_cast<PropertyGrid*>(m_grid)->FitColumns();
    m_description->clear();
    m_filling = false;
}

void CPropertiesView::ClearProperties()
{
    m_filling = true;
    m_grid->clear();
    m_objectId = -1;
    m_description->clear();
    m_filling = false;
}

void CPropertiesView::CommitPendingEdit()
{
    static_cast<PropertyGrid*>(m_grid)->CommitOpenEditor();
}

QTreeWidgetItem* CPropertiesView::Row(const QString& name) const
{
    const QList<QTreeWidgetItem*> found = m_grid->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.isEmpty() ? nullptr : found.front();
}

QString CPropertiesView::Description() const
{
    return m_description->text();
}

void CPropertiesView::OnCurrentItemChanged(QTreeWidgetItem* current)
{
    m_description->setText(current ? current->data(1, DescriptionRole).toString() : QString());
}

void CPropertiesView::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (m_filling || column != 1 || m_objectId < 0)
        return;
    const CPNObject* object =
        m_write ? m_write(m_objectId, item->text(0).toStdU16String(), item->text(1).toStdU16String())
                : nullptr;
    if (object == nullptr) {
        ClearProperties();
        return;
    }

    m_filling = true;
    QFont bold = item->font(1);
    bold.setBold(true);
    item->setFont(1, bold);
    // The values the setters kept may differ from those typed (a capacity below the tokens).
    for (const PropertyGroup& group : BuildPropertyGroups(*object)) {
        for (const PropertyRow& row : group.rows) {
            const auto update = [this](const PropertyRow& r, const QString& shown) {
                if (QTreeWidgetItem* cell = Row(ToQ(r.name)); cell && r.kind != PropertyRow::Kind::ReadOnly)
                    cell->setText(1, shown);
            };
            if (row.kind == PropertyRow::Kind::ValueList) {
                update(row, ToQ(ValueListText(row)));
                for (const PropertyRow& sub : row.items)
                    update(sub, QString::number(sub.value));
            } else {
                update(row, row.kind == PropertyRow::Kind::Text ? ToQ(row.text) : ToQ(NumberRowText(row)));
            }
        }
    }
    m_filling = false;
}
