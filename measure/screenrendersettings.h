#pragma once

#include <QByteArrayView>

// The X screen's own font settings (the Xft resources of the root window), which Qt 6.8 takes
// over fontconfig's at every size on most desktops (QFontconfigDatabase::setupFontEngine,
// preferXftConf), and Qt 6.4 does not. Each is -1 where the screen does not set it.
struct ScreenRenderSettings
{
    int hintStyle = -1; // 0 none, 1 slight, 2 medium, 3 full
    int antialias = -1; // 0 off, 1 on
    int rgba = -1;      // 0 none, 1 rgb, 2 bgr, 3 vrgb, 4 vbgr

    // Read from resources as Qt's xcb screen reads them (QXcbVirtualDesktop::readXResources).
    static ScreenRenderSettings parse(QByteArrayView resources);

    // The screen's, read once: none set but on an X11 display.
    static const ScreenRenderSettings &current();

    // Whether fontconfig's packed answer (RenderSettings::at) draws as the screen says, where
    // the screen says anything: where they differ, the drawing depends on the desktop.
    bool agreesWith(quint32 settings) const;
};
