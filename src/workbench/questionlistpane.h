#pragma once

// The question list ("Zoznam otázok"): one row per question of the test; clicking a row makes
// its question current.

#include <QWidget>

#include <functional>

class CQuestionSortMenu;
class QListWidget;

class CClassView : public QWidget
{
    Q_OBJECT

public:
    explicit CClassView(QWidget* parent = nullptr);

    void AddQuestionItem(int index, const QString& caption);
    void SetQuestionItemText(int index, const QString& caption);
    void DeleteQuestionItem(int index);
    void ClearQuestionList();

    // The small icon of the row's question kind.
    void SetRowKind(int index, int kind);
    CQuestionSortMenu* SortMenu() const { return m_sortMenu; }

    int RowCount() const;
    QString RowText(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void RowClicked(int row);

private:
    QListWidget* m_list;
    CQuestionSortMenu* m_sortMenu;
};
