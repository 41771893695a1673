#pragma once

// The net editor as the page view's controller. Without the editor library the view gets none
// and the page only shows.

#include "pagecontroller.h"

#include <memory>

class COrvaneView;
class FrameOperations;

std::unique_ptr<PageController> MakeNetEditorController(COrvaneView& view, FrameOperations& frame);
