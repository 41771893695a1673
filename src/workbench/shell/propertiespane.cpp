#include "propertiespane.h"

#include "model/netobjects.h"
#include "workbench/widgets/propertiesview.h"

#include <QTreeWidget>
#include <QVBoxLayout>

PropertiesPane::PropertiesPane(QWidget* parent) : QWidget(parent), m_view(new CPropertiesView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void PropertiesPane::ShowProperties(const CPNObject& object)
{
    m_view->ShowProperties(object);
}

void PropertiesPane::ClearProperties()
{
    m_view->ClearProperties();
}

void PropertiesPane::RefreshProperties(const CPNObject* now)
{
    if (now != nullptr && now->GetID() == m_view->ShownObjectId())
        ShowProperties(*now);
}

bool PropertiesPane::IsEmpty() const
{
    return m_view->Grid()->topLevelItemCount() == 0;
}

QString PropertiesPane::Value(const QString& name) const
{
    const QTreeWidgetItem* row = m_view->Row(name);
    return row ? row->text(1) : QString();
}
