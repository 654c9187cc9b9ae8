#pragma once
// Pointer presses of buttons in every launch (see ui_pointer_setup.cpp).

/// Installs the pointer handling in every session from now on (called once, from registerKickstand).
void registerUiPointerSessionHook();
