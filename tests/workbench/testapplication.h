#pragma once

// The widget tests run under their own main (widgettestmain.cpp), which makes one QApplication
// for the whole program with its settings in a temporary folder under a test organisation, so
// tests never read or write the user's settings.

#include <QApplication>

class TestApplication
{
public:
    // Present for readability at the top of a fixture: the application already exists.
    static void Get() { Q_ASSERT(QApplication::instance()); }
};
