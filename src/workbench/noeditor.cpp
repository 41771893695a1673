#include "editorcontroller.h"

std::unique_ptr<PageController> MakeNetEditorController(COrvaneView&, FrameOperations&)
{
    return nullptr;
}
