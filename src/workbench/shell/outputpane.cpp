#include "outputpane.h"

#include <QListWidget>
#include <QTabWidget>
#include <QVBoxLayout>

OutputPane::OutputPane(QWidget* parent) : QWidget(parent)
{
    auto* tabs = new QTabWidget(this);
    tabs->setTabPosition(QTabWidget::South);
    const struct
    {
        const char* title;
        const char* firstLine;
    } boxes[] = {
        {"Build", "Build output is being displayed here."},
        {"Debug", "Debug output is being displayed here."},
        {"Find", "Find output is being displayed here."},
    };
    for (const auto& box : boxes) {
        auto* list = new QListWidget(tabs);
        list->addItems({box.firstLine, "The output is being displayed in rows of a list view",
                        "but you can change the way it is displayed as you wish..."});
        tabs->addTab(list, box.title);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs);
}
