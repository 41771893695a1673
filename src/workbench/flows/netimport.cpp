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
    CPNPetriNet* net = workspace.editor.CurrentNet();
    if (net == nullptr || !MergeNet(*net, imported, AreaOfPage(PageSize)))
        return false;
    WorkbenchDocument& document = workspace.document;
    if (document.IsSimulationOn())
        document.RebuildSimulation();
    document.Notify(DocumentChange::Page);
    document.CommitStep(u"Import PNML");
    return true;
}
