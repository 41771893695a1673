#pragma once

// Where the page sits in the view: the offset from page to client coordinates and the scroll bars
// that move it. The view's client area shows a window onto the 3000 x 3000 page.

#include "canvas.h"

enum class ScrollAction
{
    LineBack,
    LineForward,
    PageBack,
    PageForward,
    Thumb,
};

struct ScrollBarState
{
    bool visible = false;
    int maximum = 0;  // the bar runs from 0 to maximum
    int pageStep = 0; // the client extent, for the thumb's size
    int position = 0;
};

class PageScroller
{
public:
    enum class Axis
    {
        Horizontal,
        Vertical,
    };

    // Keeps the part of the page in view as far as the new size allows.
    void Resize(int width, int height);
    // Moves the page by a line (1), a page (100) or to the thumb, never past the page's far edge.
    void Scroll(Axis axis, ScrollAction action, int thumbPosition = 0);

    // client = page + offset; both parts are zero or negative.
    PagePoint Offset() const { return {m_offsetX, m_offsetY}; }
    PagePoint ToPagePoint(PagePoint client) const { return {client.x - m_offsetX, client.y - m_offsetY}; }
    ScrollBarState Bar(Axis axis) const;
    int ClientWidth() const { return m_width; }
    int ClientHeight() const { return m_height; }

private:
    int m_width = 0;
    int m_height = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
};
