#pragma once

#include <string>
#include <utility>
#include <vector>

#include "popup/NotifierSettings.h"

// The application object: runs the viewer window as a modal dialog and ends the program when
// that dialog ends.
class CViewerApp {
public:
    // What to open once the window shows: a file as its Open button would, a folder, a DICOMDIR
    // or several files as series; empty for nothing.
    void SetStartFiles(std::vector<std::string> paths) { m_startFiles = std::move(paths); }
    // Whether and with which page the viewer window's promotional popup shows.
    void SetNotifierSettings(SNotifierSettings notifier) { m_notifier = std::move(notifier); }

    // Runs the whole program; false, so that no further event loop is started.
    bool InitInstance();

private:
    std::vector<std::string> m_startFiles;
    SNotifierSettings m_notifier;
};
