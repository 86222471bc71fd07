#pragma once
// Each screen's folder lays out its scene and cells in its own …Layouts.cpp;
// the address feature registers them all at once.

namespace zidedova {

// Registers the address screens ("Address" storyboard) and the layouts of
// their cells and views. Safe to call more than once.
void registerAddressScenes();

void registerAddAddressLayouts();              // "AddAddressViewController", its rows and header
void registerAddressListLayouts();             // "AddressListViewController"
void registerAddressRowLayouts();              // rows/: the address rows of the book, the chooser and the nearby list
void registerMapLayouts();                     // "MapViewController" and its place rows
void registerSelectDeliveryLocationLayouts();  // "SelectDeliveryLocationViewController"
void registerNearbyAddressLayouts();           // "NearbyAddressViewController"

}  // namespace zidedova
