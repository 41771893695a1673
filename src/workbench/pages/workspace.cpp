#include "workspace.h"

Workspace::Workspace(Prompt& prompt, TextEditor editText)
    : document(prompt), pages(document, std::move(editText)), editor(document, pages)
{
    document.RegisterCommands(commands);
    pages.RegisterCommands(commands);
}

PageScene BuildScene(const Workspace& workspace)
{
    const WorkbenchDocument& document = workspace.document;
    PageScene scene;
    scene.hasQuestion = document.CurrentQuestion() != nullptr;
    scene.net = document.NetOnPage();
    scene.states = document.Selection();
    const StrokeBuffer& stroke = workspace.editor.Stroke();
    scene.stroke = {stroke.Points(), stroke.Last(), workspace.editor.IsStrokeHidden()};
    if (const std::optional<PageBox>& band = workspace.editor.Band())
        scene.band = BandView{{band->x1, band->y1}, {band->x2, band->y2}};
    workspace.pages.Decorate(scene);
    return scene;
}
