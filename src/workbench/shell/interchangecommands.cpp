#include "interchangecommands.h"

#include "workbench/picture/pictureexport.h"
#include "workbench/widgets/qtstrings.h"

#include "interchange/pnmlimport.h"
#include "interchange/pnmlwriter.h"
#include "model/archive.h"
#include "workbench/document/commandids.h"
#include "workbench/flows/netimport.h"

#include <QFileDialog>
#include <QInputDialog>

QString ExportTarget(const QString& path, const QString& filter)
{
    if (path.endsWith(QStringLiteral(".pnml"), Qt::CaseInsensitive) || PictureFormatFromPath(path))
        return path;
    // "Obrázok PNG (*.png)" gives "png".
    const QString chosen = filter.section(QStringLiteral("*."), 1).section(QLatin1Char(')'), 0, 0);
    return chosen.isEmpty() ? path : path + QLatin1Char('.') + chosen;
}

CInterchangeCommands::CInterchangeCommands(QWidget* parent, Workspace& workspace, Prompt& prompt,
                                           SaveModified saveModified)
    : m_parent(parent), m_workspace(workspace), m_prompt(prompt), m_saveModified(std::move(saveModified)),
      m_identity(workspace.document)
{
}

void CInterchangeCommands::RegisterCommands(CommandRegistry& registry)
{
    registry.Register(CommandId::ImportPnml, [this] { Import(); });
    registry.Register(
        CommandId::ExportFile, [this] { Export(); },
        [this] {
            return CommandState{m_workspace.document.CurrentQuestion() != nullptr, false, {}};
        });
}

void CInterchangeCommands::Import()
{
    const QString path =
        QFileDialog::getOpenFileName(m_parent, QStringLiteral("Importovať PNML"), QString(),
                                     QStringLiteral("PNML (*.pnml *.xml);;Všetky súbory (*)"));
    if (path.isEmpty())
        return;
    const bool intoPage = CanImportIntoPage(m_workspace);
    PnmlImport imported = ImportPnmlFile(ToPath(path), ImportArea(m_workspace));
    if (!imported.net) {
        m_prompt.Tell(imported.error);
        return;
    }
    if (!imported.warnings.empty() &&
        !m_prompt.AskYesNo(u"Sieť sa dá načítať len bez týchto častí:\n" + WarningsText(imported.warnings) +
                           u"\nNačítať ju aj tak?"))
        return;
    if (intoPage) {
        if (!ImportIntoPage(m_workspace, *imported.net))
            m_prompt.Tell(
                u"Sieť sa nedá pridať: na stránke už nie je miesto pre toľko objektov. Importujte ju "
                u"do nového dokumentu (Ctrl+N).");
        return;
    }
    // No net on the page may take it: it becomes a new free drawing, as New makes one.
    if (!m_saveModified())
        return;
    m_workspace.document.NewFreeDrawing(std::move(imported.net));
    m_identity.Keep(std::move(imported.identity));
}

void CInterchangeCommands::Export()
{
    QString filter;
    const QString path = QFileDialog::getSaveFileName(
        m_parent, QStringLiteral("Exportovať"), ToQString(m_workspace.document.GetTitle()),
        QStringLiteral("PNML (*.pnml);;Obrázok PNG (*.png);;Obrázok SVG (*.svg);;Dokument PDF (*.pdf)"),
        &filter);
    if (path.isEmpty())
        return;
    const QString target = ExportTarget(path, filter);

    if (target.endsWith(QStringLiteral(".pnml"), Qt::CaseInsensitive)) {
        const CPNPetriNet* net = m_workspace.document.NetOnPage();
        if (net == nullptr) {
            m_prompt.Tell(u"Na stránke nie je žiadna sieť na export.");
            return;
        }
        // The imported net keeps the name its document gave it rather than the drawing's title.
        const PnmlIdentity* identity = m_identity.ForNetOnPage();
        const CPNQuestion* question = m_workspace.document.CurrentQuestion();
        const std::u16string name = question && !identity ? question->GetTitle() : std::u16string();
        const PnmlExport exported = WritePnml(*net, name, identity);
        if (!exported.warnings.empty() &&
            !m_prompt.AskYesNo(u"Niektoré časti siete sa zapíšu zmenené:\n" +
                               WarningsText(exported.warnings) + u"\nExportovať ju aj tak?"))
            return;
        if (!WriteFileBytes(ToPath(target),
                            std::vector<std::uint8_t>(exported.xml.begin(), exported.xml.end())))
            m_prompt.Tell(
                QStringLiteral("Súbor %1 sa nedá zapísať. Skontrolujte, či priečinok existuje a dá sa doň "
                               "zapisovať.")
                    .arg(target)
                    .toStdU16String());
        return;
    }
    const std::optional<PictureFormat> format = PictureFormatFromPath(target);
    if (!format)
        return;
    double scale = DefaultPictureScale;
    if (*format == PictureFormat::Png) {
        bool ok = false;
        scale = QInputDialog::getDouble(m_parent, QStringLiteral("Exportovať obrázok"),
                                        QStringLiteral("Mierka obrázka (1 = ako na obrazovke):"),
                                        DefaultPictureScale, 0.25, 8, 2, &ok);
        if (!ok)
            return;
    }
    const std::u16string error = ExportPagePicture(BuildScene(m_workspace), *format, ToPath(target), scale);
    if (!error.empty())
        m_prompt.Tell(error);
}
