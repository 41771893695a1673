#include "netpropertiesdialog.h"

#include "model/petrinet.h"
#include "workbench/document/commandids.h"
#include "workbench/document/interactivecheck.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QTableWidget* Table(QWidget* parent, const QStringList& headers, const std::vector<NetPropertiesLine>& lines)
{
    auto* table = new QTableWidget(static_cast<int>(lines.size()), 2, parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const NetPropertiesLine& line = lines[static_cast<std::size_t>(row)];
        table->setItem(row, 0, new QTableWidgetItem(QString::fromStdU16String(line.name)));
        table->setItem(row, 1, new QTableWidgetItem(QString::fromStdU16String(line.value)));
    }
    table->resizeColumnToContents(0);
    // Every row shows without scrolling; the dialog grows instead.
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->rowHeight(row);
    table->setMinimumHeight(std::min(height, 400));
    return table;
}

} // namespace

void ShowNetPropertiesDialog(QWidget* parent, const NetPropertiesReport& report)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Vlastnosti siete"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        Table(&dialog, {QStringLiteral("Vlastnosť"), QStringLiteral("Hodnota")}, report.properties));
    if (!report.transitions.empty())
        layout->addWidget(Table(&dialog, {QStringLiteral("Prechod"), QStringLiteral("Stupeň živosti")},
                                report.transitions));
    if (!report.note.empty()) {
        auto* label = new QLabel(QString::fromStdU16String(report.note), &dialog);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(560, dialog.sizeHint().height());
    dialog.exec();
}

void RegisterNetPropertiesCommand(CommandRegistry& registry, WorkbenchDocument& document, QWidget* parent,
                                  CheckRunner runCheck)
{
    registry.Register(
        CommandId::NetProperties,
        [&document, parent, runCheck = std::move(runCheck)] {
            std::unique_ptr<NetCheckJob> job = NetCheckJob::Start(document, 1, InteractiveCheckOptions());
            if (!job)
                return;
            runCheck(std::move(job), [&document, parent](const NetCheckJob& finished) {
                // The job finished on the net the page still shows, unchanged.
                if (const CPNPetriNet* net = document.NetOnPage())
                    ShowNetPropertiesDialog(parent,
                                            DescribeNetCheck(*net, finished.Result(), finished.StoppedWhy()));
            });
        },
        [&document] {
            const CPNPetriNet* net = document.NetOnPage();
            return CommandState{net != nullptr && !net->IsEmpty(), false, {}};
        });
}
