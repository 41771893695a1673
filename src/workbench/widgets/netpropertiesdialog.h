#pragma once

// "Vlastnosti siete": the properties of the net on the page in a small window, so that a teacher
// can check a solution before handing a test out. The texts come from DescribeNetCheck.

#include "workbench/document/commandregistry.h"
#include "workbench/document/netcheckjob.h"
#include "workbench/document/workbenchdocument.h"
#include "workbench/pages/netpropertiesreport.h"

class QWidget;

// Shows the report in a modal dialog.
void ShowNetPropertiesDialog(QWidget* parent, const NetPropertiesReport& report);

// The command: enabled while the page shows a net with objects; it checks the net from its
// starting marking through runCheck (beside the window, with "Zrušiť") and shows the dialog once
// the check finished on the net still on the page.
void RegisterNetPropertiesCommand(CommandRegistry& registry, WorkbenchDocument& document, QWidget* parent,
                                  CheckRunner runCheck);
