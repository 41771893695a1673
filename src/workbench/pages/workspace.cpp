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
    workspace.pages.Decorate(scene);
    return scene;
}
