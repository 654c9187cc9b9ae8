#pragma once
// PNG screenshots in every launch (see screenshot_setup.cpp for where they go).

/// Installs the PNG writer in every session from now on (called once, from registerKickstand).
void registerScreenshotSessionHook();
