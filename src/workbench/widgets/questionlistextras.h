#pragma once

// What the question list shows beside the captions: a small icon for each question's kind, and
// the popup "Zoradiť" whose items only move their mark (the list keeps its order).

#include <QIcon>
#include <QObject>

class QMenu;
class QPoint;

// A 16-pixel icon for a question kind; a neutral one for an unknown kind.
QIcon QuestionKindIcon(int kind);

class CQuestionSortMenu : public QObject
{
    Q_OBJECT

public:
    static constexpr int GroupByType = 145;
    static constexpr int Alphabetical = 146;
    static constexpr int ByType = 147;
    static constexpr int ByAccess = 148;

    explicit CQuestionSortMenu(QWidget* parent);

    QMenu* Menu() const { return m_menu; }
    int Choice() const { return m_choice; }
    void Choose(int id);
    void Popup(const QPoint& globalPosition);

private:
    QMenu* m_menu;
    int m_choice = GroupByType;
};
