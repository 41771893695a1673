#pragma once

// The property grid of the properties pane: the rows of the net object last clicked, with a spin
// box or a line edit in place for every editable value and the selected row's description below.
// An edit goes to the writer for the object that was shown, by its id, as soon as its editor
// closes, which happens also when the focus moves elsewhere, for instance into the page.

#include <QWidget>

#include <functional>
#include <string>

class CPNObject;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class CPropertiesView : public QWidget
{
    Q_OBJECT

public:
    explicit CPropertiesView(QWidget* parent = nullptr);

    // Writes a value typed into a row into the object with this id; returns the object as it is
    // now, for the values its setters kept, or null when it is gone and nothing was written.
    using Writer =
        std::function<const CPNObject*(int objectId, const std::u16string& row, const std::u16string& value)>;

    // Fills the grid for the object (nothing for a label or a plain object) and remembers its id.
    void ShowProperties(const CPNObject& object);
    // Empties the grid and forgets the object.
    void ClearProperties();

    void SetWriter(Writer write) { m_write = std::move(write); }

    // Closes an editor that is still open, writing its value.
    void CommitPendingEdit();

    // The id of the object shown; -1 for none.
    int ShownObjectId() const { return m_objectId; }
    QTreeWidget* Grid() const { return m_grid; }
    // The row of that name (a sub-item's name too); null when the grid has none.
    QTreeWidgetItem* Row(const QString& name) const;
    QString Description() const;

private:
    void OnItemChanged(QTreeWidgetItem* item, int column);
    void OnCurrentItemChanged(QTreeWidgetItem* current);

    QTreeWidget* m_grid;
    QLabel* m_description;
    int m_objectId = -1;
    bool m_filling = false;
    Writer m_write;
};
