#pragma once

// The question list ("Zoznam otázok"): one row per question of the test; clicking a row makes
// its question current.

#include <QStringList>
#include <QWidget>

#include <functional>

class CQuestionSortMenu;
class QListWidget;

class QuestionListPane : public QWidget
{
    Q_OBJECT

public:
    explicit QuestionListPane(QWidget* parent = nullptr);

    // Shows these rows; rows that keep their text keep their selection.
    void SetRows(const QStringList& captions);

    // The small icon of the row's question kind.
    void SetRowKind(int index, int kind);
    CQuestionSortMenu* SortMenu() const { return m_sortMenu; }

    // Highlights the row of the question on the page; -1 highlights none.
    void SelectRow(int row);
    // The highlighted row, -1 for none.
    int SelectedRow() const;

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
