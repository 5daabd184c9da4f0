#pragma once
// A window laid out like the main window, holding the real Basic and Expert
// option panels, opened as the main window opens them.

#include "TestMainWindow.h"
#include "core/LocalizedText.h"
#include "panels/Container_BasicPanel.h"
#include "panels/Container_ExpeartPanel.h"

#include <memory>

inline std::unique_ptr<TestMainWindow> OpenPanelWindow()
{
    // The English texts, whatever the machine's language.
    LocalizedText::setCurrentLanguage(QStringLiteral("en"));
    auto window = std::make_unique<TestMainWindow>(
        [](QWidget* parent) -> Container_Panel* { return new Container_BasicPanel(parent); },
        [](QWidget* parent) -> Container_Panel* { return new Container_ExpeartPanel(parent); });
    window->Open();
    return window;
}

inline Container_BasicPanel* BasicPanel(TestMainWindow& window)
{
    return qobject_cast<Container_BasicPanel*>(window.Container_BasicPanel1());
}

inline Container_ExpeartPanel* ExpertPanel(TestMainWindow& window)
{
    return qobject_cast<Container_ExpeartPanel*>(window.Container_ExpeartPanel1());
}
