#pragma once

// The output pane ("Debug"): three tabs of fixed lines.

#include <QWidget>

class OutputPane : public QWidget
{
    Q_OBJECT

public:
    explicit OutputPane(QWidget* parent = nullptr);
};
