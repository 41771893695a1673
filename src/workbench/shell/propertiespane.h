#pragma once

// The properties pane ("Vlastnosti"): the attributes of the net object last clicked, as name and
// value rows with editors in place; an edit goes back to the document for the object shown.

#include <QWidget>

class CPNObject;
class CPropertiesView;

class PropertiesPane : public QWidget
{
    Q_OBJECT

public:
    explicit PropertiesPane(QWidget* parent = nullptr);

    void ShowProperties(const CPNObject& object);
    void ClearProperties();
    // Shows the object again with the values it has now, when it is the one shown.
    void RefreshProperties(const CPNObject* now);

    // The value shown in the row of that name, or an empty string.
    QString Value(const QString& name) const;
    bool IsEmpty() const;
    // The grid, for the frame to join its write-back to the view.
    CPropertiesView* View() const { return m_view; }

private:
    CPropertiesView* m_view;
};
