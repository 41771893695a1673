#include "propertiespane.h"

#include "model/netobjects.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QTreeWidgetItem* AddRow(QTreeWidgetItem* parent, const QString& name, const QString& value)
{
    return new QTreeWidgetItem(parent, {name, value});
}

QTreeWidgetItem* AddGroup(QTreeWidget* grid, const QString& name)
{
    auto* group = new QTreeWidgetItem(grid, {name});
    QFont bold = group->font(0);
    bold.setBold(true);
    group->setFont(0, bold);
    return group;
}

// A sub-group's own row lists its items' values.
QTreeWidgetItem* AddPair(QTreeWidgetItem* parent, const QString& name, const QString& first, int a,
                         const QString& second, int b)
{
    QTreeWidgetItem* pair = AddRow(parent, name, QStringLiteral("%1, %2").arg(a).arg(b));
    AddRow(pair, first, QString::number(a));
    AddRow(pair, second, QString::number(b));
    return pair;
}

} // namespace

CPropertiesWnd::CPropertiesWnd(QWidget* parent) : QWidget(parent), m_grid(new QTreeWidget(this))
{
    m_grid->setColumnCount(2);
    m_grid->setHeaderHidden(true);
    m_grid->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

void CPropertiesWnd::ShowProperties(const CPNObject& object)
{
    m_grid->clear();
    const int type = object.GetType();
    if (type != PN_PLACE && type != PN_TRANSITION && type != PN_NODE)
        return;

    QTreeWidgetItem* general = AddGroup(m_grid, QStringLiteral("Všeobecné informácie"));
    AddRow(general, QStringLiteral("ID"), QString::number(object.GetID()));
    AddPair(general, QStringLiteral("Pozícia objektu"), QStringLiteral("x"), object.GetX(),
            QStringLiteral("y"), object.GetY());
    if (type == PN_TRANSITION)
        AddPair(general, QStringLiteral("Veľkosť objektu"), QStringLiteral("Šírka"), object.GetWidth(),
                QStringLiteral("Výška"), object.GetHeight());
    if (type == PN_PLACE)
        AddRow(general, QStringLiteral("Polomer"), QString::number(object.GetRadius()));

    if (type != PN_NODE) {
        const CPNLabel* label = object.GetLabel();
        QTreeWidgetItem* names = AddGroup(m_grid, QStringLiteral("Názvy"));
        AddRow(names, QStringLiteral("Popisok"),
               label ? QString::fromStdU16String(label->GetText()) : QString());
        AddPair(names, QStringLiteral("Pozícia popisku"), QStringLiteral("x_p"), label ? label->GetX() : -1,
                QStringLiteral("y_p"), label ? label->GetY() : -1);
    }
    if (type != PN_TRANSITION) {
        QTreeWidgetItem* special = AddGroup(m_grid, QStringLiteral("Špeciálne vlastnosti"));
        if (type == PN_PLACE) {
            AddRow(special, QStringLiteral("Kapacita"), QString::number(object.GetCapacity()));
            AddRow(special, QStringLiteral("Token"), QString::number(object.GetTokens()));
        } else {
            const int weight = object.Arcs().empty() ? 0 : object.Arcs().front().weight;
            AddRow(special, QStringLiteral("Váha"), QString::number(weight));
        }
    }
    m_grid->expandAll();
}

void CPropertiesWnd::ClearProperties()
{
    m_grid->clear();
}

bool CPropertiesWnd::IsEmpty() const
{
    return m_grid->topLevelItemCount() == 0;
}

QString CPropertiesWnd::Value(const QString& name) const
{
    const QList<QTreeWidgetItem*> found = m_grid->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0);
    return found.isEmpty() ? QString() : found.front()->text(1);
}
