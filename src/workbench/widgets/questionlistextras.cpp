#include "questionlistextras.h"

#include "questions/question.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <map>

QIcon QuestionKindIcon(int kind)
{
    struct Look
    {
        QColor color;
        QChar glyph;
    };
    static const std::map<int, Look> looks = {
        {QUESTION_FREE_DRAWING, {QColor(128, 128, 128), QLatin1Char('K')}},
        {QUESTION_WRITE_ANSWER, {QColor(0, 128, 128), QLatin1Char('O')}},
        {QUESTION_CHOOSE, {QColor(0, 0, 255), QLatin1Char('V')}},
        {QUESTION_PAIRS, {QColor(0, 128, 0), QLatin1Char('S')}},
        {QUESTION_COMPLETE_NET, {QColor(192, 96, 0), QLatin1Char('D')}},
        {QUESTION_DRAW_NET, {QColor(192, 0, 0), QLatin1Char('N')}},
        {QUESTION_COMPLETE_NET_REQ, {QColor(128, 0, 128), QLatin1Char('D')}},
        {QUESTION_DRAW_NET_REQ, {QColor(128, 0, 128), QLatin1Char('N')}},
        {QUESTION_DRAW_NET_UNGRADED, {QColor(96, 96, 96), QLatin1Char('?')}},
    };
    const auto it = looks.find(kind);
    const Look look = it != looks.end() ? it->second : Look{QColor(160, 160, 160), QLatin1Char(' ')};

    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.color);
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(look.glyph));
    painter.end();
    return QIcon(pixmap);
}

CQuestionSortMenu::CQuestionSortMenu(QWidget* parent)
    : QObject(parent), m_menu(new QMenu(QStringLiteral("Zoradiť"), parent))
{
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    const std::pair<int, const char*> items[] = {
        {Alphabetical, "&Abecedne"},
        {ByType, "Podľa &typu"},
        {ByAccess, "Podľa &prístupu"},
        {GroupByType, "&Zoskupiť podľa typu"},
    };
    for (const auto& [id, caption] : items) {
        QAction* action = m_menu->addAction(QString::fromUtf8(caption));
        action->setData(id);
        action->setCheckable(true);
        action->setChecked(id == m_choice);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, id = id] { Choose(id); });
    }
}

void CQuestionSortMenu::Choose(int id)
{
    m_choice = id;
    for (QAction* action : m_menu->actions())
        action->setChecked(action->data().toInt() == id);
}

void CQuestionSortMenu::Popup(const QPoint& globalPosition)
{
    m_menu->popup(globalPosition);
}
