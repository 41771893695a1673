#pragma once

// The output pane ("Debug"): three tabs of fixed lines.

#include <QWidget>

class COutputWnd : public QWidget
{
    Q_OBJECT

public:
    explicit COutputWnd(QWidget* parent = nullptr);
};
