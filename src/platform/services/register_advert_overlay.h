#pragma once
namespace tw {
// The simulated advert network's overlay component, by the name content uses.
void RegisterAdvertOverlayComponents();
}
