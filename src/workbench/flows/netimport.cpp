#include "netimport.h"

#include "interchange/netmerge.h"

bool CanImportIntoPage(const Workspace& workspace)
{
    const WorkbenchDocument& document = workspace.document;
    const CPNTest* test = document.GetTest();
    return test != nullptr && test->IsOpen() && !document.IsResultPageShown() &&
           workspace.editor.CurrentNet() != nullptr && !workspace.editor.IsNetLocked();
}

PageArea ImportArea(const Workspace& workspace)
{
    PageArea area = AreaOfPage(PageSize);
    if (CanImportIntoPage(workspace)) {
        const CPNQuestion& question = *workspace.document.CurrentQuestion();
        // The question's caption and text stay readable above the net.
        area.top = std::max(area.top, LayoutQuestion(question, workspace.pages.Mode()).captionBaseline + 40);
    }
    return area;
}

bool ImportIntoPage(Workspace& workspace, CPNPetriNet& imported)
{
    WorkbenchDocument& document = workspace.document;
    bool merged = false;
    document.Edit(u"Import PNML", [&] {
        CPNPetriNet* net = workspace.editor.CurrentNet();
        merged = net != nullptr && MergeNet(*net, imported, AreaOfPage(PageSize));
        if (!merged)
            return;
        if (document.IsSimulationOn())
            document.RebuildSimulation();
        document.Notify(DocumentChange::Page);
    });
    return merged;
}
