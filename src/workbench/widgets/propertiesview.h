#pragma once

// The property grid of the properties pane: the rows of the net object last clicked, with a spin
// box or a line edit in place for every editable value and the selected row's description below.
// An edit is written to the object that was shown as soon as its editor closes, which happens
// also when the focus moves elsewhere, for instance into the page.

#include <QWidget>

#include <functional>

class CPNObject;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class CPropertiesView : public QWidget
{
    Q_OBJECT

public:
    explicit CPropertiesView(QWidget* parent = nullptr);

    // Fills the grid for the object (nothing for a label or a plain object) and binds it.
    void ShowProperties(CPNObject& object);
    // Empties the grid and drops the object.
    void ClearProperties();

    // Every link of the selected arc gets a weight typed into "Váha".
    void SetArcWeightSetter(std::function<void(int)> setter) { m_setArcWeight = std::move(setter); }
    // Asked before each write; an object it refuses (deleted meanwhile) is left alone.
    void SetObjectCheck(std::function<bool(const CPNObject*)> check) { m_isLive = std::move(check); }
    // Called after an edit was written, so the page is drawn again.
    void SetRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    // Closes an editor that is still open, writing its value.
    void CommitPendingEdit();

    CPNObject* ShownObject() const { return m_object; }
    QTreeWidget* Grid() const { return m_grid; }
    // The row of that name (a sub-item's name too); null when the grid has none.
    QTreeWidgetItem* Row(const QString& name) const;
    QString Description() const;

private:
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnCurrentItemChanged(QTreeWidgetItem* current);

    QTreeWidget* m_grid;
    QLabel* m_description;
    CPNObject* m_object = nullptr;
    bool m_filling = false;
    std::function<void(int)> m_setArcWeight;
    std::function<bool(const CPNObject*)> m_isLive;
    std::function<void()> m_refresh;
};
