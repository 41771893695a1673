#pragma once

// "Súbor" -> "Importovať PNML..." and "Exportovať...": the file dialogs around the interchange of
// nets and pictures, which the page logic and the interchange library carry out.

#include "model/prompt.h"
#include "workbench/document/commandregistry.h"
#include "workbench/flows/importedidentity.h"
#include "workbench/pages/workspace.h"

#include <functional>

class QString;
class QWidget;

// The file an export writes: the name as typed when its suffix names a format, else the name
// with the suffix of the file type chosen in the dialog.
QString ExportTarget(const QString& path, const QString& filter);

class CInterchangeCommands
{
public:
    // Asks whether to save a modified document before another one replaces it; false to stop.
    using SaveModified = std::function<bool()>;

    CInterchangeCommands(QWidget* parent, Workspace& workspace, Prompt& prompt, SaveModified saveModified);

    void RegisterCommands(CommandRegistry& registry);

    // Into the net on the page while it may be edited, as one step; otherwise as a new free drawing.
    void Import();
    // The net on the page as PNML, or the page as a PNG, SVG or PDF picture, by the type chosen.
    // A net opened from PNML is written with the ids and names its document gave it.
    void Export();
    const ImportedIdentity& Identity() const { return m_identity; }

private:
    QWidget* m_parent;
    Workspace& m_workspace;
    Prompt& m_prompt;
    SaveModified m_saveModified;
    ImportedIdentity m_identity;
};
