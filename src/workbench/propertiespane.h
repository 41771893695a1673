#pragma once

// The properties pane ("Vlastnosti"): the attributes of the net object last clicked, as name and
// value rows. It keeps no reference to the object, only the values it showed.

#include <QWidget>

class CPNObject;
class QTreeWidget;

class CPropertiesWnd : public QWidget
{
    Q_OBJECT

public:
    explicit CPropertiesWnd(QWidget* parent = nullptr);

    void ShowProperties(const CPNObject& object);
    void ClearProperties();

    // The value shown in the row of that name, or an empty string.
    QString Value(const QString& name) const;
    bool IsEmpty() const;

private:
    QTreeWidget* m_grid;
};
