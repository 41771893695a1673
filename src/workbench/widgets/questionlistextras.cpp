#include "questionlistextras.h"

#include "questions/questionkinds.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <map>

QIcon QuestionKindIcon(int kind)
{
    const QuestionKindInfo* info = FindQuestionKind(kind);
    const QColor colour = info ? QColor::fromRgb(info->listColour) : QColor(160, 160, 160);
    const QChar glyph = info ? QChar(info->listLetter) : QLatin1Char(' ');

    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(glyph));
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
